// The web engine module (tarnwick-web-panes): the pages of the web panes on
// Qt WebEngine. Built on its own, linked to Qt's shared libraries only; the
// program opens it on the first page to show (see web_engine_module.h).
#include "platform/qt/web_engine_module.h"

#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtGlobal>
#include <type_traits>

namespace tw::platform::qt {

namespace {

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

class PaneEngine final : public WebEngine {
public:
    // No storage name: off the record, nothing of the pages reaches the disk.
    PaneEngine() : profile_(new QWebEngineProfile()) {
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
        QObject::connect(profile_, &QWebEngineProfile::downloadRequested, profile_,
                         [](QWebEngineDownloadRequest *download) { download->cancel(); });
    }
    ~PaneEngine() override { delete profile_; }
    PaneEngine(const PaneEngine &) = delete;
    PaneEngine &operator=(const PaneEngine &) = delete;

    QWidget *NewView(QWidget *host, std::function<double()> zoom,
                     std::function<void(bool loaded)> finished) override {
        auto *page = new PanePage(profile_);
        auto *view = new QWebEngineView(host);
        page->setParent(view);
        view->setPage(page);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->setAcceptDrops(false);
        view->hide();
        // The page is laid out for the pane's size in table pixels and
        // zoomed with the table, as the pictures are.
        page->setZoomFactor(zoom());
        QObject::connect(page, &QWebEnginePage::loadFinished, page,
                         [page, zoom, finished](bool ok) {
                             page->setZoomFactor(zoom());
                             finished(ok);
                         });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page,
                         [finished](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                             if (status != QWebEnginePage::NormalTerminationStatus) {
                                 finished(false);
                             }
                         });
        return view;
    }

    void Load(QWidget *view, const QUrl &address) override {
        if (auto *page = qobject_cast<QWebEngineView *>(view)) {
            page->load(address);
        }
    }

private:
    QWebEngineProfile *profile_;  // owned; outlives every page
};

}  // namespace

}  // namespace tw::platform::qt

extern "C" {

__attribute__((visibility("default"))) int tarnwick_web_engine_interface(int *qtVersion) {
    *qtVersion = QT_VERSION;
    return tw::platform::qt::kWebEngineModuleInterface;
}

__attribute__((visibility("default"))) tw::platform::qt::WebEngine *tarnwick_web_engine_make(
    int interface, int qtVersion) {
    if (interface != tw::platform::qt::kWebEngineModuleInterface || qtVersion != QT_VERSION) {
        return nullptr;
    }
    return new tw::platform::qt::PaneEngine();
}
}

// The program looks the entry points up by these types.
static_assert(std::is_same_v<decltype(tarnwick_web_engine_interface), TwWebEngineInterface>);
static_assert(std::is_same_v<decltype(tarnwick_web_engine_make), TwWebEngineMake>);
