// Desktop services over Qt: message boxes, web pages, the per-user instance
// lock, the screen, the program's folders and ending the process.
#include "platform/qt/qt_desktop.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include "platform/qt/local_window_messages.h"

namespace tw::platform::qt {
namespace {

// Qt's offscreen and minimal platforms have no screen and no user to press OK.
bool NobodyCanClickOk() {
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        return true;  // QMessageBox needs a widget application
    }
    QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

std::string HomeFolder() {
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    if (const passwd *entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/tmp";
}

}  // namespace

void OpenInBrowser(const QUrl &url) {
    QDesktopServices::openUrl(url);
}

std::string MessageBoxLine(const std::string &title, const std::string &text) {
    std::string line = title.empty() ? text : title + ": " + text;
    std::string flat;
    flat.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') {
            continue;  // CR LF becomes one space
        }
        flat += (line[i] == '\r' || line[i] == '\n') ? ' ' : line[i];
    }
    return flat;
}

QtDesktop::QtDesktop(WebPageOpener opener) : opener_(std::move(opener)) {}

QtDesktop::~QtDesktop() = default;

void QtDesktop::MessageBox(const std::string &title, const std::string &text) {
    if (NobodyCanClickOk()) {
        std::string line = MessageBoxLine(title, text) + "\n";
        std::fflush(stderr);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // texts come from the server and from players
    box.exec();
}

void QtDesktop::OpenWebPage(const std::string &url) {
    QUrl address(QString::fromStdString(url).trimmed(), QUrl::StrictMode);
    QString scheme = address.scheme().toLower();
    // Only web pages: a file: or custom-scheme address from the server could
    // open or run something on this machine.
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return;
    }
    if (opener_) {
        opener_(address);
    }
}

bool QtDesktop::AcquireInstanceLock() {
    if (lock_.IsHeld()) {
        return true;
    }
    // Only a lock that a live instance holds keeps this one out. When no lock
    // can be taken at all, saying "already running" would be untrue and would
    // stay untrue at every later start, so the client starts without it.
    std::string problem;
    if (!PrepareWindowMessagesFolder(&problem)) {
        std::cerr << problem << "; starting without the instance lock\n";
        return true;
    }
    switch (lock_.Acquire(InstanceLockPath(), &problem)) {
        case InstanceLock::Outcome::Acquired:
            return true;
        case InstanceLock::Outcome::HeldByAnother:
            return false;
        case InstanceLock::Outcome::Failed:
            break;
    }
    std::cerr << "instance lock " << problem << "; starting without it\n";
    return true;
}

ScreenSize QtDesktop::Screen() const {
    ScreenSize size;
    if (QGuiApplication::instance() == nullptr) {
        return size;
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        // The whole screen, as the layout scale is chosen from the display
        // resolution, not from the space the panels leave.
        QRect geometry = screen->geometry();
        if (geometry.width() > 0 && geometry.height() > 0) {
            size.Width = geometry.width();
            size.Height = geometry.height();
        }
    }
    return size;
}

std::string QtDesktop::ProgramFolder() const {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath().toStdString();
    }
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : executable.parent_path().string();
}

std::string QtDesktop::StateFolder() const {
    const char *configured = std::getenv("XDG_STATE_HOME");
    std::filesystem::path base = (configured != nullptr && configured[0] == '/')
                                     ? std::filesystem::path(configured)
                                     : std::filesystem::path(HomeFolder()) / ".local" / "state";
    std::filesystem::path folder = base / "tarnwick";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    // The records of the user's games are nobody else's business.
    ::mkdir(folder.c_str(), 0700);
    return folder.string();
}

std::string QtDesktop::ConfigFolder() const {
    const char *configured = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base = (configured != nullptr && configured[0] == '/')
                                     ? std::filesystem::path(configured)
                                     : std::filesystem::path(HomeFolder()) / ".config";
    std::filesystem::path folder = base / "tarnwick";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    ::mkdir(folder.c_str(), 0700);
    return folder.string();
}

void QtDesktop::AddCleanup(std::function<void()> cleanup) {
    cleanups_.push_back(std::move(cleanup));
}

// std::_Exit, not std::exit: exit() would run static destructors and atexit
// handlers (Qt's global statics among them) while the QApplication and the
// windows still live on main()'s stack, which can crash on the way out. So
// everything that must happen is done here by hand and the process ends at once.
void QtDesktop::Terminate(int exitCode) {
    for (auto cleanup = cleanups_.rbegin(); cleanup != cleanups_.rend(); ++cleanup) {
        try {
            (*cleanup)();
        } catch (const std::exception &error) {
            std::cerr << "clean-up before exit failed: " << error.what() << '\n';
        }
    }
    lock_.Release();
    std::cout.flush();
    std::clog.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace tw::platform::qt
