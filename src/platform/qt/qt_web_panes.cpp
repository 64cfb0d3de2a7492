// Web panes on Qt WebEngine, through the engine's module.
#include "platform/qt/qt_web_panes.h"

#include <dlfcn.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cerrno>
#include <filesystem>
#include <iostream>

#include "platform/qt/form_view.h"

// Qt GUI's setter of the context that every OpenGL user in the process
// shares; the public API only reads it.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace tw::platform::qt {

namespace {

void DeleteSharedContext() {
    delete QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
}

// The engine draws its pages through an OpenGL context shared with the
// windows, and looks for it as it loads. The application makes none: the
// table never draws with OpenGL, and a shared context made at start loads
// the GL driver (over 40 MB under X) for nothing. So it is made here, as
// the application would have made it, just before the engine loads.
void ShareContextsWithTheEngine() {
    if (QOpenGLContext::globalShareContext() != nullptr) {
        return;
    }
    auto *context = new QOpenGLContext;
    context->create();  // without a GL driver the engine draws in software
    qt_gl_set_global_share_context(context);
    qAddPostRoutine(DeleteSharedContext);  // while the display is still open
}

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

QtWebPanes::QtWebPanes(bool runWithoutScreen, std::string modulePath)
    : runWithoutScreen_(runWithoutScreen), modulePath_(std::move(modulePath)) {}

QtWebPanes::~QtWebPanes() {
    // Pages before their engine. The module stays mapped: Qt WebEngine
    // cannot be unloaded from a running process.
    for (auto &[element, view] : views_) {
        delete view.data();
    }
    engine_.reset();
}

std::string QtWebPanes::ModulePath() {
    // The program's real file, whatever link or argv[0] started it.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) {
        return {};
    }
    return (program.parent_path().parent_path() / "plugins" / "tarnwick-web-panes.so").string();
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

std::string QtWebPanes::StartEngine() {
    if (!moduleProblem_.empty()) {
        return moduleProblem_;
    }
    const auto fail = [this](const std::string &why) {
        moduleProblem_ = "the web engine module " + modulePath_ + " " + why;
        return moduleProblem_;
    };
    if (modulePath_.empty() || modulePath_.front() != '/') {
        return fail("is not an absolute path");
    }
    ShareContextsWithTheEngine();
    // Every symbol bound now, none offered to later modules. An absolute
    // path is opened as it is, without any search.
    void *module = ::dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char *why = ::dlerror();
        return fail(std::string("cannot be loaded: ") + (why != nullptr ? why : "unknown error"));
    }
    auto *interface =
        reinterpret_cast<TwWebEngineInterface *>(::dlsym(module, kWebEngineInterfaceSymbol));
    auto *make = reinterpret_cast<TwWebEngineMake *>(::dlsym(module, kWebEngineMakeSymbol));
    if (interface == nullptr || make == nullptr) {
        ::dlclose(module);
        return fail("is not this program's web engine module");
    }
    int qtVersion = 0;
    const int built = interface(&qtVersion);
    if (built != kWebEngineModuleInterface || qtVersion != QT_VERSION) {
        ::dlclose(module);
        return fail("was built for another version of the program (interface " +
                    std::to_string(built) + ", Qt " + std::to_string(qtVersion >> 16) + "." +
                    std::to_string((qtVersion >> 8) & 0xff) + "." +
                    std::to_string(qtVersion & 0xff) + ")");
    }
    engine_.reset(make(kWebEngineModuleInterface, QT_VERSION));
    if (engine_ == nullptr) {
        return fail("made no engine");
    }
    return {};
}

QWidget *QtWebPanes::ViewFor(platform::Element &pane) {
    QPointer<QWidget> &view = views_[&pane];
    if (view != nullptr) {
        return view;
    }
    const std::string name = pane.Name;
    view = engine_->NewView(
        host_, [this] { return host_ != nullptr ? host_->Zoom() : 1.0; },
        [this, name](bool loaded) { Report(name, loaded); });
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
        // The place first: the engine ends the process where it cannot run.
        std::string problem = WhyNoEngine(runWithoutScreen_);
        if (problem.empty()) {
            problem = StartEngine();
        }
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
    engine_->Load(ViewFor(pane), url);
}

}  // namespace tw::platform::qt
