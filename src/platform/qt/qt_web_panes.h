// Web panes on Qt WebEngine: a page in a QWebEngineView over an element of
// the table window. The engine is started on the first address that is to
// be loaded, and only where it can run; everywhere else a navigation ends in
// NavigateError and the picture under the pane stays in view.
#pragma once

#include <QObject>
#include <QPointer>
#include <map>
#include <string>

#include "platform/web_panes.h"

class QWebEngineProfile;
class QWebEngineView;

namespace tw::platform::qt {

class FormView;

class QtWebPanes final : public QObject, public platform::WebPanes {
public:
    // Under Qt's offscreen platform nobody sees a page, so the engine is not
    // started there unless a test asks for it.
    explicit QtWebPanes(bool runWithoutScreen = false);
    ~QtWebPanes() override;
    QtWebPanes(const QtWebPanes &) = delete;
    QtWebPanes &operator=(const QtWebPanes &) = delete;

    // The window the panes stand in; without one every navigation fails.
    void SetHost(FormView &view);

    void SetEvents(platform::WebPaneEvents events) override;
    void Navigate(platform::Element &pane, const std::string &address) override;

    // Why no web engine can run in this process, empty when one can. Looked
    // at before the engine starts, because the engine ends the whole process
    // where it cannot run (as root with its sandbox on, for one).
    static std::string WhyNoEngine(bool runWithoutScreen);

    // True once a navigation has started the engine.
    bool EngineStarted() const { return profile_ != nullptr; }

private:
    QWebEngineProfile *Profile();
    QWebEngineView *ViewFor(platform::Element &pane);
    // Reports an outcome from the event loop, never from inside Navigate.
    void Report(const std::string &pane, bool loaded);

    bool runWithoutScreen_;
    QPointer<FormView> host_;
    platform::WebPaneEvents events_;
    QWebEngineProfile *profile_ = nullptr;  // owned; outlives every page
    std::map<const platform::Element *, QPointer<QWebEngineView>> views_;
    bool noEngineTold_ = false;
};

}  // namespace tw::platform::qt
