// The replay window over a game logged by a client on fakes: its bar and
// its move list walk the game, it draws nothing of the live table's
// controls, the opponents' open hands show every card's corner, and the
// table fills the window at any size.
#include "app/replay_window.h"

#include <stdlib.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QRect>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <string_view>

#include "game/landlord.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"
#include "net/protocol/seat_messages.h"
#include "platform/virtual_clock.h"
#include "qt_test_support.h"
#include "records/game_log.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

using protocol::WireCard;

constexpr int kSingle = 1;
constexpr int kSoftBomb = 10;

std::vector<WireCard> Cards(std::initializer_list<int> ids) {
    std::vector<WireCard> cards;
    for (const int id : ids) {
        cards.push_back(Card(id));
    }
    return cards;
}

// The controls of the live table, which do nothing in a replay.
constexpr std::string_view kLiveControls[] = {
    "AnNiu",     "Chat",        "Lbchat",     "AutoPlayButton",
    "Operation", "CDjiaodizhu", "btnJiaofen", "CDOpration",
};

class ReplayWindowTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        char pattern[] = "/tmp/tw-replay-window-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        state_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(state_); }

    // A game to its sheet: seat mask 2 (table position 1) becomes the
    // landlord with the bottom cards, twenty cards; seat mask 4 plays a
    // bomb with a wild card, which doubles the stakes.
    records::Replay &PlayAndReplay() {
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
        Receive(Deal(4));
        Receive(CallMessage(1, protocol::CallStage::kAsk));
        Ticks(7);
        game::CDjiaodizhu_Click(*client, game::kPassCall);
        Receive(CallMessage(2, protocol::CallStage::kAsk, 1, protocol::CallStage::kPassed));
        Receive(CalledMessage(2, 100));
        Receive(BottomMessage(2));
        liveShowedControls_ = Main("AnNiu", 0).Visible && Main("Chat").Visible;
        Receive(Report(2, 2, {}, 0, true));
        Receive(Report(2, 4, Cards({1}), kSingle));
        Receive(
            Report(4, 1, {ReadAs(Card(26, true), 10), Card(29), Card(30), Card(31)}, kSoftBomb));
        Receive(Report(1, 2));
        Receive(Report(2, 4));
        protocol::ScoreSheet sheet;
        sheet.RevealedSeatMasks = {2, 4};
        sheet.RevealedCards[0] =
            Cards({3, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21, 22, 23, 34, 49, 5, 33});
        sheet.RevealedCards[1] = Cards({35, 37, 38, 39, 41, 42, 43, 45, 46, 47, 48, 50, 51});
        for (std::size_t i = 0; i < 3; ++i) {
            sheet.Rows[i].SeatMask = kMaskOf[i];
            sheet.Rows[i].Total = i == 1 ? 400 : -200;
            sheet.Rows[i].Final = i == 1 ? 388 : -200;
        }
        Receive(sheet.Encode());

        const std::vector<std::string> logs =
            records::ListGameLogs(logFiles, client->records.Log.Folder);
        EXPECT_EQ(logs.size(), 1u);
        std::optional<records::GameLog> log = records::ReadGameLog(logFiles, logs.at(0));
        EXPECT_TRUE(log.has_value());
        records::ReplayOptions options;
        options.Screen = {800, 600};
        options.ConfigFolder = state_ + "/config";
        replay_ = std::make_unique<records::Replay>(std::move(*log), std::move(options));
        return *replay_;
    }

    // The label that says which step is shown.
    static QString Position(const QWidget &window) {
        for (const QLabel *label : window.findChildren<QLabel *>()) {
            if (label->text().startsWith(QString::fromUtf8("第 "))) {
                return label->text();
            }
        }
        return {};
    }
    static QAbstractButton *Button(const QWidget &window, const char *text) {
        for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
            if (button->text() == QString::fromUtf8(text)) {
                return button;
            }
        }
        ADD_FAILURE() << "no button " << text;
        return nullptr;
    }
    static void Click(const QWidget &window, const char *text) {
        if (QAbstractButton *button = Button(window, text)) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // The cards of the opponents' open hands: above their plays.
    std::vector<const platform::Element *> OpenCards() const {
        std::vector<const platform::Element *> cards;
        const int playsTop = replay_->Table().game.seats.Hands[1].PlayAnchor1.Y;
        for (const platform::Element &e : replay_->Display().MainForm.Elements()) {
            if (e.Visible && (e.Name == "cardImage1" || e.Name == "cardImage2") &&
                e.Top < playsTop) {
                cards.push_back(&e);
            }
        }
        return cards;
    }

    platform::VirtualClock playClock_;
    std::unique_ptr<records::Replay> replay_;
    bool liveShowedControls_ = false;
    std::string state_;
};

TEST_F(ReplayWindowTest, TheBarAndTheMoveListWalkTheGame) {
    records::Replay &replay = PlayAndReplay();
    const int steps = static_cast<int>(replay.Steps().size());
    app::ReplayWindow window(replay, playClock_, 1.0);
    window.resize(1024, 768);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto says = [](int step, int of) {
        return QString::fromUtf8("第 %1 步 / 共 %2 步").arg(step).arg(of);
    };
    EXPECT_TRUE(Position(window).startsWith(says(1, steps)));

    // Seat, what it played (a wild card by its reading) or passed, the
    // multiplier after it; the landlord's opening lead is no move.
    auto *list = window.findChild<QTableWidget *>();
    ASSERT_NE(list, nullptr);
    const std::vector<std::array<const char *, 3>> rows = {
        {"player2", "3", "×1"},
        {"player4", "10(癞) 10 10 10", "×2"},
        {"player1", "过", "×2"},
        {"player2", "过", "×2"},
    };
    ASSERT_EQ(list->rowCount(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(list->item(static_cast<int>(i), column)->text(),
                      QString::fromUtf8(rows[i][static_cast<std::size_t>(column)]));
        }
    }
    // A click on a row shows the table right after that move.
    for (const int row : {1, 3, 0}) {
        SCOPED_TRACE(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row, 1)).center());
        EXPECT_EQ(replay.CurrentStep(), replay.Moves()[static_cast<std::size_t>(row)].Step);
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_EQ(replay.Table().game.round.Multiplier,
                  replay.Moves()[static_cast<std::size_t>(row)].Multiplier);
    }

    Click(window, "结尾");
    EXPECT_EQ(replay.CurrentStep(), steps);
    EXPECT_TRUE(Position(window).startsWith(says(steps, steps)));
    Click(window, "开头");
    EXPECT_EQ(replay.CurrentStep(), 1);
    Click(window, "下一步");
    EXPECT_EQ(replay.CurrentStep(), 2);
    Click(window, "上一步");
    EXPECT_EQ(replay.CurrentStep(), 1);
    QTest::keyClick(&window, Qt::Key_End);
    EXPECT_EQ(replay.CurrentStep(), steps);
    QTest::keyClick(&window, Qt::Key_Home);
    EXPECT_EQ(replay.CurrentStep(), 1);

    // Played at a speed, the log's time runs that many times the clock's.
    const std::uint32_t start = replay.Steps()[0].Milliseconds;
    for (const auto &[speed, factor] :
         {std::pair{"1x", 1.0}, std::pair{"4x", 4.0}, std::pair{"0.5x", 0.5}}) {
        SCOPED_TRACE(speed);
        Click(window, "开头");
        Click(window, speed);
        Click(window, "播放");
        playClock_.Advance(platform::Milliseconds{200});
        EXPECT_EQ(replay.CurrentStep(),
                  replay.StepAt(start + static_cast<std::uint32_t>(200 * factor)));
        Click(window, "暂停");
    }
    EXPECT_LT(replay.StepAt(start + 100), replay.StepAt(start + 800));
    // A play stops at the last step.
    Click(window, "1x");
    Click(window, "播放");
    playClock_.Advance(platform::Milliseconds{replay.Duration()});
    EXPECT_EQ(replay.CurrentStep(), steps);
    EXPECT_NE(Button(window, "播放"), nullptr);

    // The table drawn, not an empty or black canvas, and drawn anew only
    // when the step moves: the bar brought up to date with the step where
    // it is, as the play clock does between two steps, paints no table.
    QWidget *canvas = window.childAt(10, 10);
    ASSERT_NE(canvas, nullptr);
    Click(window, "开头");
    const QImage first = canvas->grab().toImage();
    Click(window, "结尾");
    EXPECT_NE(canvas->grab().toImage(), first);
    Click(window, "开头");
    EXPECT_EQ(canvas->grab().toImage(), first);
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

TEST_F(ReplayWindowTest, OnlyTheGameIsDrawnAndEveryOpenCardReads) {
    records::Replay &replay = PlayAndReplay();
    ASSERT_TRUE(liveShowedControls_);
    const int steps = static_cast<int>(replay.Steps().size());
    const platform::Form &table = replay.Display().MainForm;
    const platform::Form &sheet = replay.Display().Score;
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        replay.GoTo(step);
        for (const platform::Element &e : table.Elements()) {
            const bool live = std::find(std::begin(kLiveControls), std::end(kLiveControls),
                                        e.Name) != std::end(kLiveControls);
            EXPECT_FALSE(live && e.Visible) << e.Name << "(" << e.Index << ")";
        }
        EXPECT_FALSE(sheet("Image1").Visible);
        // Each open card's top left corner, where its rank and suit stand,
        // lies under nothing but its own wild card's frame.
        const int localWidth = table("cardImage0", 0).Width;
        for (const platform::Element *card : OpenCards()) {
            EXPECT_LT(card->Width, localWidth);
            const QRect corner(card->Left, card->Top, card->Width * 22 / 100,
                               card->Height * 32 / 100);
            for (const platform::Element &e : table.Elements()) {
                if (!e.Visible || e.ZOrder <= card->ZOrder || &e == card ||
                    (e.Name == "OpenWildFrame" && e.Left == card->Left && e.Top == card->Top)) {
                    continue;
                }
                EXPECT_FALSE(QRect(e.Left, e.Top, e.Width, e.Height).intersects(corner))
                    << e.Name << "(" << e.Index << ") over " << card->Name << "(" << card->Index
                    << ")";
            }
        }
    }

    // Before the first move: the landlord's twenty cards and the other
    // seat's seventeen, its wild card framed as the table frames one.
    replay.GoTo(replay.Moves()[0].Step - 1);
    std::size_t left = 0;
    std::size_t right = 0;
    const platform::Element *wild = nullptr;
    for (const platform::Element *card : OpenCards()) {
        (card->Name == "cardImage1" ? left : right) += 1;
    }
    for (const platform::Element &e : table.Elements()) {
        if (e.Name == "OpenWildFrame" && e.Visible) {
            EXPECT_EQ(wild, nullptr);
            wild = &e;
        }
    }
    EXPECT_EQ(left, 20u);
    EXPECT_EQ(right, 17u);
    ASSERT_NE(wild, nullptr);
    const std::vector<const platform::Element *> cards = OpenCards();
    EXPECT_TRUE(std::any_of(cards.begin(), cards.end(), [wild](const platform::Element *card) {
        return card->Name == "cardImage2" && card->Left == wild->Left && card->Top == wild->Top &&
               card->Width == wild->Width && card->Height == wild->Height;
    }));
}

TEST_F(ReplayWindowTest, TheTableFillsTheWindowAtAnySize) {
    records::Replay &replay = PlayAndReplay();
    app::ReplayWindow window(replay, playClock_, 1.0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080), QSize(700, 700)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        QCoreApplication::processEvents();
        QWidget *canvas = window.childAt(4, 4);
        ASSERT_NE(canvas, nullptr);
        EXPECT_GT(canvas->width() * canvas->height(), size.width() * size.height() / 2);
        // Felt and bars run to every edge: nothing of the black beneath.
        const QImage shot = canvas->grab().toImage();
        int black = 0;
        for (int x = 0; x < shot.width(); x += 3) {
            for (const int y : {0, shot.height() - 1}) {
                black += shot.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
            }
        }
        for (int y = 0; y < shot.height(); y += 3) {
            for (const int x : {0, shot.width() - 1}) {
                black += shot.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
            }
        }
        EXPECT_EQ(black, 0);
    }
}

}  // namespace
}  // namespace tw::testing
