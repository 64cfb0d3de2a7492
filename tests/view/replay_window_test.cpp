// The replay window over a game logged by a client on fakes: it paints the
// logged table and its control bar walks the steps.
#include "app/replay_window.h"

#include <stdlib.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <set>

#include "net/protocol/seat_messages.h"
#include "qt_test_support.h"
#include "records/game_log.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

class ReplayWindowTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        char pattern[] = "/tmp/tw-replay-window-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        state_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(state_); }

    // The label that says which step is shown.
    static QString Position(const QWidget &window) {
        for (const QLabel *label : window.findChildren<QLabel *>()) {
            if (label->text().startsWith(QString::fromUtf8("第 "))) {
                return label->text();
            }
        }
        return {};
    }
    static QPushButton *Button(const QWidget &window, const char *text) {
        for (QPushButton *button : window.findChildren<QPushButton *>()) {
            if (button->text() == QString::fromUtf8(text)) {
                return button;
            }
        }
        return nullptr;
    }
    // Colours in the table's part of a screenshot of the window.
    static std::size_t Colours(const QImage &shot) {
        std::set<QRgb> colours;
        for (int y = 0; y < 768; y += 4) {
            for (int x = 0; x < 1024; x += 4) {
                colours.insert(shot.pixel(x, y));
            }
        }
        return colours.size();
    }

    std::string state_;
};

TEST_F(ReplayWindowTest, PaintsTheLoggedTableAndWalksItsSteps) {
    StartAndLogIn();
    client->records.Log.Folder = records::GameLogFolder(state_);
    const platform::GbkCodec serverGbk;
    for (const std::uint8_t mask : {1, 2, 4}) {
        protocol::SeatTaken seat;
        seat.OwnSeatMask = 1;
        seat.SeatMask = mask;
        seat.LoginId = "player" + std::to_string(mask);
        seat.Profile.Nickname = seat.LoginId;
        Receive(seat.Encode(serverGbk));
    }
    Receive(Deal(2));
    Receive(CallMessage(1, protocol::CallStage::kAsk));
    const std::vector<std::string> logs =
        records::ListGameLogs(logFiles, client->records.Log.Folder);
    ASSERT_EQ(logs.size(), 1u);
    std::optional<records::GameLog> log = records::ReadGameLog(logFiles, logs.front());
    ASSERT_TRUE(log.has_value());

    records::ReplayOptions options;
    options.Screen = {1024, 768};
    options.ConfigFolder = state_ + "/config";
    records::Replay replay(std::move(*log), std::move(options));
    const int steps = static_cast<int>(replay.Steps().size());
    ASSERT_GE(steps, 2);
    app::ReplayWindow window(replay, 1.0, 1.0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto says = [](int step, int of) {
        return QString::fromUtf8("第 %1 步 / 共 %2 步").arg(step).arg(of);
    };
    EXPECT_EQ(Position(window), says(1, steps));
    // The dealt table, not an empty or black window: the felt, the cards,
    // the bars and their words.
    const QImage first = window.grab().toImage();
    EXPECT_GT(Colours(first), 200u);

    QPushButton *last = Button(window, "结尾");
    ASSERT_NE(last, nullptr);
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(Position(window), says(steps, steps));
    EXPECT_EQ(replay.CurrentStep(), steps);
    EXPECT_NE(window.grab().toImage(), first);

    QPushButton *start = Button(window, "开头");
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(Position(window), says(1, steps));
    EXPECT_EQ(window.grab().toImage(), first);

    // The bar brought up to date with the step where it is, as the play
    // clock does between two steps, paints no table; the next step does.
    QWidget *canvas = window.childAt(10, 10);
    ASSERT_NE(canvas, nullptr);
    PaintCounter counter(*canvas);
    QCoreApplication::processEvents();
    counter.paints = 0;
    window.ShowStep(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    window.ShowStep(2);
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}

}  // namespace
}  // namespace tw::testing
