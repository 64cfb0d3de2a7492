// QtDesktop: message boxes without a screen, web pages, the instance lock,
// the state folder and ending the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLockFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/qt/instance_lock.h"
#include "platform/qt/local_window_messages.h"
#include "platform/qt/qt_desktop.h"
#include "scoped_environment.h"

namespace tw::platform::qt {
namespace {

using testing::ScopedEnvironment;

// Each row pairs a title and text with the exact single line expected on standard error. The title
// and ": " appear only when the title is non-empty. Each carriage-return/newline pair and each
// lone newline in the text becomes one space, and markup stays as written, so the third row's
// three lines join into one.
TEST(QtDesktopTest, WithoutAScreenAMessageBoxBecomesOneLineOnStandardError) {
    struct Row {
        std::string title;
        std::string text;
        std::string line;
    };
    const std::vector<Row> rows = {
        {"Tarnwick", "Tarnwick已经运行！", "Tarnwick: Tarnwick已经运行！\n"},
        {"", "本游戏需从游戏大厅中启动！", "本游戏需从游戏大厅中启动！\n"},
        {"提示", "第一行\r\n第二行\n<b>第三行</b>", "提示: 第一行 第二行 <b>第三行</b>\n"},
    };
    QtDesktop desktop;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        ::testing::internal::CaptureStderr();
        desktop.MessageBox(row.title, row.text);
        // Capture starts before the call and is read after it, so the comparison covers only what
        // this one message box wrote.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), row.line);
    }
}

// Only http and https addresses reach the injected opener. Other schemes, a scheme with no host,
// empty text, free text and bare paths are dropped without calling it.
TEST(QtDesktopTest, OnlyWebAddressesReachTheBrowser) {
    std::vector<std::string> opened;
    // The opener given here stands in for the browser, so each accepted address is recorded
    // instead of opened.
    QtDesktop desktop([&](const QUrl &url) { opened.push_back(url.toString().toStdString()); });
    for (const char *address :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/", "http://", "",
          "not an address", "/etc/passwd", "smb://server/share"}) {
        desktop.OpenWebPage(address);
    }
    EXPECT_TRUE(opened.empty());
    desktop.OpenWebPage("http://portal.example/gameinfo/qorvu/index.php");
    // The surrounding spaces are trimmed and the scheme and host come out lower-cased, as the
    // expected list shows.
    desktop.OpenWebPage(" HTTPS://Example.com/a?b=c ");
    EXPECT_EQ(opened, (std::vector<std::string>{"http://portal.example/gameinfo/qorvu/index.php",
                                                "https://example.com/a?b=c"}));
}

// XDG_RUNTIME_DIR points at a fresh temporary folder, so the lock file is created under it in
// window-messages and no other lock is touched.
TEST(QtDesktopTest, TheInstanceLockKeepsASecondInstanceOut) {
    QTemporaryDir runtime;
    ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.path().toStdString());
    QtDesktop desktop;
    ASSERT_TRUE(desktop.AcquireInstanceLock());
    // A repeated acquire by the holder must succeed rather than mistake its own lock for another
    // instance's.
    EXPECT_TRUE(desktop.AcquireInstanceLock()) << "asking again keeps the lock";
    ASSERT_EQ(InstanceLockPath(), runtime.path().toStdString() + "/window-messages/tarnwick.lock");
    EXPECT_TRUE(std::filesystem::exists(InstanceLockPath()));

    // tryLock(0) returns at once; its failure shows the file is held as a QLockFile lock, not
    // merely present.
    QLockFile second(QString::fromStdString(InstanceLockPath()));
    EXPECT_FALSE(second.tryLock(0));
    // A second object in the same process counts as another instance.
    QtDesktop secondInstance;
    EXPECT_FALSE(secondInstance.AcquireInstanceLock());
}

// While it lives, this thread opens files as an ordinary user would: root's
// right to open any file (a file of mode 000 among them) is put aside.
class ScopedNoFileOverride {
public:
    // capget fills saved_ with the thread's current capability sets; if it fails, nothing is
    // dropped and the destructor does nothing.
    ScopedNoFileOverride() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        // Only the effective set loses the two file-access overrides; the permitted set keeps
        // them, which lets the destructor's capset raise them again.
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    // Restores only when the drop succeeded.
    ~ScopedNoFileOverride() {
        if (dropped_) {
            ::syscall(SYS_capset, &header_, saved_);
        }
    }
    // A copy would restore the saved sets a second time.
    ScopedNoFileOverride(const ScopedNoFileOverride &) = delete;
    ScopedNoFileOverride &operator=(const ScopedNoFileOverride &) = delete;

private:
    // Version 3 takes two data structs, hence the arrays of two; a pid of 0 means the calling
    // thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

void WriteFile(const std::string &path, const std::string &content) {
    // Binary mode writes the bytes exactly as given, embedded zero byte included, and truncation
    // replaces earlier content.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The id of a process that has ended and been reaped.
pid_t DeadProcessId() {
    // The child leaves at once through _Exit, so the streams and exit handlers it inherited from
    // the test do not run twice; waitpid reaps it so the id belongs to no running child.
    const pid_t child = ::fork();
    if (child == 0) {
        std::_Exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// Each row leaves a non-lock object at the lock path. Acquiring must still succeed, and the lock
// taken must keep a second instance out. Once both desktops are destroyed the path must be gone,
// and a symlink must not be written through.
TEST(QtDesktopTest, ALeftoverLockFileThatNoInstanceHoldsNeverKeepsTheClientOut) {
    QTemporaryDir runtime;
    ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.path().toStdString());
    const std::string outside = runtime.path().toStdString() + "/outside.txt";
    struct Row {
        const char *name;
        std::function<void(const std::string &lock)> leave;
    };
    const std::vector<Row> rows = {
        {"empty file", [](const std::string &lock) { WriteFile(lock, ""); }},
        {"garbage",
         [](const std::string &lock) { WriteFile(lock, std::string("\0\xff\n\nzz", 6)); }},
        {"the process id of a process that is gone",
         [](const std::string &lock) {
             // Shaped like a lock file's contents, a process id, a name and a host, but the id is
             // of a reaped process.
             WriteFile(lock, std::to_string(DeadProcessId()) + "\ntarnwick\nlocalhost\n");
         }},
        {"unreadable file of the user's",
         [](const std::string &lock) {
             // Mode 000 keeps the file from being opened only once root's override is dropped; the
             // check below confirms the drop took effect.
             WriteFile(lock, "1\n");
             ::chmod(lock.c_str(), 0);
             const int opened = ::open(lock.c_str(), O_RDONLY);
             EXPECT_LT(opened, 0) << "this user can still open the file";
             if (opened >= 0) {
                 ::close(opened);
             }
         }},
        {"link to a file elsewhere",
         [&outside](const std::string &lock) {
             // Known text that the final check reads back, proving nothing was written through the
             // link.
             WriteFile(outside, "keep me");
             std::filesystem::create_symlink(outside, lock);
         }},
        {"empty folder", [](const std::string &lock) { std::filesystem::create_directory(lock); }},
    };
    // Taken before the loop so every row runs with ordinary file permissions.
    ScopedNoFileOverride asAUser;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::string problem;
        // Makes sure the folder exists before the row leaves something inside it.
        ASSERT_TRUE(PrepareWindowMessagesFolder(&problem)) << problem;
        row.leave(InstanceLockPath());
        {
            QtDesktop desktop;
            EXPECT_TRUE(desktop.AcquireInstanceLock());
            QtDesktop secondInstance;
            // Refusal of a second object shows the lock taken over the leftover is actually held,
            // not just a rewritten file.
            EXPECT_FALSE(secondInstance.AcquireInstanceLock()) << "the new lock is a real one";
        }
        // symlink_status does not follow links, so a dangling link or a leftover folder still
        // counts as existing.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(InstanceLockPath())));
    }
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
}

// A forked child takes the lock through InstanceLock directly, so the lock belongs to another
// process, not another object in this one.
TEST(QtDesktopTest, ALockHeldByALiveProcessKeepsTheClientOutUntilThatProcessDies) {
    QTemporaryDir runtime;
    ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.path().toStdString());
    std::string problem;
    ASSERT_TRUE(PrepareWindowMessagesFolder(&problem)) << problem;
    // The pipe carries one byte, 'y' when the child got the lock, so the parent tries only after
    // the child has finished acquiring.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        InstanceLock lock;
        const char outcome =
            lock.Acquire(InstanceLockPath()) == InstanceLock::Outcome::Acquired ? 'y' : 'n';
        [[maybe_unused]] ssize_t written = ::write(ready[1], &outcome, 1);
        for (;;) {
            ::pause();  // until killed
        }
    }
    ::close(ready[1]);
    char outcome = 0;
    // Blocks until the child writes; a child that exits first closes the write end and read
    // returns 0, leaving heard false.
    const bool heard = ::read(ready[0], &outcome, 1) == 1;
    ::close(ready[0]);
    QtDesktop desktop;
    // The result is stored and the child killed and reaped before any ASSERT, so a failed
    // assertion cannot return early and leave the child paused forever.
    const bool keptOut = !desktop.AcquireInstanceLock();
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ASSERT_TRUE(heard && outcome == 'y');
    EXPECT_TRUE(keptOut);

    // Killed, the holder left its file behind but took its lock with it.
    EXPECT_TRUE(std::filesystem::exists(InstanceLockPath()));
    // SIGKILL ran no cleanup, so the file remains, but the dead holder's lock no longer counts and
    // the same object now acquires.
    EXPECT_TRUE(desktop.AcquireInstanceLock());
}

// StateFolder creates the folder with mode 0700 under XDG_STATE_HOME; when that is empty it uses
// HOME/.local/state.
TEST(QtDesktopTest, TheStateFolderIsPrivateAndFollowsTheEnvironment) {
    QTemporaryDir home;
    ScopedEnvironment environment("XDG_STATE_HOME", home.path().toStdString() + "/state");
    QtDesktop desktop;
    std::string folder = desktop.StateFolder();
    EXPECT_EQ(folder, home.path().toStdString() + "/state/tarnwick");
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // Masking with 0777 drops the file-type bits so only the permission bits are compared.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // An empty value counts as unset, and the same object works the path out again on each call.
    ScopedEnvironment noState("XDG_STATE_HOME", "");
    ScopedEnvironment homeFolder("HOME", home.path().toStdString());
    EXPECT_EQ(desktop.StateFolder(), home.path().toStdString() + "/.local/state/tarnwick");
}

// Same rules with XDG_CONFIG_HOME, falling back to HOME/.config.
TEST(QtDesktopTest, TheConfigFolderIsPrivateAndFollowsTheEnvironment) {
    QTemporaryDir home;
    ScopedEnvironment environment("XDG_CONFIG_HOME", home.path().toStdString() + "/config");
    QtDesktop desktop;
    std::string folder = desktop.ConfigFolder();
    EXPECT_EQ(folder, home.path().toStdString() + "/config/tarnwick");
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A relative setting does not count: the default under the home folder.
    ScopedEnvironment relative("XDG_CONFIG_HOME", "config");
    ScopedEnvironment homeFolder("HOME", home.path().toStdString());
    EXPECT_EQ(desktop.ConfigFolder(), home.path().toStdString() + "/.config/tarnwick");
}

TEST(QtDesktopDeathTest, TerminateCleansUpAndEndsTheProcessWithItsCode) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    QTemporaryDir runtime;
    ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.path().toStdString());
    // Cleanups must run in reverse order of adding before the process exits with the given code;
    // 99 marks a failed lock, which is distinct from 3.
    EXPECT_EXIT(
        {
            QtDesktop desktop;
            if (!desktop.AcquireInstanceLock()) {
                std::_Exit(99);
            }
            desktop.AddCleanup([] { std::cerr << "first added\n"; });
            desktop.AddCleanup([] { std::cerr << "last added\n"; });
            std::cout << "unflushed";
            desktop.Terminate(3);
        },
        ::testing::ExitedWithCode(3), "last added\nfirst added\n");
    // The lock went with the process that held it.
    EXPECT_FALSE(std::filesystem::exists(InstanceLockPath()));
}

}  // namespace
}  // namespace tw::platform::qt
