// A person chats at a real table: the client in this process on the real Qt
// services and windows, seated by this process as the game hall at the real
// table server. A line typed into the chat line (partly through an input
// method) goes to the server and comes back as the speaker's own line in the
// history window and on the ticker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/table_windows.h"
#include "client/client.h"
#include "client/texts.h"
#include "net/startup.h"
#include "qt_test_support.h"
#include "server_run.h"
#include "table/forms.h"

namespace {

using namespace std::chrono_literals;
using tw::testing::ServerRun;

constexpr std::chrono::milliseconds kStartGuard = 30s;

struct ClientRun {
    explicit ClientRun(int port)
        : client(
              services.For(QString("chatter$$127.0.0.1$%1$Room$0$$0$$$").arg(port).toStdString())),
          windows(client, qApp->devicePixelRatio()) {}

    tw::app::QtServices services;
    tw::Client client;
    tw::app::TableWindows windows;
};

bool Holds(const tw::platform::Element &list, const std::string &line) {
    return std::find(list.Lines.begin(), list.Lines.end(), line) != list.Lines.end();
}

TEST(ChatRoundTripTest, ALineTypedInTheViewComesBackFromTheServer) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("XDG_STATE_HOME", runtime.path().toUtf8());

    ServerRun server(TABLE_SERVER_PATH, {"--port", "0", "--seed", "3", "--bot-delay", "20",
                                         "--database", ":memory:", "--verbose"});
    ASSERT_TRUE(tw::testing::RunUntil(
        [&] {
            server.Read();
            return server.Port() || server.Ended();
        },
        kStartGuard));
    ASSERT_TRUE(server.Port()) << server.Transcript();

    auto run = std::make_unique<ClientRun>(*server.Port());
    ASSERT_TRUE(run->services.windows.Listen(
        tw::table::kLobbyCaption, [](const tw::platform::WindowMessage &) { return 0u; }));
    run->services.desktop.AddCleanup([] {
        std::fprintf(stderr, "chat_round_trip_tests: the client ended the process\n");
        std::_Exit(3);
    });
    tw::net::MainForm_Form_Load(run->client);
    tw::Client &client = run->client;
    ASSERT_TRUE(tw::testing::RunUntil(
        [&] {
            server.Read();
            return client.net.LoggedIn || server.Ended();
        },
        kStartGuard))
        << server.Transcript();
    ASSERT_TRUE(client.net.LoggedIn) << server.Transcript();

    tw::platform::qt::FormView &table = run->windows.main;
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    QLineEdit *edit = table.TextBoxWidget(client.forms.MainForm("Chat"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QInputMethodEvent composing(QString::fromUtf8("nihao"), {});
    QApplication::sendEvent(edit, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("你好"));
    QApplication::sendEvent(edit, &commit);
    QTest::keyClicks(edit, " table <b>1</b>");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->text().isEmpty());

    const std::string line = std::string(tw::texts::kYouSay) + "你好 table <b>1</b>";
    const tw::platform::Element &history = client.forms.Talk("Text1");
    const auto onTicker = [&] {
        return Holds(client.forms.MainForm("Sysmsg", 0), line) ||
               Holds(client.forms.MainForm("Sysmsg", 1), line);
    };
    ASSERT_TRUE(tw::testing::RunUntil(
        [&] {
            server.Read();
            return (Holds(history, line) && onTicker()) || server.Ended();
        },
        kStartGuard))
        << server.Transcript();
    EXPECT_EQ(history.TopIndex, static_cast<int>(history.Lines.size()) - 1);
    // The speaker's own line does not blink the chat button.
    EXPECT_EQ(client.table.ChatBlinkCount, 0);

    run.reset();
}

}  // namespace
