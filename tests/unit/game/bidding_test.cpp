// Points bidding: the offered bids, the bid buttons, the reports with their
// bubbles and voices, the landlord message and the voice digits.
#include "game/bidding.h"

#include <cmath>

#include "game/clocks.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

using protocol::PointsBidding;

// Each test deals through StageFixture, feeds points-bidding messages with BidMessage(phase, seat
// mask, points), then checks the bid buttons, the clocks, the sounds played and the packets sent.
class BiddingTest : public StageFixture {
protected:
    // A bid counts as offered only when its button is both visible and enabled, so a shown but
    // disabled button reads as not offered.
    bool Offered(int index) {
        const platform::Element &button = Main("btnJiaofen", index);
        return button.Visible && button.Enabled;
    }
    // True only when all kBidButtons buttons are hidden and disabled; one button that is still
    // visible or enabled fails it.
    bool NoBidButton() {
        for (int i = 0; i < game::kBidButtons; ++i) {
            if (Main("btnJiaofen", i).Visible || Main("btnJiaofen", i).Enabled) {
                return false;
            }
        }
        return true;
    }
    // The spoken lines played, by their two digits, e.g. "01".
    std::vector<std::string> Voices() const {
        std::vector<std::string> lines;
        for (const std::string &file : Played()) {
            if (file[0] == 'v') {
                // Played files that start with 'v' are spoken lines; the two characters before the
                // last four (".wav") are kept, so "vab0201.wav" (size 11, substr from 5) gives
                // "01".
                lines.push_back(file.substr(file.size() - 6, 2));
            }
        }
        return lines;
    }
    // Counts each "sys080.wav" played; the bid rows expect one only for a pass reported from
    // another seat.
    int PassEffects() const {
        const std::vector<std::string> played = Played();
        return static_cast<int>(std::count(played.begin(), played.end(), "sys080.wav"));
    }
};

// Only bids strictly above the highest so far are offered, while the pass button always is; for
// example, a highest of 20 leaves only the 30 button.
TEST_F(BiddingTest, OnlyBidsAboveTheHighestAreOffered) {
    struct Row {
        std::uint8_t highest;
        std::array<bool, 3> offered;  // 10, 20, 30 points
    };
    for (const Row &row : {Row{0, {true, true, true}}, Row{10, {false, true, true}},
                           Row{20, {false, false, true}}, Row{30, {false, false, false}}}) {
        SCOPED_TRACE(row.highest);
        // Each row deals afresh and closes the test socket at its end before the next row deals
        // again.
        Dealt();
        // The scale is read after the deal because the clock's expected left edge is 800 table
        // units times this scale, rounded.
        const double scale = client->table.TableScale;
        Receive(BidMessage(PointsBidding::kStarts, 2));
        // Position 1 bids (or passes); the local player is next.
        Receive(BidMessage(PointsBidding::kReported, 2, row.highest));
        // The reported points become the base score, so a pass (0) reported first leaves it at 0.
        EXPECT_EQ(client->game.round.BaseScore, row.highest);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Offered(i), row.offered[static_cast<std::size_t>(i)]) << i;
            // Visible and Enabled move together on every button, so a bid that is not offered is
            // hidden as well as disabled.
            EXPECT_EQ(Main("btnJiaofen", i).Visible, Main("btnJiaofen", i).Enabled) << i;
        }
        EXPECT_TRUE(Offered(game::kPassBid));
        EXPECT_TRUE(client->game.round.AwaitingCall);
        // The local bid wait runs on the start clock and not on the turn clock, and it shows a
        // count of "20".
        EXPECT_TRUE(Armed(net::kStartClock));
        EXPECT_FALSE(Armed(net::kTurnClock));
        EXPECT_EQ(Main("Number").Caption, "20");
        EXPECT_EQ(Main("Time_Img").Left, std::lround(800 * scale));
        socket.Close();
    }
}

// The starting message offers every bid to the local first bidder even though the base score and
// the message's points are both already 30, and it leaves the base score at 30.
TEST_F(BiddingTest, TheFirstBidderIsOfferedEveryBid) {
    Dealt();
    client->game.round.BaseScore = 30;
    Receive(BidMessage(PointsBidding::kStarts, 1, 30));
    for (int i = 0; i < game::kBidButtons; ++i) {
        EXPECT_TRUE(Offered(i)) << i;
    }
    EXPECT_EQ(client->game.round.BaseScore, 30);
    EXPECT_TRUE(client->game.round.AwaitingCall);
    EXPECT_TRUE(Armed(net::kStartClock));

    // Another first bidder: a turn clock beside that seat, no buttons.
    socket.Close();
    // With mask 4 another seat bids first: no button shows and the turn clock runs with its image
    // at LaiZi's left edge.
    Dealt();
    Receive(BidMessage(PointsBidding::kStarts, 4));
    EXPECT_TRUE(NoBidButton());
    EXPECT_FALSE(client->game.round.AwaitingCall);
    EXPECT_TRUE(Armed(net::kTurnClock));
    EXPECT_EQ(Main("Time_Img").Left, Main("LaiZi").Left);
    EXPECT_EQ(Main("Number").Caption, "20");
}

// Rows map button index to points: 0, 1 and 2 send 10, 20 and 30, and index 3, the pass, sends 0.
TEST_F(BiddingTest, TheBidButtonsSendTheirPointsOnce) {
    struct Row {
        int index;
        std::uint8_t points;
    };
    for (const Row &row : {Row{0, 10}, Row{1, 20}, Row{2, 30}, Row{3, 0}}) {
        SCOPED_TRACE(row.index);
        Dealt();
        Receive(BidMessage(PointsBidding::kStarts, 1));
        // Three seconds of the clock run before the click; the buttons and clock go at once, but
        // the packet is only found after two more ticks.
        Second(3);
        Click("btnJiaofen", row.index);
        EXPECT_TRUE(NoBidButton());
        EXPECT_FALSE(client->game.round.AwaitingCall);
        EXPECT_FALSE(Main("Time_Img").Visible);
        EXPECT_FALSE(Main("Number").Visible);
        EXPECT_FALSE(Armed(net::kStartClock));
        Ticks(2);
        const std::vector<protocol::Packet> sent = SentPackets();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][protocol::kMsgTypeAt], protocol::kCallLandlord);
        EXPECT_EQ(sent[0][protocol::kSubCodeAt], 0);
        const protocol::PointsBid bid = protocol::PointsBid::Decode(sent[0]);
        // SeatMask 1 is the local seat's bit, as set by the kStarts message with mask 1.
        EXPECT_EQ(bid.SeatMask, 1);
        EXPECT_EQ(bid.Points, row.points);

        // A second round of clicks on every button and 25 more seconds send nothing, so one prompt
        // yields at most one bid and no clock answer follows it.
        for (int i = 0; i < game::kBidButtons; ++i) {
            Click("btnJiaofen", i);
        }
        Second(25);
        EXPECT_TRUE(SentPackets().empty());
        socket.Close();
    }
}

TEST_F(BiddingTest, ATimedOutBidLeavesNoLiveButtonAndTheNextGameWaitSaysReady) {
    struct Row {
        const char *name;
        protocol::Packet next;
    };
    // Three messages that can end the local bid wait after its clock has run out.
    const Row rows[] = {
        {"the server reports the local pass", BidMessage(PointsBidding::kReported, 1, 0)},
        {"the landlord is known", BidMessage(PointsBidding::kLandlordKnown, 2)},
        {"another seat's bid is reported", BidMessage(PointsBidding::kReported, 4, 10)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        Receive(BidMessage(PointsBidding::kStarts, 1));
        // The bid clock runs out: nothing is sent, the buttons wait.
        Second(22);
        EXPECT_FALSE(Main("Time_Img").Visible);
        EXPECT_FALSE(Armed(net::kStartClock));
        EXPECT_TRUE(Offered(0));
        EXPECT_EQ(Warnings(), 0);
        EXPECT_TRUE(SentPackets().empty());

        // Any of the three rows withdraws the buttons and clears AwaitingCall, so a late click on
        // button 0 sends nothing.
        Receive(row.next);
        EXPECT_TRUE(NoBidButton());
        EXPECT_FALSE(client->game.round.AwaitingCall);
        Click("btnJiaofen", 0);
        Ticks(2);
        EXPECT_TRUE(SentPackets().empty());

        // After the game (the score sheet stops the turn clock) the wait for
        // the next one says ready.
        game::StopClock(*client, game::Clock::Turn);
        // The next-game wait counts down from 15, so 17 seconds pass its end; exactly one
        // ReadyOrLeave with Ready set goes out even though the bid prompt timed out unanswered.
        game::StartCountdown(*client, 0, game::kNextGameSeconds, game::Clock::Start);
        Second(17);
        const std::vector<protocol::Packet> sent = SentPackets();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][protocol::kMsgTypeAt], protocol::kReadyOrLeave);
        EXPECT_TRUE(protocol::ReadyOrLeave::Decode(sent[0]).Ready);
        socket.Close();
    }
}

TEST_F(BiddingTest, ReportedBidsShowBubblesAndVoices) {
    struct Row {
        int viewPos;
        std::uint8_t points;
        int bubble;         // resource id, 0 = none
        const char *voice;  // spoken line, "" = none
        int passEffects;
    };
    // The seat mask comes from kMaskOf[viewPos]; seats 1 and 2 each have their own bubble for 10,
    // 20 and a pass, and a pass plays the pass effect with no voice.
    const Row rows[] = {
        {1, 10, 233, "01", 0},
        {1, 20, 234, "02", 0},
        {1, 0, 235, "", 1},
        {2, 10, 236, "01", 0},
        {2, 20, 237, "02", 0},
        {2, 0, 238, "", 1},
        // A bid of 30 makes its bidder the landlord at once, and says so.
        {1, 30, 225, "03", 0},
        {2, 30, 229, "03", 0},
        // The local player's own bid is heard but not shown; its pass is
        // neither.
        {0, 10, 0, "01", 0},
        {0, 20, 0, "02", 0},
        {0, 0, 0, "", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.viewPos) + " bids " + std::to_string(row.points));
        Dealt();
        Receive(BidMessage(PointsBidding::kReported, kMaskOf[static_cast<std::size_t>(row.viewPos)],
                           row.points));
        for (int v = 0; v < 3; ++v) {
            // Only the bidder's Speak picture shows, and never at view 0, whose own bid is voiced
            // without a bubble.
            EXPECT_EQ(Main("Speak", v).Visible, row.bubble != 0 && v == row.viewPos) << v;
        }
        if (row.bubble != 0) {
            EXPECT_EQ(Main("Speak", row.viewPos).Picture, row.bubble);
        }
        EXPECT_EQ(Voices(), std::string(row.voice).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{row.voice});
        EXPECT_EQ(PassEffects(), row.passEffects);
        // LastSpeaker becomes the bidder's view position in every row, the local pass included.
        EXPECT_EQ(client->game.round.LastSpeaker, row.viewPos);
        EXPECT_TRUE(Armed(net::kBubbleTimer));

        // The bubble goes at the bubble timer's first run, two seconds on.
        Second(2);
        // Two seconds on, the bubble timer hides the bubble it showed.
        EXPECT_FALSE(Main("Speak", row.viewPos).Visible);
        socket.Close();
    }
}

// Mask 2 is view 1 and mask 1 is the local view 0: the local report hides view 1's bubble and
// shows none of its own.
TEST_F(BiddingTest, TheNextSpeakerHidesTheLastOnesBubble) {
    Dealt();
    Receive(BidMessage(PointsBidding::kReported, 2, 10));
    EXPECT_TRUE(Main("Speak", 1).Visible);
    Receive(BidMessage(PointsBidding::kReported, 1, 20));
    EXPECT_FALSE(Main("Speak", 1).Visible);
    EXPECT_EQ(client->game.round.LastSpeaker, 0);
}

TEST_F(BiddingTest, TheVoiceDigitFollowsTheGender) {
    struct Row {
        std::uint8_t gender;
        char digit;
    };
    // Gender 0 gives voice digit '2' and gender 1 gives '3'.
    for (const Row &row : {Row{0, '2'}, Row{1, '3'}}) {
        SCOPED_TRACE(int{row.gender});
        Dealt();
        for (game::PlayerInfo &player : client->game.seats.Players) {
            player.Gender = row.gender;
            player.VoiceByte = 0;  // as in a game chosen by calling
            player.VoiceCode1 = "a";
            player.VoiceCode2 = "b";
        }
        // The first message speaks before it sets the digits.
        Receive(BidMessage(PointsBidding::kReported, 2, 10));
        // The file is "v" + VoiceCode1 + VoiceCode2 + the gender digit + the voice digit + the
        // line, e.g. "vab0201.wav" for gender 0 or "vab1301.wav" for gender 1.
        const std::string expected =
            std::string("vab") + static_cast<char>('0' + row.gender) + row.digit + "01.wav";
        EXPECT_EQ(Played(), std::vector<std::string>{expected});
        for (const game::PlayerInfo &player : client->game.seats.Players) {
            EXPECT_EQ(player.VoiceByte, row.digit - '0');
        }
        // Every message sets them, whatever it says.
        client->game.seats.Players[2].VoiceByte = 0;
        // Phase 5 is none of the named phases, yet player 2's VoiceByte is set again.
        Receive(BidMessage(5, 2, 0));
        EXPECT_EQ(client->game.seats.Players[2].VoiceByte, row.digit - '0');
        socket.Close();
    }
}

TEST_F(BiddingTest, TheLandlordMessageAnnouncesTheLandlordAndFreezesTheClock) {
    struct Row {
        int viewPos;
        int bubble;  // 0 = none
    };
    // View 0 as landlord gets no bubble or voice; views 1 and 2 each get their landlord bubble and
    // the "03" line.
    for (const Row &row : {Row{0, 0}, Row{1, 225}, Row{2, 229}}) {
        SCOPED_TRACE(row.viewPos);
        Dealt();
        Receive(BidMessage(PointsBidding::kStarts, 1));
        Click("btnJiaofen", 1);
        Ticks(2);
        // Sent() drains the local bid of 20 so that only later packets are checked; clearing the
        // sounds leaves only what the landlord message plays.
        Sent();
        Receive(BidMessage(PointsBidding::kReported, 1, 20));
        Second(3);
        sound.calls.clear();
        Receive(BidMessage(PointsBidding::kLandlordKnown,
                           kMaskOf[static_cast<std::size_t>(row.viewPos)]));
        const game::GameState &game = client->game;
        EXPECT_TRUE(game.round.CallAnswered);
        // The base score stays at the 20 bid, with multiplier 1, and both labels show those
        // values.
        EXPECT_EQ(game.round.BaseScore, 20);
        EXPECT_EQ(game.round.Multiplier, 1);
        EXPECT_EQ(Main("lblDifen").Caption, "20");
        EXPECT_EQ(Main("lblBeishu").Caption, "1");
        for (const char *name : {"lblDifen", "lblBeishu", "imgDifen", "imgBeishu", "imgDizhu"}) {
            EXPECT_TRUE(Main(name).Visible) << name;
        }
        EXPECT_TRUE(game.seats.Hands[static_cast<std::size_t>(row.viewPos)].IsLandlord);
        // The landlord's hand grows to 20, three more than the 17 dealt.
        EXPECT_EQ(game.seats.Hands[static_cast<std::size_t>(row.viewPos)].CardCount, 20);
        EXPECT_TRUE(Main("LaiZi").Visible);
        // Only views 1 and 2 are checked, since the local view never shows a bubble.
        for (int v = 1; v < 3; ++v) {
            EXPECT_EQ(Main("Speak", v).Visible, v == row.viewPos) << v;
        }
        if (row.bubble != 0) {
            EXPECT_EQ(Main("Speak", row.viewPos).Picture, row.bubble);
            EXPECT_EQ(Voices(), std::vector<std::string>{"03"});
            EXPECT_EQ(game.round.LastSpeaker, row.viewPos);
        } else {
            EXPECT_TRUE(Voices().empty());
        }

        // Both clocks stop; the last count stays in view, frozen.
        EXPECT_FALSE(Armed(net::kTurnClock));
        EXPECT_FALSE(Armed(net::kStartClock));
        EXPECT_TRUE(Main("Time_Img").Visible);
        const std::string count = Main("Number").Caption;
        Second(25);
        // The last count stays visible, and 25 seconds later it has not changed and nothing has
        // been sent, so no clock is left to answer.
        EXPECT_EQ(Main("Number").Caption, count);
        EXPECT_TRUE(SentPackets().empty());
        socket.Close();
    }
}

// With CallAnswered already set, a late report offers no button and starts no clock, but the count
// resets to 20 and shows green despite the hidden, red 3 left from before.
TEST_F(BiddingTest, ABidReportedAfterTheLandlordOffersNothing) {
    Dealt();
    client->game.round.CallAnswered = true;
    // A count left from an earlier clock, hidden.
    client->game.clocks.TurnSeconds = 3;
    Main("Number").Caption = "3";
    Main("Number").ForeColor = game::kClockRed;
    Main("Time_Img").Visible = false;
    Main("Number").Visible = false;
    Receive(BidMessage(PointsBidding::kReported, 2, 10));
    EXPECT_TRUE(NoBidButton());
    EXPECT_FALSE(client->game.round.AwaitingCall);
    EXPECT_FALSE(Armed(net::kTurnClock));
    EXPECT_FALSE(Armed(net::kStartClock));
    EXPECT_EQ(client->game.clocks.TurnSeconds, 20);
    EXPECT_TRUE(Main("Time_Img").Visible);
    EXPECT_TRUE(Main("Number").Visible);
    // What is shown is what the count holds.
    EXPECT_EQ(Main("Number").Caption, "20");
    EXPECT_EQ(Main("Number").ForeColor, game::kClockGreen);
}

TEST_F(BiddingTest, AnotherPhaseOnlyStopsTheClocksAndRaisesTheBaseScore) {
    struct Row {
        std::uint8_t phase;
        std::uint8_t points;
        std::int32_t before;
        std::int32_t after;
    };
    // Phases 3, 7 and 255 only stop the clocks and raise the base score to the points when they
    // are higher: 10 becomes 20 with 20 points, 20 stays 20 with 10, and a pass leaves 10.
    for (const Row &row : {Row{3, 20, 10, 20}, Row{7, 10, 20, 20}, Row{255, 0, 10, 10}}) {
        SCOPED_TRACE(int{row.phase});
        Dealt();
        Receive(BidMessage(PointsBidding::kStarts, 2));
        client->game.round.BaseScore = row.before;
        const auto before = Snapshot();
        sound.calls.clear();
        Receive(BidMessage(row.phase, 4, row.points));
        EXPECT_FALSE(Armed(net::kTurnClock));
        EXPECT_FALSE(Armed(net::kStartClock));
        EXPECT_EQ(client->game.round.BaseScore, row.after);
        // No element the snapshot covers changes and no sound is played.
        EXPECT_TRUE(Changed(before, Snapshot()).empty());
        EXPECT_TRUE(sound.calls.empty());
        Second(25);
        EXPECT_EQ(Main("Number").Caption, "20");
        EXPECT_TRUE(SentPackets().empty());
        socket.Close();
    }
}

}  // namespace
}  // namespace tw::testing
