// LocalWindowMessages over real Unix-domain sockets in a temporary runtime
// folder: finding, posting, sending, the frames on the wire, bad senders and
// the folder's safety checks.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/qt/local_window_messages.h"
#include "qt_test_support.h"

namespace tw::platform::qt {
namespace {

using tw::testing::RunUntil;
using Bytes = std::vector<std::uint8_t>;

// The receiver drops a connection that sends only part of a frame within this wait. This keeps the
// stalling row well inside RawExchange's ten-second guard.
constexpr std::chrono::milliseconds kShortFrameWait{200};

// Builds a 16-byte frame of four 32-bit fields: mode, number, wParam and lParam.
Bytes Frame(std::uint32_t mode, std::uint32_t number, std::uint32_t wParam, std::uint32_t lParam) {
    Bytes frame;
    for (std::uint32_t value : {mode, number, wParam, lParam}) {
        for (int i = 0; i < 4; ++i) {
            // Byte i is the value shifted right by 8*i, so the least significant byte comes first:
            // 0x11223344 goes out as 44 33 22 11.
            frame.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    return frame;
}

// Runs work on its own thread while this thread's event loop serves the
// receiver, and returns once the work is done.
void WhileServing(const std::function<void()> &work) {
    // Atomic because the worker thread writes it while this thread's loop reads it.
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
        // Wakes the loop, which may be asleep with nothing else to do.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
    // False means RunUntil gave up before the work finished. The join still waits for the worker
    // afterwards.
    bool finished = RunUntil([&] { return done.load(); });
    worker.join();
    EXPECT_TRUE(finished);
}

// A sender that is not this program: writes raw bytes, optionally ends its
// side, and reads whatever comes back until the receiver closes.
struct RawResult {
    bool connected = false;
    Bytes answer;
    bool closedByReceiver = false;
};

// Connects, writes the bytes, and optionally shuts its write side so the receiver sees the end of
// the stream. It then collects replies until end of stream, an error or the timeout.
RawResult RawExchange(const std::string &path, const Bytes &bytes, bool endAfterWriting) {
    RawResult result;
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Without this ten-second receive timeout, a receiver that never closed would hang the test.
    // With it, recv returns an error and closedByReceiver stays false.
    timeval guard{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        result.connected = true;
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (endAfterWriting) {
            ::shutdown(fd, SHUT_WR);
        }
        std::uint8_t buffer[64];
        for (;;) {
            ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                // Zero means an orderly close by the receiver. A negative value is an error or the
                // timeout.
                result.closedByReceiver = got == 0;
                break;
            }
            result.answer.insert(result.answer.end(), buffer, buffer + got);
        }
    }
    ::close(fd);
    return result;
}

// Packs number, wParam and lParam into a tuple so one EXPECT_EQ compares all three.
std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> Fields(const WindowMessage &message) {
    return {message.Number, message.WParam, message.LParam};
}

class WindowMessagesTest : public ::testing::Test {
protected:
    // Points XDG_RUNTIME_DIR at the temporary folder and keeps the old value so the destructor can
    // put it back.
    WindowMessagesTest() {
        const char *old = std::getenv("XDG_RUNTIME_DIR");
        if (old != nullptr) {
            oldRuntime = old;
        }
        ::setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
    }
    ~WindowMessagesTest() override {
        // Runs before the members are destroyed; runtime is declared first, so it goes last. The
        // receiver's windows are therefore stopped while the folder still exists.
        receiver.StopAll();
        if (oldRuntime) {
            ::setenv("XDG_RUNTIME_DIR", oldRuntime->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

    // The same layout that FollowsTheRuntimeFolder checks: the runtime folder plus
    // "/window-messages".
    std::string Folder() const { return runtime.path().toStdString() + "/window-messages"; }

    // The handler answers with WParam + LParam, so an answer proves both parameters arrived. For
    // example, {1024, 40, 2} yields 42.
    bool ListenRecording(const std::string &caption) {
        return receiver.Listen(caption, [this](const WindowMessage &message) {
            received.push_back(message);
            return message.WParam + message.LParam;
        });
    }

    QTemporaryDir runtime;
    std::optional<std::string> oldRuntime;
    // Only the receiver gets the short frame wait; the sender uses the default.
    LocalWindowMessages receiver{kShortFrameWait};
    LocalWindowMessages sender;
    std::vector<WindowMessage> received;
};

TEST_F(WindowMessagesTest, FindsPostsAndSendsToAListeningWindow) {
    // Nothing exists before anyone listens on the caption.
    EXPECT_FALSE(sender.Exists("qorvu"));
    ASSERT_TRUE(ListenRecording("qorvu"));

    struct stat folder {};
    ASSERT_EQ(::stat(Folder().c_str(), &folder), 0);
    // Listen must create the folder private to its owner, with mode 0700 and the effective user as
    // owner.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, ::geteuid());

    EXPECT_TRUE(sender.Exists("qorvu"));
    EXPECT_FALSE(sender.Exists("Brelholt"));

    // Post does not wait for the handler; RunUntil pumps the loop until the handler has recorded
    // the message.
    sender.Post("qorvu", {771, 1, 2});
    ASSERT_TRUE(RunUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(Fields(received[0]), Fields({771, 1, 2}));

    // Send blocks until the receiver has answered, so it runs on another thread.
    std::optional<std::uint32_t> answer;
    WhileServing([&] {
        answer = sender.Send("qorvu", {kSysCommand, kCommandRestore, 0x01000000});
    });
    // The handler's sum of the two parameters comes back as the answer.
    EXPECT_EQ(answer, std::optional<std::uint32_t>(kCommandRestore + 0x01000000));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(Fields(received[1]), Fields({kSysCommand, kCommandRestore, 0x01000000}));

    // A send to a caption nobody listens on yields no answer.
    EXPECT_EQ(sender.Send("Brelholt", {1, 2, 3}), std::nullopt);

    // A send to a window of our own is answered at once instead of blocking
    // the thread that would have to answer it.
    EXPECT_EQ(receiver.Send("qorvu", {1024, 40, 2}), std::optional<std::uint32_t>(42));
    // A count of three right after Send shows the handler ran inside that call.
    EXPECT_EQ(received.size(), 3u);

    // Stopping removes the socket file, so the caption can no longer be found.
    receiver.StopListening("qorvu");
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/qorvu"));
    EXPECT_FALSE(sender.Exists("qorvu"));
}

TEST_F(WindowMessagesTest, TheWireFormatAndBadSenders) {
    ASSERT_TRUE(ListenRecording("qorvu"));
    std::string path = Folder() + "/qorvu";
    // Mode 2 is a send. The handler answers 0x11223344 + 1 = 0x11223345, which arrives as bytes 45
    // 33 22 11.
    Bytes send = Frame(2, 1125, 0x11223344, 0x01);
    Bytes tooLong = Frame(1, 22, 0, 0);
    // A whole 16-byte frame followed by four extra bytes.
    tooLong.insert(tooLong.end(), {1, 2, 3, 4});
    struct Row {
        const char *name;
        Bytes bytes;
        bool endAfterWriting;
        Bytes answer;
        bool handled;
    };
    // Each row gives the bytes, whether the writer ends its side, the expected answer bytes, and
    // whether the handler should have run.
    const std::vector<Row> rows = {
        {"a send is answered with a little-endian result", send, true,
         Bytes{0x45, 0x33, 0x22, 0x11}, true},
        {"a post gets no answer", Frame(1, 22, 5, 6), true, {}, true},
        {"a connection that ends before a whole frame is ignored", Bytes(8, 0x02), true, {}, false},
        {"a sender that stalls in the middle of a frame is cut off",
         Bytes(8, 0x02),
         false,
         {},
         false},
        {"an unknown mode is ignored", Frame(7, 22, 0, 0), true, {}, false},
        {"more than one frame is refused", tooLong, true, {}, false},
        {"a connection without any bytes is only a look", {}, true, {}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        received.clear();
        RawResult result;
        // RawExchange blocks on recv, so it runs on a worker while this thread's loop serves the
        // receiver.
        WhileServing([&] { result = RawExchange(path, row.bytes, row.endAfterWriting); });
        EXPECT_TRUE(result.connected);
        // In every row, including the stall and the empty connection, the receiver must be the
        // side that closes.
        EXPECT_TRUE(result.closedByReceiver);
        EXPECT_EQ(result.answer, row.answer);
        EXPECT_EQ(received.size(), row.handled ? 1u : 0u);
    }
}

TEST_F(WindowMessagesTest, ACaptionBelongsToOneLiveWindow) {
    ASSERT_TRUE(ListenRecording("qorvu"));
    LocalWindowMessages other;
    // A second instance cannot claim a caption while its owner is still listening.
    EXPECT_FALSE(other.Listen("qorvu", [](const WindowMessage &) { return 0u; }));
    EXPECT_TRUE(sender.Exists("qorvu")) << "the failed claim must leave the owner alone";

    // A socket file left behind by a process that died is taken over.
    std::string stale = Folder() + "/Brelholt";
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, stale.c_str(), sizeof address.sun_path - 1);
    // Binding creates the socket file. Closing without unlinking leaves a file nothing listens on,
    // as a dead process would.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(stale));
    // Listen takes over the leftover file for the stale caption.
    EXPECT_TRUE(other.Listen("Brelholt", [](const WindowMessage &) { return 0u; }));
    EXPECT_TRUE(sender.Exists("Brelholt"));

    // Captions name files in the folder and may not leave it.
    for (const char *caption : {"", ".", "..", "../qorvu", "a/b"}) {
        SCOPED_TRACE(caption);
        EXPECT_FALSE(other.Listen(caption, [](const WindowMessage &) { return 0u; }));
        EXPECT_FALSE(sender.Exists(caption));
    }
}

TEST_F(WindowMessagesTest, AnUnsafeFolderIsRefused) {
    struct Row {
        const char *name;
        std::function<bool(const std::string &folder)> arrange;  // false: cannot arrange here
    };
    std::string elsewhere = runtime.path().toStdString() + "/elsewhere";
    const std::vector<Row> rows = {
        {"open to the group and others",
         [](const std::string &folder) {
             // mkdir's mode is filtered by the umask, but chmod is not. The explicit chmod makes
             // the folder reliably open to the group and others.
             return ::mkdir(folder.c_str(), 0700) == 0 && ::chmod(folder.c_str(), 0755) == 0;
         }},
        {"a symbolic link",
         [&](const std::string &folder) {
             // The link target is itself a private folder, so only the link makes the folder
             // unsafe.
             return ::mkdir(elsewhere.c_str(), 0700) == 0 &&
                    ::symlink(elsewhere.c_str(), folder.c_str()) == 0;
         }},
        {"a plain file",
         [](const std::string &folder) {
             std::FILE *file = std::fopen(folder.c_str(), "w");
             return file != nullptr && std::fclose(file) == 0;
         }},
        {"owned by another user",
         [](const std::string &folder) {
             // Only root can give a folder away; elsewhere this row is skipped.
             return ::geteuid() == 0 && ::mkdir(folder.c_str(), 0700) == 0 &&
                    ::chown(folder.c_str(), 65534, 65534) == 0;
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row arranged so each row starts from nothing.
        std::filesystem::remove_all(Folder());
        std::filesystem::remove_all(elsewhere);
        if (!row.arrange(Folder())) {
            continue;
        }
        LocalWindowMessages fresh;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(fresh.Listen("qorvu", [](const WindowMessage &) { return 0u; }));
        EXPECT_FALSE(fresh.Exists("qorvu"));
        std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find("refusing"), std::string::npos) << output;
        // The first newline sits at the last position, so the output is a single line even though
        // both Listen and Exists reached the folder.
        EXPECT_EQ(output.find('\n'), output.size() - 1) << "said once, not on every call";
        // No socket file may appear in the unsafe folder, including through a link.
        EXPECT_FALSE(std::filesystem::exists(Folder() + "/qorvu"));
    }
}

// Only an absolute XDG_RUNTIME_DIR is used. When it is unset or relative, the folder falls back to
// /tmp with the effective user id appended.
TEST(WindowMessagesFolderTest, FollowsTheRuntimeFolder) {
    const char *old = std::getenv("XDG_RUNTIME_DIR");
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(WindowMessagesFolder(), "/run/user/1234/window-messages");
    // The instance lock lives in the same folder as the sockets.
    EXPECT_EQ(InstanceLockPath(), "/run/user/1234/window-messages/tarnwick.lock");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(WindowMessagesFolder(), "/tmp/window-messages-" + std::to_string(::geteuid()));
    ::setenv("XDG_RUNTIME_DIR", "relative/path", 1);
    EXPECT_EQ(WindowMessagesFolder(), "/tmp/window-messages-" + std::to_string(::geteuid()));
    if (saved) {
        ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
}  // namespace tw::platform::qt
