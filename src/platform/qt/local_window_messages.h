// Window messages over Unix-domain stream sockets named after the window's
// caption, in a private per-user folder.
#pragma once

#include <QObject>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/window_messages.h"

class QLocalServer;
class QLocalSocket;

namespace tw::platform::qt {

// The folder the sockets live in: $XDG_RUNTIME_DIR/window-messages, or
// /tmp/window-messages-<uid> when XDG_RUNTIME_DIR is unset. Not created here.
std::string WindowMessagesFolder();

// The second-instance lock file: <window-messages folder>/tarnwick.lock.
std::string InstanceLockPath();

// Creates the folder with mode 0700 when it is missing and checks that it is
// a real folder owned by this user that nobody else may enter. Returns the
// folder, or nothing with the reason in *problem.
std::optional<std::string> PrepareWindowMessagesFolder(std::string *problem);

class LocalWindowMessages final : public platform::WindowMessages {
public:
    // A sender that has not written its 16 bytes by then is stuck or not one of ours.
    static constexpr std::chrono::milliseconds kFrameWait{2000};
    // Send() blocks the UI thread; a receiver that hangs must not hang us with it.
    static constexpr std::chrono::milliseconds kAnswerWait{5000};

    explicit LocalWindowMessages(std::chrono::milliseconds frameWait = kFrameWait,
                                 std::chrono::milliseconds answerWait = kAnswerWait);
    ~LocalWindowMessages() override;
    LocalWindowMessages(const LocalWindowMessages &) = delete;
    LocalWindowMessages &operator=(const LocalWindowMessages &) = delete;

    // Exists, Post and Send run on the caller's thread with plain sockets and
    // wait at most answerWait; a Send to a caption this object listens on
    // calls its procedure directly.
    bool Exists(const std::string &caption) override;
    void Post(const std::string &caption, const WindowMessage &message) override;
    std::optional<std::uint32_t> Send(const std::string &caption,
                                      const WindowMessage &message) override;
    bool Listen(const std::string &caption, WindowProcedure procedure) override;
    void StopListening(const std::string &caption) override;
    // Stops every listener and removes its socket file (for the exit path).
    void StopAll();

private:
    struct Listener;

    std::optional<std::string> SocketPath(const std::string &caption);
    void Accept(const std::shared_ptr<Listener> &listener);
    std::uint32_t Dispatch(const Listener &listener, const WindowMessage &message);
    void ReadFrame(const std::shared_ptr<Listener> &listener, QLocalSocket *connection);

    std::chrono::milliseconds frameWait_;
    std::chrono::milliseconds answerWait_;
    std::map<std::string, std::shared_ptr<Listener>> listeners_;
    std::string lastProblem_;  // printed once, not on every call
    int dispatchDepth_ = 0;    // > 0 while a window procedure runs
};

}  // namespace tw::platform::qt
