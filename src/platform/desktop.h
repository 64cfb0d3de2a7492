// Desktop services: message boxes, web pages, the single-instance lock, the
// screen, the program's folders and ending the process.
#pragma once

#include <string>

namespace tw::platform {

struct ScreenSize {
    int Width = 1024;
    int Height = 768;
};

// Thrown by Desktop::Terminate implementations that must unwind (the test
// fake); the logic never catches it.
struct TerminateRequest {
    int ExitCode = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;
    // Shows a modal box with an OK button and returns when it is dismissed.
    virtual void MessageBox(const std::string &title, const std::string &text) = 0;
    // Opens an http or https address in the user's browser.
    virtual void OpenWebPage(const std::string &url) = 0;
    // Takes the per-user lock; false when another instance holds it.
    virtual bool AcquireInstanceLock() = 0;
    // The screen in logical pixels.
    virtual ScreenSize Screen() const = 0;
    // The folder that holds the executable.
    virtual std::string ProgramFolder() const = 0;
    // The user's state folder for this program (created on demand).
    virtual std::string StateFolder() const = 0;
    // The user's config folder for this program (created on demand).
    virtual std::string ConfigFolder() const = 0;
    // Ends the client. Never returns to the caller.
    [[noreturn]] virtual void Terminate(int exitCode) = 0;
};

}  // namespace tw::platform
