// Web panes on Qt WebEngine.
#include "platform/qt/qt_web_panes.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cerrno>
#include <iostream>

#include "platform/qt/form_view.h"

namespace tw::platform::qt {

namespace {

bool IsWebUrl(const QUrl &url) {
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// A page that stays a page in its pane: it goes nowhere but to web
// addresses, opens no window, asks nothing, chooses no file and gets no
// permission. The pages come from addresses the server names.
class PanePage final : public QWebEnginePage {
public:
    explicit PanePage(QWebEngineProfile *profile) : QWebEnginePage(profile) {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl &origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::fullScreenRequested, this,
                [](QWebEngineFullScreenRequest request) { request.reject(); });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
        return IsWebUrl(url);
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override {
        return {};
    }
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override {
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override {}
};

// QtWebEngineProcess renders the pages; the engine ends the process when it
// cannot find it.
bool HelperPresent() {
    const QString chosen = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!chosen.isEmpty()) {
        return QFileInfo(chosen).isExecutable();
    }
    for (const QString &folder : {QCoreApplication::applicationDirPath(),
                                  QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)}) {
        if (QFileInfo(folder + QLatin1String("/QtWebEngineProcess")).isExecutable()) {
            return true;
        }
    }
    return false;
}

// The engine honours these whatever their value.
bool SandboxDisabledByEnvironment() {
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
               .contains(QLatin1String("--no-sandbox"));
}

// The engine's sandbox runs its helpers in new user namespaces; a kernel or
// container that forbids them makes the engine end the process. A child
// tries (unshare wants a single thread, which only a fresh child has).
bool CanMakeUserNamespace() {
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        _exit(unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

QtWebPanes::QtWebPanes(bool runWithoutScreen) : runWithoutScreen_(runWithoutScreen) {}

QtWebPanes::~QtWebPanes() {
    // Pages before their profile.
    for (auto &[element, view] : views_) {
        delete view.data();
    }
    delete profile_;
}

void QtWebPanes::SetHost(FormView &view) {
    host_ = &view;
}

void QtWebPanes::SetEvents(platform::WebPaneEvents events) {
    events_ = std::move(events);
}

std::string QtWebPanes::WhyNoEngine(bool runWithoutScreen) {
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        return "no widget application";
    }
    const QString platform = QGuiApplication::platformName();
    if (!runWithoutScreen &&
        (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))) {
        return "no screen (Qt's " + platform.toStdString() + " platform)";
    }
    if (!HelperPresent()) {
        return "the web engine's helper program QtWebEngineProcess is missing";
    }
    if (!SandboxDisabledByEnvironment()) {
        // The pages are remote, so the program never drops the sandbox by
        // itself; whoever runs it as root may (QTWEBENGINE_DISABLE_SANDBOX=1).
        if (geteuid() == 0) {
            return "running as root, where the web engine will not run in its sandbox";
        }
        if (!CanMakeUserNamespace()) {
            return "the web engine's sandbox cannot start here (no user namespaces)";
        }
    }
    return {};
}

QWebEngineProfile *QtWebPanes::Profile() {
    if (profile_ != nullptr) {
        return profile_;
    }
    // No storage name: off the record, nothing of the pages reaches the disk.
    profile_ = new QWebEngineProfile();
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->setSpellCheckEnabled(false);
    QWebEngineSettings *settings = profile_->settings();
    for (QWebEngineSettings::WebAttribute attribute : {
             QWebEngineSettings::LocalContentCanAccessFileUrls,
             QWebEngineSettings::LocalContentCanAccessRemoteUrls,
             QWebEngineSettings::PluginsEnabled,
             QWebEngineSettings::PdfViewerEnabled,
             QWebEngineSettings::JavascriptCanOpenWindows,
             QWebEngineSettings::JavascriptCanAccessClipboard,
             QWebEngineSettings::JavascriptCanPaste,
             QWebEngineSettings::AllowWindowActivationFromJavaScript,
             QWebEngineSettings::FullScreenSupportEnabled,
             QWebEngineSettings::ScreenCaptureEnabled,
             QWebEngineSettings::AllowRunningInsecureContent,
             QWebEngineSettings::AllowGeolocationOnInsecureOrigins,
             QWebEngineSettings::NavigateOnDropEnabled,
             QWebEngineSettings::FocusOnNavigationEnabled,
             QWebEngineSettings::LocalStorageEnabled,
         }) {
        settings->setAttribute(attribute, false);
    }
    settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
    return profile_;
}

QWebEngineView *QtWebPanes::ViewFor(platform::Element &pane) {
    QPointer<QWebEngineView> &view = views_[&pane];
    if (view != nullptr) {
        return view;
    }
    auto *page = new PanePage(Profile());
    view = new QWebEngineView(host_);
    page->setParent(view);
    view->setPage(page);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setAcceptDrops(false);
    view->hide();
    // The page is laid out for the pane's size in table pixels and zoomed
    // with the table, as the pictures are.
    const auto zoomWithTable = [this, page] {
        if (host_ != nullptr) {
            page->setZoomFactor(host_->Zoom());
        }
    };
    zoomWithTable();
    const std::string name = pane.Name;
    connect(page, &QWebEnginePage::loadFinished, this, [this, name, zoomWithTable](bool ok) {
        zoomWithTable();
        Report(name, ok);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this, name](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus) {
                    Report(name, false);
                }
            });
    host_->Embed(pane, view);
    return view;
}

void QtWebPanes::Report(const std::string &pane, bool loaded) {
    const auto &handler = loaded ? events_.DocumentComplete : events_.NavigateError;
    if (handler) {
        handler(pane);
    }
}

void QtWebPanes::Navigate(platform::Element &pane, const std::string &address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    bool usable = IsWebUrl(url) && host_ != nullptr;
    if (usable && !EngineStarted()) {
        const std::string problem = WhyNoEngine(runWithoutScreen_);
        if (!problem.empty()) {
            usable = false;
            if (!noEngineTold_) {
                noEngineTold_ = true;
                std::cerr << "tarnwick: the web panes show their pictures: " << problem << '\n';
            }
        }
    }
    if (!usable) {
        QTimer::singleShot(0, this, [this, name = pane.Name] { Report(name, false); });
        return;
    }
    ViewFor(pane)->load(url);
}

}  // namespace tw::platform::qt
