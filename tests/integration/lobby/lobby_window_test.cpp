// The game hall's window driven in-process: its window procedure over real
// window messages, the requests it posts to a table window the test plays, and
// seating through a recorded process starter.
#include "lobby/lobby_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "lobby/command_line_builder.h"
#include "lobby/lobby_texts.h"
#include "lobby/message_names.h"
#include "net/command_line.h"
#include "platform/qt/local_window_messages.h"
#include "wait_for.h"

namespace tw::lobby {
namespace {

using platform::WindowMessage;
using platform::qt::LocalWindowMessages;
using test::WaitFor;

// Given to LobbyWindow as the client path; the tests expect it as the started program and in the
// status when starting fails.
const QString kClientPath = QStringLiteral("/opt/tarnwick/bin/tarnwick");

// One recorded call to the process starter.
struct Started {
    QString program;
    QStringList arguments;
};

class LobbyWindowTest : public ::testing::Test {
protected:
    // XDG_RUNTIME_DIR is set before the two LocalWindowMessages are made. The hall and the table
    // each get their own instance in the same directory.
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        hallMessages_ = std::make_unique<LocalWindowMessages>();
        tableMessages_ = std::make_unique<LocalWindowMessages>();
        window_ = std::make_unique<LobbyWindow>(
            *hallMessages_,
            [this](const QString &program, const QStringList &arguments) {
                started_.push_back({program, arguments});
                return nextPid_;
            },
            kClientPath, SeatFields{});
    }
    void TearDown() override {
        // The window holds a reference to hallMessages_, so it is destroyed first.
        window_.reset();
        tableMessages_.reset();
        hallMessages_.reset();
    }

    // A synchronous send blocks its caller until the answer, so the table's
    // side runs on a thread of its own while this one serves the window.
    std::optional<std::uint32_t> SendAsTable(const WindowMessage &message) {
        // The message is captured by value and the sender is made inside the task, so nothing on
        // this thread is shared with the other one.
        auto answer = std::async(std::launch::async, [message] {
            LocalWindowMessages sender;
            return sender.Send(kLobbyCaption, message);
        });
        // wait_for with zero time only checks readiness, so each poll returns at once and control
        // stays with WaitFor on this thread.
        EXPECT_TRUE(WaitFor(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        // The result is the answer the hall's window procedure gave, as the sender received it.
        return answer.get();
    }

    template <typename Widget>
    Widget *Find(const char *name) {
        // Widgets are looked up by objectName, so renaming one in the window breaks these tests.
        auto *widget = window_->findChild<Widget *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QTemporaryDir runtime_;
    std::unique_ptr<LocalWindowMessages> hallMessages_;
    std::unique_ptr<LocalWindowMessages> tableMessages_;
    std::vector<Started> started_;
    // 4242 is the pid a successful start reports; a later test looks for it in the status.
    std::optional<qint64> nextPid_ = 4242;
    std::unique_ptr<LobbyWindow> window_;
};

TEST_F(LobbyWindowTest, FollowsTheTablesRestoreAndMinimiseAndAnswersZero) {
    // The title is the caption by which the table and the other tests reach the hall.
    EXPECT_EQ(window_->windowTitle(), "Brelholt");
    ASSERT_TRUE(window_->StartListening());
    const WindowMessage restore{platform::kSysCommand, platform::kCommandRestore, 0};
    const WindowMessage minimise{platform::kSysCommand, platform::kCommandMinimise, 0};

    // The table restores the hall at its start-up, even one not shown yet.
    EXPECT_EQ(SendAsTable(restore), 0u);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->isMinimized());

    EXPECT_EQ(SendAsTable(minimise), 0u);
    EXPECT_TRUE(window_->isMinimized());

    EXPECT_EQ(SendAsTable(restore), 0u);
    EXPECT_FALSE(window_->isMinimized());
    EXPECT_TRUE(window_->isVisible());

    const QStringList lines = window_->LogLines();
    // Three handled commands give exactly three lines; answering them adds none.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QString::fromUtf8(texts::kRestoreLobby)));
    EXPECT_TRUE(lines[1].contains(QString::fromUtf8(texts::kMinimiseLobby)));
    EXPECT_TRUE(lines[2].contains(QString::fromUtf8(texts::kRestoreLobby)));
}

TEST_F(LobbyWindowTest, ListsEveryMessageTheTablePostsWithTheTime) {
    ASSERT_TRUE(window_->StartListening());
    window_->show();
    // 4711 is last and has no name of its own, so its line carries kUnknownMessage.
    const std::vector<std::uint32_t> numbers = {22, 771, 1127, 1024, 1125, 1126, 4711};
    for (std::uint32_t number : numbers) {
        // A post does not wait for an answer, so all seven are queued before the wait below.
        tableMessages_->Post(kLobbyCaption, {number, 0, 0});
    }
    ASSERT_TRUE(WaitFor(
        [&] { return window_->LogLines().size() == static_cast<qsizetype>(numbers.size()); }));

    // Each line starts with the time to the millisecond, followed by two spaces.
    const QRegularExpression timed(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  "));
    const QStringList lines = window_->LogLines();
    QSet<QString> names;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        SCOPED_TRACE(numbers[i]);
        const QString &line = lines[static_cast<qsizetype>(i)];
        EXPECT_TRUE(timed.match(line).hasMatch()) << line.toStdString();
        const QString described = DescribeReceived({numbers[i], 0, 0});
        EXPECT_TRUE(line.endsWith(QString::fromUtf8(texts::kReceivedFrom) + described))
            << line.toStdString();
        // section(' ', 1) drops the first space-separated word and keeps the rest.
        names.insert(described.section(QLatin1Char(' '), 1));
    }
    // Each of the table's messages has a name of its own.
    EXPECT_EQ(names.size(), static_cast<qsizetype>(numbers.size()));
    EXPECT_TRUE(lines.back().contains(QString::fromUtf8(texts::kUnknownMessage)));
    // Posts change nothing about the window.
    EXPECT_FALSE(window_->isMinimized());
    EXPECT_TRUE(started_.empty());
}

TEST_F(LobbyWindowTest, PostsTheFourRequestsToTheTableWindow) {
    std::vector<WindowMessage> received;
    // The test listens under the table's caption to capture what the buttons post.
    ASSERT_TRUE(tableMessages_->Listen(kTableCaption, [&](const WindowMessage &message) {
        received.push_back(message);
        return 0u;
    }));
    // The posts arrive in click order, which the loop below checks by index.
    for (const char *button : {"post22", "post771", "post1024", "post1125"}) {
        Find<QPushButton>(button)->click();
    }
    ASSERT_TRUE(WaitFor([&] { return received.size() == 4; }));
    const std::vector<std::uint32_t> expected = {22, 771, 1024, 1125};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(received[i].Number, expected[i]);
        EXPECT_EQ(received[i].WParam, 0u);
        EXPECT_EQ(received[i].LParam, 0u);
        // The hall is not listening in this test, so its log holds only the four posts, in the
        // same order.
        EXPECT_TRUE(window_->LogLines()[static_cast<qsizetype>(i)].endsWith(
            QString::fromUtf8(texts::kPostedTo) + DescribeRequest(expected[i])));
    }

    // Without a table window the request goes nowhere, and the list says so.
    tableMessages_->StopListening(kTableCaption);
    Find<QPushButton>("post22")->click();
    // The line holds kNoTable with the request's number filled in through arg().
    EXPECT_TRUE(window_->LogLines().back().endsWith(QString::fromUtf8(texts::kNoTable).arg(22)));
}

// After the table's boss key hid both windows, the hall's F1 and the user
// bringing the hall back from the taskbar ask the table to come back; the
// hall following the table's own commands asks nothing.
TEST_F(LobbyWindowTest, F1AndARestoreByTheUserAskTheTableBack) {
    std::vector<WindowMessage> received;
    ASSERT_TRUE(window_->StartListening());
    ASSERT_TRUE(tableMessages_->Listen(kTableCaption, [&](const WindowMessage &message) {
        received.push_back(message);
        return 0u;
    }));
    window_->show();
    const WindowMessage restore{platform::kSysCommand, platform::kCommandRestore, 0};
    const WindowMessage minimise{platform::kSysCommand, platform::kCommandMinimise, 0};
    // These leave the hall minimised by the table's own command. None of them asks anything of the
    // table, as the final count of two confirms.
    SendAsTable(minimise);
    SendAsTable(restore);
    SendAsTable(minimise);
    ASSERT_TRUE(window_->isMinimized());

    // The user brings the hall back from the taskbar.
    window_->showNormal();
    // The user's restore alone produces the first request.
    ASSERT_TRUE(WaitFor([&] { return received.size() == 1; }));
    // F1 in the hall.
    window_->showMinimized();
    // sendEvent delivers the key straight to the window, so it is handled at once without the
    // window needing focus.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &f1);
    EXPECT_FALSE(window_->isMinimized());
    ASSERT_TRUE(WaitFor([&] { return received.size() >= 2; }));
    for (const WindowMessage &message : received) {
        EXPECT_EQ(message.Number, platform::kSysCommand);
        EXPECT_EQ(message.WParam, platform::kCommandRestore);
    }
    // The taskbar restore and F1: two requests, none for the table's own
    // restore of the hall.
    EXPECT_EQ(received.size(), 2u);
    EXPECT_TRUE(window_->LogLines().back().endsWith(QString::fromUtf8(texts::kAskRestoreTable)));

    // Without a table, F1 only brings the hall up.
    tableMessages_->StopListening(kTableCaption);
    // The line count is noted so the check below can show that F1 without a table adds no line,
    // not even kNoTable.
    const qsizetype lines = window_->LogLines().size();
    window_->showMinimized();
    QCoreApplication::sendEvent(window_.get(), &f1);
    EXPECT_FALSE(window_->isMinimized());
    EXPECT_EQ(window_->LogLines().size(), lines);
}

TEST_F(LobbyWindowTest, SeatsTheTableWithTheWholeCommandLineAsOneArgument) {
    // The fields are set through the widgets, found by objectName, as a user would fill them in.
    Find<QLineEdit>("loginId")->setText("alice");
    Find<QLineEdit>("loginKey")->setText("s3cret");
    Find<QSpinBox>("serverPort")->setValue(40000);
    Find<QLineEdit>("locationText")->setText(QString::fromUtf8("二号桌 east wing"));
    Find<QPushButton>("seat")->click();

    // The starter is called inside the click, so the call is already recorded here.
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].program, kClientPath);
    ASSERT_EQ(started_[0].arguments.size(), 1);
    const QString line = started_[0].arguments[0];
    EXPECT_EQ(line, QString::fromUtf8("alice$s3cret$127.0.0.1$40000$二号桌 east wing$0$"
                                      "127.0.0.1$1080$$$"));
    // Parsed here without trimming, since the line has no spaces at either end.
    const auto read = net::ParseCommandLine(line.toStdString());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ServerPort, 40000);
    EXPECT_EQ(read->LocationText, "二号桌 east wing");

    // The status shows the pid the starter returned.
    EXPECT_TRUE(window_->Status().contains(QStringLiteral("4242")));
    // The key is a credential: it is passed on, never shown.
    EXPECT_FALSE(window_->LogLines().join('\n').contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(window_->Status().contains(QStringLiteral("s3cret")));
}

TEST_F(LobbyWindowTest, RefusesToSeatWhileAFieldHoldsADollar) {
    auto *location = Find<QLineEdit>("locationText");
    location->setText(QString::fromUtf8("桌$1"));
    // Seat() refuses and starts nothing; the status names the field and the '$'.
    EXPECT_FALSE(window_->Seat());
    EXPECT_TRUE(started_.empty());
    EXPECT_TRUE(window_->Status().contains(FieldLabel(SeatField::LocationText)));
    EXPECT_TRUE(window_->Status().contains(QLatin1Char('$')));

    // With the '$' removed and nothing else changed, seating succeeds, so the refusal left nothing
    // behind.
    location->setText(QString::fromUtf8("桌 1"));
    EXPECT_TRUE(window_->Seat());
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].arguments.size(), 1);
}

TEST_F(LobbyWindowTest, SaysSoWhenTheTableCannotBeStarted) {
    // An empty result from the starter means the start failed. The starter is still called once,
    // and the status names the program that could not be started.
    nextPid_.reset();
    EXPECT_FALSE(window_->Seat());
    EXPECT_EQ(started_.size(), 1u);
    EXPECT_TRUE(window_->Status().contains(kClientPath));
}

TEST_F(LobbyWindowTest, OnlyOneGameHallHoldsTheCaption) {
    ASSERT_TRUE(window_->StartListening());
    LocalWindowMessages otherMessages;
    // A second window with its own LocalWindowMessages, in the same runtime directory, asks for
    // the same caption.
    LobbyWindow other(
        otherMessages, [](const QString &, const QStringList &) { return std::optional<qint64>(); },
        kClientPath, SeatFields{});
    EXPECT_FALSE(other.StartListening());

    // The first hall still answers.
    EXPECT_EQ(SendAsTable({1125, 0, 0}), 0u);
    EXPECT_EQ(window_->LogLines().size(), 1);
    EXPECT_TRUE(other.LogLines().isEmpty());
}

}  // namespace
}  // namespace tw::lobby
