// The countdown of a prompt, its warning, the answer the clock gives in the
// player's place, and the wait for the next game.
#include "game/clocks.h"

#include <cmath>

#include "game/landlord.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

using ClockTest = StageFixture;

// Mask 1 with kAsk asks the local seat; the count starts at 10 and the clock sits at (800, 550)
// table units times the scale.
TEST_F(ClockTest, ACallPromptCountsDownAndPassesOnceAboutElevenSecondsLater) {
    Dealt();
    Receive(CallMessage(1, protocol::CallStage::kAsk));
    const double scale = client->table.TableScale;
    EXPECT_EQ(Main("Time_Img").Left, std::lround(800 * scale));
    EXPECT_EQ(Main("Time_Img").Top, std::lround(550 * scale));
    EXPECT_TRUE(Main("Time_Img").Visible);
    EXPECT_TRUE(Main("Number").Visible);
    EXPECT_EQ(Main("Number").Caption, "10");
    EXPECT_EQ(Main("Number").ForeColor, game::kClockGreen);

    // One second a step; red and a warning from 5 on, the 0 included.
    for (int left = 9; left >= 0; --left) {
        SCOPED_TRACE(left);
        Second();
        EXPECT_EQ(Main("Number").Caption, std::to_string(left));
        EXPECT_EQ(Main("Number").ForeColor, left >= 6 ? game::kClockGreen : game::kClockRed);
        EXPECT_EQ(Warnings(), left >= 6 ? 0 : 6 - left);
        EXPECT_TRUE(SentPackets().empty());
    }

    // The pass goes out a second after the 0, not before.
    Ticks(10);
    EXPECT_TRUE(SentPackets().empty());
    Second();
    const std::vector<protocol::Packet> sent = SentPackets();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][protocol::kMsgTypeAt], protocol::kCallLandlord);
    const protocol::CallAnswer answer = protocol::CallAnswer::Decode(sent[0]);
    EXPECT_EQ(answer.SeatMask, 1);
    EXPECT_FALSE(answer.Called);
    EXPECT_FALSE(Main("CDjiaodizhu", 0).Visible);
    EXPECT_FALSE(Main("CDjiaodizhu", 1).Visible);
    EXPECT_FALSE(Main("Time_Img").Visible);
    EXPECT_FALSE(Main("Number").Visible);
    EXPECT_FALSE(client->game.round.AwaitingCall);
    EXPECT_FALSE(Armed(net::kTurnClock));

    // Thirty more seconds send nothing and add no warning, so the total stays at 6.
    Second(30);
    EXPECT_TRUE(SentPackets().empty());
    EXPECT_EQ(Warnings(), 6);
}

TEST_F(ClockTest, OnlyAVisibleCountdownWarnsAndOnlyWithSound) {
    struct Row {
        const char *name;
        bool hiddenBySeating;
        bool soundAvailable;
        int warnings;
    };
    // Another seat's countdown warns six times over these 14 seconds, but not once when a table
    // reset hides it after 2 seconds, nor when function sounds are off.
    for (const Row &row :
         {Row{"visible", false, true, 6}, Row{"hidden by a seat reset", true, true, 0},
          Row{"no sound", false, false, 0}}) {
        SCOPED_TRACE(row.name);
        Dealt();
        client->sound.FunctionSoundsOn = row.soundAvailable;
        Receive(CallMessage(2, protocol::CallStage::kAsk));  // position 1 is asked
        Second(2);
        if (row.hiddenBySeating) {
            game::ResetTable(*client);
        }
        Second(12);
        EXPECT_EQ(Warnings(), row.warnings);
        // Another seat's clock answers nothing for the local player.
        EXPECT_TRUE(SentPackets().empty());
        socket.Close();
    }
}

// While logged out, the count stays at "10" over 15 seconds, with no warning and nothing sent; one
// second after logging back in it reads "9".
TEST_F(ClockTest, CountdownsStandStillAndButtonsAnswerNothingWhileLoggedOut) {
    Dealt();
    Receive(CallMessage(1, protocol::CallStage::kAsk));
    client->net.LoggedIn = false;
    Second(15);
    EXPECT_EQ(Main("Number").Caption, "10");
    EXPECT_EQ(Warnings(), 0);
    EXPECT_TRUE(SentPackets().empty());

    // A press only hides the illegal-play notice.
    client->forms.ChuPai.Visible = true;
    // A press on the call button only hides ChuPai; the prompt stays up and unanswered.
    Click("CDjiaodizhu", game::kCallButton);
    Ticks(2);
    EXPECT_FALSE(client->forms.ChuPai.Visible);
    EXPECT_TRUE(Main("CDjiaodizhu", 0).Visible);
    EXPECT_TRUE(Main("CDjiaodizhu", 1).Visible);
    EXPECT_TRUE(client->game.round.AwaitingCall);
    EXPECT_FALSE(client->game.round.CallAnswered);
    EXPECT_TRUE(SentPackets().empty());

    client->net.LoggedIn = true;
    Second();
    EXPECT_EQ(Main("Number").Caption, "9");
}

TEST_F(ClockTest, TheNextGameWaitLocksContinueAndSaysReadyOnce) {
    struct Row {
        const char *name;
        bool tableResetBefore;
        bool seatResetMidway;
    };
    for (const Row &row : {Row{"after the score sheet", false, false},
                           Row{"the table was cleared already", true, false},
                           Row{"a seat reset hides the clock midway", false, true}}) {
        SCOPED_TRACE(row.name);
        Dealt();
        game::GameState &game = client->game;
        // As the score sheet leaves it: the continue button free.
        game.ButtonLocked[game::kContinueButton] = false;
        game.TableReset = row.tableResetBefore;
        game.round.AwaitingCall = false;
        game::StartCountdown(*client, 0, game::kNextGameSeconds, game::Clock::Start);
        EXPECT_EQ(Main("Number").Caption, "15");

        for (int left = 14; left >= 0; --left) {
            Second();
            EXPECT_EQ(Main("Number").Caption, std::to_string(left));
            // Only the third row resets seats, at left 10; KeepNextGameWaitInView shows the clock
            // again, but not after HideCountdown while AwaitingCall is true.
            if (row.seatResetMidway && left == 10) {
                game::ResetTable(*client);
                EXPECT_FALSE(Main("Time_Img").Visible);
                // A seating change keeps the wait in view at once.
                game::KeepNextGameWaitInView(*client);
                EXPECT_TRUE(Main("Time_Img").Visible);
                EXPECT_TRUE(Main("Number").Visible);
                // Not a wait for the local bid, nor a clock that stopped.
                game.round.AwaitingCall = true;
                game::HideCountdown(*client);
                game::KeepNextGameWaitInView(*client);
                EXPECT_FALSE(Main("Time_Img").Visible);
                game.round.AwaitingCall = false;
                game::HideCountdown(*client);
            } else {
                // Shown again at the next second after a seat reset.
                EXPECT_TRUE(Main("Time_Img").Visible) << left;
                EXPECT_TRUE(Main("Number").Visible) << left;
            }
        }
        EXPECT_EQ(Warnings(), 0);
        EXPECT_TRUE(SentPackets().empty());

        // One second after the 0, plus ticks to write it, one ReadyOrLeave with Ready and SeatMask
        // 1 goes out; the continue button locks and takes tool picture 6.
        Second();
        Ticks(2);
        const std::vector<protocol::Packet> sent = SentPackets();
        ASSERT_EQ(sent.size(), 1u);
        const protocol::ReadyOrLeave ready = protocol::ReadyOrLeave::Decode(sent[0]);
        EXPECT_EQ(ready.SeatMask, 1);
        EXPECT_TRUE(ready.Ready);
        EXPECT_TRUE(game.ButtonLocked[game::kContinueButton]);
        EXPECT_EQ(Main("AnNiu", game::kContinueButton).Picture,
                  client->table.Pictures.ToolButtonIds[6]);
        EXPECT_TRUE(game.TableReset);
        // The table is cleared only once.
        EXPECT_EQ(game.seats.Hands[0].CardCount, row.tableResetBefore ? 17 : 0);
        EXPECT_FALSE(Main("Time_Img").Visible);
        EXPECT_FALSE(Main("Number").Visible);
        EXPECT_FALSE(Armed(net::kStartClock));

        // Twenty more seconds send nothing, so ready is said only once.
        Second(20);
        EXPECT_TRUE(SentPackets().empty());
        socket.Close();
    }
}

}  // namespace
}  // namespace tw::testing
