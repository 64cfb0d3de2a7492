// Desktop services over Qt: message boxes, web pages, the per-user instance
// lock, the screen, the program's folders and ending the process.
#pragma once

#include <QUrl>
#include <functional>
#include <vector>

#include "platform/desktop.h"
#include "platform/qt/instance_lock.h"

namespace tw::platform::qt {

// Hands an address to the user's browser; the default uses QDesktopServices.
using WebPageOpener = std::function<void(const QUrl &)>;

void OpenInBrowser(const QUrl &url);

class QtDesktop final : public platform::Desktop {
public:
    explicit QtDesktop(WebPageOpener opener = OpenInBrowser);
    ~QtDesktop() override;
    QtDesktop(const QtDesktop &) = delete;
    QtDesktop &operator=(const QtDesktop &) = delete;

    void MessageBox(const std::string &title, const std::string &text) override;
    void OpenWebPage(const std::string &url) override;
    bool AcquireInstanceLock() override;
    ScreenSize Screen() const override;
    std::string ProgramFolder() const override;
    std::string StateFolder() const override;
    std::string ConfigFolder() const override;
    [[noreturn]] void Terminate(int exitCode) override;

    // Runs on Terminate, last added first (stop listening sockets and the like).
    void AddCleanup(std::function<void()> cleanup);

private:
    WebPageOpener opener_;
    InstanceLock lock_;
    std::vector<std::function<void()>> cleanups_;
};

// The line a message box becomes where nobody can click it away:
// "title: text", or the text alone when the title is empty, on one line.
std::string MessageBoxLine(const std::string &title, const std::string &text);

}  // namespace tw::platform::qt
