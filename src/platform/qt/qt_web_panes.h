// Web panes on Qt WebEngine: a page in a web view over an element of the
// table window. The engine lives in a module of its own (web_engine_module.h)
// that is opened, and started, on the first address that is to be loaded,
// and only where it can run; everywhere else, and when the module is missing
// or does not fit, a navigation ends in NavigateError and the picture under
// the pane stays in view.
#pragma once

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "platform/qt/web_engine_module.h"
#include "platform/web_panes.h"

class QWidget;

namespace tw::platform::qt {

class FormView;

class QtWebPanes final : public QObject, public platform::WebPanes {
public:
    // Under Qt's offscreen platform nobody sees a page, so the engine is not
    // started there unless a test asks for it. The engine's module is looked
    // for only at `modulePath`, ModulePath() unless a test names another.
    explicit QtWebPanes(bool runWithoutScreen = false, std::string modulePath = ModulePath());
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

    // Where the program's engine module is: beside the program's own
    // folder, <program folder>/../plugins/, in the build tree and in the
    // install tree alike. Never the current folder nor anywhere the
    // environment or the server could choose.
    static std::string ModulePath();

    // True once a navigation has started the engine.
    bool EngineStarted() const { return engine_ != nullptr; }

private:
    // Opens the module and makes its engine; the problem when it cannot.
    std::string StartEngine();
    QWidget *ViewFor(platform::Element &pane);
    // Reports an outcome from the event loop, never from inside Navigate.
    void Report(const std::string &pane, bool loaded);

    bool runWithoutScreen_;
    std::string modulePath_;
    QPointer<FormView> host_;
    platform::WebPaneEvents events_;
    std::unique_ptr<WebEngine> engine_;  // outlives every page
    std::string moduleProblem_;          // why the module did not open; it stays so
    std::map<const platform::Element *, QPointer<QWidget>> views_;
    bool noEngineTold_ = false;
};

}  // namespace tw::platform::qt
