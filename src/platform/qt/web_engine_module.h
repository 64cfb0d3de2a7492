// The boundary between the program and its web engine module.
//
// Qt WebEngine is large: mapping and relocating it at start-up costs more
// time and memory than the rest of the client together. The pages of the web
// panes therefore live in a module of their own (tarnwick-web-panes), which
// QtWebPanes opens the first time a pane is to show a page. Only this header
// is shared by both sides: the module is built from its own source and Qt's
// shared libraries, never from the program's static libraries, so that no
// class with a meta-object (FormView and friends) exists twice in a process.
#pragma once

#include <QUrl>
#include <functional>

class QWidget;

namespace tw::platform::qt {

// Raised whenever anything in this header changes shape; the program opens
// only a module built with the same number.
inline constexpr int kWebEngineModuleInterface = 1;

// The only addresses a pane loads or a page goes to: absolute http and https
// addresses with a host.
inline bool IsWebUrl(const QUrl &url) {
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The module's engine: one off-the-record profile and the pages made in it.
// Made on the first page to be shown, which starts the engine; deleted only
// after every view it made.
class WebEngine {
public:
    virtual ~WebEngine() = default;

    // A hidden page view, a child of `host`, that stays a page in its pane.
    // `zoom` is the table's zoom, applied on creation and after each load.
    // `finished` reports every load from the event loop: true once the page
    // loaded, false when it failed or its renderer ended abnormally.
    virtual QWidget *NewView(QWidget *host, std::function<double()> zoom,
                             std::function<void(bool loaded)> finished) = 0;
    // Loads an address into a view from NewView.
    virtual void Load(QWidget *view, const QUrl &address) = 0;
};

// The module's two entry points, found by these names after opening it.
// The interface and QT_VERSION the module was built with (a TwWebEngineInterface).
inline constexpr const char *kWebEngineInterfaceSymbol = "tarnwick_web_engine_interface";
// A new engine, owned by the caller; null unless both numbers given are the
// module's own (a TwWebEngineMake).
inline constexpr const char *kWebEngineMakeSymbol = "tarnwick_web_engine_make";

}  // namespace tw::platform::qt

extern "C" {
using TwWebEngineInterface = int(int *qtVersion);
using TwWebEngineMake = tw::platform::qt::WebEngine *(int interface, int qtVersion);
}
