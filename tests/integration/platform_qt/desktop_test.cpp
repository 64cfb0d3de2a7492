// QtDesktop: message boxes without a screen, web pages, the instance lock,
// the state folder and ending the process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLockFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/local_window_messages.h"
#include "platform/qt/qt_desktop.h"

namespace tw::platform::qt {
namespace {

// Points an environment variable somewhere else for one test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const std::string &value) : name_(name) {
        if (const char *old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *name_;
    std::optional<std::string> old_;
};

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
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), row.line);
    }
}

TEST(QtDesktopTest, OnlyWebAddressesReachTheBrowser) {
    std::vector<std::string> opened;
    QtDesktop desktop([&](const QUrl &url) { opened.push_back(url.toString().toStdString()); });
    for (const char *address :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/", "http://", "",
          "not an address", "/etc/passwd", "smb://server/share"}) {
        desktop.OpenWebPage(address);
    }
    EXPECT_TRUE(opened.empty());
    desktop.OpenWebPage("http://portal.example/gameinfo/qorvu/index.php");
    desktop.OpenWebPage(" HTTPS://Example.com/a?b=c ");
    EXPECT_EQ(opened, (std::vector<std::string>{"http://portal.example/gameinfo/qorvu/index.php",
                                                "https://example.com/a?b=c"}));
}

TEST(QtDesktopTest, TheInstanceLockKeepsASecondInstanceOut) {
    QTemporaryDir runtime;
    ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.path().toStdString());
    QtDesktop desktop;
    ASSERT_TRUE(desktop.AcquireInstanceLock());
    EXPECT_TRUE(desktop.AcquireInstanceLock()) << "asking again keeps the lock";
    ASSERT_EQ(InstanceLockPath(), runtime.path().toStdString() + "/window-messages/tarnwick.lock");
    EXPECT_TRUE(std::filesystem::exists(InstanceLockPath()));

    QLockFile second(QString::fromStdString(InstanceLockPath()));
    EXPECT_FALSE(second.tryLock(0));
    QtDesktop secondInstance;
    EXPECT_FALSE(secondInstance.AcquireInstanceLock());
}

TEST(QtDesktopTest, TheStateFolderIsPrivateAndFollowsTheEnvironment) {
    QTemporaryDir home;
    ScopedEnvironment environment("XDG_STATE_HOME", home.path().toStdString() + "/state");
    QtDesktop desktop;
    std::string folder = desktop.StateFolder();
    EXPECT_EQ(folder, home.path().toStdString() + "/state/tarnwick");
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    ScopedEnvironment noState("XDG_STATE_HOME", "");
    ScopedEnvironment homeFolder("HOME", home.path().toStdString());
    EXPECT_EQ(desktop.StateFolder(), home.path().toStdString() + "/.local/state/tarnwick");
}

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
