// Window messages over Unix-domain stream sockets named after the window's
// caption, in a private per-user folder.
#include "platform/qt/local_window_messages.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

#include "platform/window_message_frame.h"

namespace tw::platform::qt {
namespace {

// A caption names a file in the folder, so it must not leave the folder.
bool IsUsableCaption(const std::string &caption) {
    // Empty, "." and ".." would name the folder itself or its parent, a slash would reach into
    // another folder, and a NUL would cut the path short once it is passed to the C calls; "../x",
    // for instance, fails on its slash.
    return !caption.empty() && caption != "." && caption != ".." &&
           caption.find('/') == std::string::npos && caption.find('\0') == std::string::npos;
}

// Owns one socket descriptor and closes it when destroyed; -1 means none. It can be moved into a
// new object, as the returns of ConnectTo do, but never assigned, so exactly one owner closes each
// descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // The source is left at -1 so that its destructor does not close the descriptor it handed
    // over.
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor &operator=(FileDescriptor &&) = delete;
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_;
};

// Connects to the socket file; on failure *error holds errno. The timeouts
// bound a connect to a listener whose backlog is full and a write to a peer
// that does not read.
FileDescriptor ConnectTo(const std::string &path, std::chrono::milliseconds limit,
                         int *error = nullptr) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating NUL, so a path as long as the array or longer is
    // refused with ENAMETOOLONG before any socket is made.
    if (path.size() >= sizeof(address.sun_path)) {
        if (error != nullptr) {
            *error = ENAMETOOLONG;
        }
        return FileDescriptor(-1);
    }
    // Copies size + 1 bytes so the terminator comes along.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.IsOpen()) {
        if (error != nullptr) {
            *error = errno;
        }
        return FileDescriptor(-1);
    }
    // Splits the limit into seconds and microseconds: 1500 ms gives tv_sec 1 and tv_usec 500000.
    timeval timeout{};
    timeout.tv_sec = static_cast<time_t>(limit.count() / 1000);
    timeout.tv_usec = static_cast<suseconds_t>((limit.count() % 1000) * 1000);
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    int result = 0;
    do {
        result = ::connect(fd.Get(), reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    // errno is handed back so that Listen can tell a refused connection (a file nobody listens on)
    // from any other failure.
    if (result != 0) {
        if (error != nullptr) {
            *error = errno;
        }
        return FileDescriptor(-1);
    }
    return fd;
}

// Loops because send may take fewer bytes than asked. A zero return or any error other than EINTR,
// including the send timeout set in ConnectTo, ends it with false, and the rest of the frame is
// dropped.
bool WriteAll(int fd, const std::uint8_t *data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL: a receiver that has gone away must not kill us with SIGPIPE.
        ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The limit covers the whole read, not each recv: each poll waits only for what is left, so with
// 200 ms, a first chunk after 150 ms leaves 50 ms for the rest. A recv of 0 means the peer closed
// first and counts as failure.
bool ReadExactly(int fd, std::uint8_t *data, std::size_t size, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (size > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is truncated to whole milliseconds, so less than one millisecond counts as
        // expired.
        if (left.count() <= 0) {
            return false;
        }
        pollfd poller{fd, POLLIN, 0};
        int ready = ::poll(&poller, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        ssize_t got = ::recv(fd, data, size, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

// Uses XDG_RUNTIME_DIR when it is set and absolute; otherwise the folder sits in /tmp with the
// effective user id appended, e.g. /tmp/window-messages-1000 for uid 1000.
std::string WindowMessagesFolder() {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    // Relative values are to be ignored, as the XDG base-directory rules say.
    if (runtime != nullptr && runtime[0] == '/') {
        return std::string(runtime) + "/window-messages";
    }
    return "/tmp/window-messages-" + std::to_string(::geteuid());
}

// Only builds the path; it neither creates nor checks the folder.
std::string InstanceLockPath() {
    return WindowMessagesFolder() + "/tarnwick.lock";
}

// Returns the folder path only when it is a real directory owned by the effective user with no
// group or other permission bits; otherwise nullopt, with problem, when given, saying why.
std::optional<std::string> PrepareWindowMessagesFolder(std::string *problem) {
    std::string folder = WindowMessagesFolder();
    auto refuse = [&](const std::string &why) -> std::optional<std::string> {
        if (problem != nullptr) {
            *problem = "window messages: " + folder + " " + why;
        }
        return std::nullopt;
    };
    // EEXIST is accepted because an earlier run leaves the folder behind; an existing folder keeps
    // its old mode, which the checks below then judge.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return refuse(std::string("cannot be created: ") + std::strerror(errno));
    }
    // lstat, not stat: in a shared /tmp another user could plant a link to a
    // folder of their own.
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        return refuse(std::string("cannot be examined: ") + std::strerror(errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        return refuse("is not a folder; refusing to use it");
    }
    if (status.st_uid != ::geteuid()) {
        return refuse("belongs to another user; refusing to use it");
    }
    // Any group or other bit refuses the folder rather than changing it: mode 0755 is reported as
    // "755".
    if ((status.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(status.st_mode & 0777));
        return refuse(std::string("is open to other users (mode ") + mode +
                      ", expected 700); refusing to use it");
    }
    return folder;
}

// Held by shared_ptr so that the Qt lambdas can hold weak references; server is a QPointer, so it
// reads null once the server is deleted.
struct LocalWindowMessages::Listener {
    std::string caption;
    QPointer<QLocalServer> server;
    WindowProcedure procedure;
};

// frameWait_ bounds how long an accepted connection may stay open here; answerWait_ bounds
// connecting, writing and waiting for an answer when this side is the sender.
LocalWindowMessages::LocalWindowMessages(std::chrono::milliseconds frameWait,
                                         std::chrono::milliseconds answerWait)
    : frameWait_(frameWait), answerWait_(answerWait) {}

LocalWindowMessages::~LocalWindowMessages() {
    StopAll();
}

// The folder is prepared anew on every call. A problem is printed only when it differs from the
// last one printed, so a lasting failure logs once; a success clears it, so a later failure logs
// again.
std::optional<std::string> LocalWindowMessages::SocketPath(const std::string &caption) {
    if (!IsUsableCaption(caption)) {
        return std::nullopt;
    }
    std::string problem;
    std::optional<std::string> folder = PrepareWindowMessagesFolder(&problem);
    if (!folder) {
        if (problem != lastProblem_) {
            std::cerr << problem << '\n';
            lastProblem_ = problem;
        }
        return std::nullopt;
    }
    lastProblem_.clear();
    return *folder + "/" + caption;
}

// A socket file counts only if something accepts a connection on it, so a file left behind gives
// false; the test connection closes as soon as the temporary is destroyed.
bool LocalWindowMessages::Exists(const std::string &caption) {
    std::optional<std::string> path = SocketPath(caption);
    return path && ConnectTo(*path, answerWait_).IsOpen();
}

// Nothing is read back, and a missing path, a failed connect or a short write are all dropped
// silently.
void LocalWindowMessages::Post(const std::string &caption, const WindowMessage &message) {
    std::optional<std::string> path = SocketPath(caption);
    if (!path) {
        return;
    }
    FileDescriptor fd = ConnectTo(*path, answerWait_);
    if (fd.IsOpen()) {
        const WindowFrameBytes frame = EncodeWindowFrame(FrameMode::Post, message);
        WriteAll(fd.Get(), frame.data(), frame.size());
    }
}

// Yields nullopt when the caption gives no path, nobody accepts the connection, the write fails or
// no whole answer arrives within answerWait_.
std::optional<std::uint32_t> LocalWindowMessages::Send(const std::string &caption,
                                                       const WindowMessage &message) {
    if (auto own = listeners_.find(caption); own != listeners_.end()) {
        // Our own window: its listener runs on this thread, which would be
        // blocked waiting for the answer, so the procedure is called directly.
        return Dispatch(*own->second, message);
    }
    std::optional<std::string> path = SocketPath(caption);
    if (!path) {
        return std::nullopt;
    }
    FileDescriptor fd = ConnectTo(*path, answerWait_);
    if (!fd.IsOpen()) {
        return std::nullopt;
    }
    const WindowFrameBytes frame = EncodeWindowFrame(FrameMode::Send, message);
    WindowAnswerBytes answer{};
    if (!WriteAll(fd.Get(), frame.data(), frame.size()) ||
        !ReadExactly(fd.Get(), answer.data(), answer.size(), answerWait_)) {
        return std::nullopt;
    }
    return DecodeWindowAnswer(answer);
}

// A second Listen on a caption this object already serves only swaps the procedure and keeps the
// server and its socket.
bool LocalWindowMessages::Listen(const std::string &caption, WindowProcedure procedure) {
    if (auto held = listeners_.find(caption); held != listeners_.end()) {
        held->second->procedure = std::move(procedure);
        return true;
    }
    std::optional<std::string> path = SocketPath(caption);
    if (!path) {
        return false;
    }
    struct stat status {};
    // An existing file that is not a socket is left alone and refused. A socket that accepts, or
    // fails with anything but ECONNREFUSED (a timeout, say), is taken to be a live window; only a
    // refused one is removed.
    if (::lstat(path->c_str(), &status) == 0) {
        if (!S_ISSOCK(status.st_mode)) {
            std::cerr << "window messages: " << *path << " is not a socket; not listening\n";
            return false;
        }
        int error = 0;
        if (ConnectTo(*path, answerWait_, &error).IsOpen() || error != ECONNREFUSED) {
            return false;  // a live window holds this caption
        }
        // Left behind by a process that ended without cleaning up.
        ::unlink(path->c_str());
    }
    auto listener = std::make_shared<Listener>();
    listener->caption = caption;
    listener->procedure = std::move(procedure);
    // The server has no parent: it is deleted here on failure and otherwise in StopListening.
    listener->server = new QLocalServer;
    // Restricts the socket file to the current user.
    listener->server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!listener->server->listen(QString::fromStdString(*path))) {
        std::cerr << "window messages: cannot listen on " << *path << ": "
                  << listener->server->errorString().toStdString() << '\n';
        delete listener->server;
        return false;
    }
    // After StopListening drops the listener, a newConnection still queued finds the weak pointer
    // expired and does nothing.
    std::weak_ptr<Listener> weak = listener;
    QObject::connect(listener->server, &QLocalServer::newConnection, listener->server,
                     [this, weak] {
                         if (auto alive = weak.lock()) {
                             Accept(alive);
                         }
                     });
    listeners_.emplace(caption, std::move(listener));
    return true;
}

// Takes every pending connection. Each gets a frameWait_ timer that aborts it; since the timer's
// context is the connection, a connection deleted sooner takes its timer with it.
void LocalWindowMessages::Accept(const std::shared_ptr<Listener> &listener) {
    while (QLocalSocket *connection =
               listener->server ? listener->server->nextPendingConnection() : nullptr) {
        std::weak_ptr<Listener> weak = listener;
        QTimer::singleShot(frameWait_, connection, [connection] {
            connection->abort();
            connection->deleteLater();
        });
        auto read = [this, weak, connection] {
            if (auto alive = weak.lock()) {
                ReadFrame(alive, connection);
            }
        };
        QObject::connect(connection, &QLocalSocket::readyRead, connection, read);
        QObject::connect(connection, &QLocalSocket::disconnected, connection, [connection, read] {
            read();  // a post may close right behind its frame
            connection->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected, so they are read once at once.
        if (connection->bytesAvailable() > 0) {
            read();
        }
    }
}

// peek, not read, so that an incomplete frame stays buffered and is decoded again whole on the
// next readyRead.
void LocalWindowMessages::ReadFrame(const std::shared_ptr<Listener> &listener,
                                    QLocalSocket *connection) {
    // One byte past a frame is enough to tell a frame from more than one.
    const QByteArray received = connection->peek(static_cast<qint64>(kWindowFrameSize + 1));
    const FrameReading reading =
        ReadWindowFrame({reinterpret_cast<const std::uint8_t *>(received.constData()),
                         static_cast<std::size_t>(received.size())});
    if (reading.Status == FrameReading::Verdict::Incomplete) {
        return;  // wait for the rest; a connection that closes first is ignored
    }
    // From here on the frame is handled once; later bytes no longer trigger readyRead, only the
    // disconnected handler may call in again.
    QObject::disconnect(connection, &QLocalSocket::readyRead, nullptr, nullptr);
    if (reading.Status == FrameReading::Verdict::Refused) {
        connection->abort();  // not one of our senders
        connection->deleteLater();
        return;
    }
    // Consumes just the frame, leaving any bytes after it unread.
    connection->skip(static_cast<qint64>(kWindowFrameSize));
    std::uint32_t result = Dispatch(*listener, reading.Message);
    // Only a Send frame gets an answer, and only while the peer is still connected; a Post gets
    // none.
    if (reading.Mode == FrameMode::Send && connection->state() == QLocalSocket::ConnectedState) {
        const WindowAnswerBytes answer = EncodeWindowAnswer(result);
        connection->write(reinterpret_cast<const char *>(answer.data()),
                          static_cast<qint64>(answer.size()));
        connection->flush();
    }
    // Leaves once the answer is written; the stall timer cuts a peer that never reads it.
    connection->disconnectFromServer();
}

// An empty procedure answers 0, as does one that throws a std::exception, which is logged.
// dispatchDepth_ counts nested calls so that StopListening, called from within a procedure, defers
// deleting the server.
std::uint32_t LocalWindowMessages::Dispatch(const Listener &listener,
                                            const WindowMessage &message) {
    // A copy: the procedure may replace itself or stop its listener.
    WindowProcedure procedure = listener.procedure;
    std::uint32_t result = 0;
    ++dispatchDepth_;
    try {
        result = procedure ? procedure(message) : 0;
    } catch (const std::exception &error) {
        std::cerr << "window procedure failed: " << error.what() << '\n';
    }
    --dispatchDepth_;
    return result;
}

// The listener is moved out before its entry is erased, so it stays alive through the cleanup
// below even when a procedure called this.
void LocalWindowMessages::StopListening(const std::string &caption) {
    auto held = listeners_.find(caption);
    if (held == listeners_.end()) {
        return;
    }
    std::shared_ptr<Listener> listener = std::move(held->second);
    listeners_.erase(held);
    if (QLocalServer *server = listener->server) {
        // Cutting every signal of the server stops any further Accept for it.
        QObject::disconnect(server, nullptr, nullptr, nullptr);
        server->close();  // removes the socket file
        if (dispatchDepth_ > 0) {
            server->deleteLater();  // a connection of this server is still being answered
        } else {
            delete server;
        }
    }
}

// Restarts from begin each time because StopListening erases the entry it stops; the destructor
// relies on this to close every socket.
void LocalWindowMessages::StopAll() {
    while (!listeners_.empty()) {
        StopListening(listeners_.begin()->first);
    }
}

}  // namespace tw::platform::qt
