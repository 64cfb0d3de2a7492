// Auto-play on a dealt table: each prompt of the local seat answered about a
// second after it opens, as the player's buttons would answer it; a press on
// the table gives the seat back before the answer leaves.
#include "cards/auto_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/texts.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/kick_messages.h"
#include "turn_fixture.h"

namespace tw::testing {
namespace {

using protocol::CallStage;
using protocol::PointsBidding;

// Reuses TurnFixture's client, table and clock, so each helper acts on the client's current state.
class AutoPlayTest : public TurnFixture {
protected:
    // Clicks the button on the main form (-1 as the second argument of Click).
    void PressButton() { Click("AutoPlayButton", -1); }
    bool On() const { return client->cards.autoPlay.On; }
    // The answers to prompts sent since the last call (the keep-alive left
    // out), after the ticks that write them.
    std::vector<protocol::Packet> Answers() {
        // Runs a few ticks first, so answers written on a tick are counted before the packets are
        // read.
        Ticks(3);
        std::vector<protocol::Packet> answers;
        for (const protocol::Packet &packet : SentPackets()) {
            // The keep-alive is skipped, so "empty" means no answer was sent.
            if (packet[protocol::kMsgTypeAt] != protocol::kKeepAlive) {
                answers.push_back(packet);
            }
        }
        return answers;
    }
    std::vector<protocol::PlayRequest> Plays() {
        std::vector<protocol::PlayRequest> plays;
        for (const protocol::Packet &packet : Answers()) {
            // Any answer that is not a play fails the test here but is still decoded, so the count
            // checks below keep working.
            EXPECT_EQ(packet[protocol::kMsgTypeAt], protocol::kPlay);
            plays.push_back(protocol::PlayRequest::Decode(packet));
        }
        return plays;
    }
    // Dealt, with this hand in cardImage0(0..) from the left, all lowered.
    void HandOf(const std::vector<rules::CardCode> &cards) {
        // An empty Hand call deals the seat with no cards; the given cards then fill slots 0, 1, …
        // in order.
        Hand({});
        game::HandRecord &hand = client->game.seats.Hands[0];
        for (rules::CardCode code : cards) {
            // CardCount grows with each card, so every card takes the next slot and its position
            // matches its slot index.
            const int slot = hand.CardCount++;
            hand.Cards[static_cast<std::size_t>(slot)] = {code, static_cast<std::int16_t>(slot)};
            // Setting each card image to HandTop places it lowered, i.e. not raised for a play,
            // before the hand is laid out.
            Main("cardImage0", slot).Top = client->game.HandTop;
            Main("cardImage0", slot).Visible = true;
        }
        cards::LayOutHand(*client);
    }
};

// Each prompt kind must get its refusing answer: no call, a bid of 0, or a declined kick.
TEST_F(AutoPlayTest, EachPromptIsAnsweredAfterASecondWithNoCallNoBidNoKick) {
    enum class Kind { Call, Bid, Kick };
    struct Row {
        const char *name;
        protocol::Packet prompt;
        Kind kind;
    };
    const Row rows[] = {
        {"call prompt", CallMessage(1, CallStage::kAsk), Kind::Call},
        {"bid prompt", BidMessage(PointsBidding::kStarts, 1), Kind::Bid},
        {"kick offer", KickMessage(1, 1), Kind::Kick},
    };
    // Each row deals again and turns auto-play on, so the rows do not depend on one another.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        PressButton();
        Receive(row.prompt);
        // With the 3 ticks inside Answers, nothing may be sent within 16 ticks of the prompt.
        Ticks(13);
        EXPECT_TRUE(Answers().empty()) << "answered before a second had passed";
        // The answer must be sent by tick 27 after the prompt.
        Ticks(8);
        const std::vector<protocol::Packet> sent = Answers();
        ASSERT_EQ(sent.size(), 1u);
        // Calls and bids share one message type; only a kick answer has its own.
        EXPECT_EQ(sent[0][protocol::kMsgTypeAt],
                  row.kind == Kind::Kick ? protocol::kKick : protocol::kCallLandlord);
        if (row.kind == Kind::Call) {
            const protocol::CallAnswer answer = protocol::CallAnswer::Decode(sent[0]);
            // SeatMask 1 marks the local seat in every answer.
            EXPECT_EQ(answer.SeatMask, 1);
            EXPECT_FALSE(answer.Called);
        } else if (row.kind == Kind::Bid) {
            const protocol::PointsBid bid = protocol::PointsBid::Decode(sent[0]);
            EXPECT_EQ(bid.SeatMask, 1);
            EXPECT_EQ(bid.Points, 0);
        } else {
            const protocol::KickAnswer answer = protocol::KickAnswer::Decode(sent[0]);
            EXPECT_EQ(answer.SeatMask, 1);
            EXPECT_EQ(answer.Answer, protocol::kKickDeclined);
        }
        // The seat stays the client's for the next prompt.
        EXPECT_TRUE(On());
        // Sixty more ticks bring no second answer: each prompt is answered once.
        Ticks(60);
        EXPECT_TRUE(Answers().empty());
    }
}

// The expected cards are compared by id after sorting, so only which cards are played is fixed,
// not their order.
TEST_F(AutoPlayTest, APlayTurnGetsTheFirstHintALeadTheLowestCardsOrAPass) {
    struct Row {
        const char *name;
        std::vector<rules::CardCode> hand;
        int lastKind;
        std::vector<std::int16_t> lastRanks;
        bool pass;
        int kind;
        std::vector<int> cardIds;
    };
    const Row rows[] = {
        {"a single beaten by the lowest higher single",
         {Card(52), Card(40), Card(36), Card(0)},
         1,
         {10},
         false,
         1,
         {36}},
        {"a pair beaten by the lowest higher pair",
         {Card(44), Card(45), Card(32), Card(33), Card(0)},
         2,
         {8, 8},
         false,
         2,
         {32, 33}},
        {"nothing beats the table", {Card(4), Card(0)}, 1, {15}, true, 0, {}},
        {"a lead of the lowest pair", {Card(40), Card(9), Card(8)}, 0, {}, false, 2, {9, 8}},
        {"a lead of the lowest single",
         {Card(52), Card(40), Card(8), Card(4)},
         0,
         {},
         false,
         1,
         {4}},
        {"a lead that keeps a bomb",
         {Card(40), Card(3), Card(2), Card(1), Card(0)},
         0,
         {},
         false,
         1,
         {40}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        HandOf(row.hand);
        PressButton();
        // MyTurn is given no ranks; the last play's ranks are written into the round state
        // directly below.
        MyTurn(row.lastKind, {});
        game::GameState &game = client->game;
        // LastPlayCount and LastPlayRanks together stand for the play on the table; an empty list
        // with lastKind 0 is a lead.
        game.round.LastPlayCount = static_cast<std::int16_t>(row.lastRanks.size());
        std::copy(row.lastRanks.begin(), row.lastRanks.end(), game.round.LastPlayRanks.begin());
        // With the 3 ticks inside Answers, nothing may be sent within 18 ticks; the play must be
        // sent by tick 27.
        Ticks(15);
        EXPECT_TRUE(Plays().empty()) << "answered before a second had passed";
        Ticks(6);
        const std::vector<protocol::PlayRequest> plays = Plays();
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].SeatMask, 1);
        EXPECT_EQ(plays[0].IsPass, row.pass);
        if (!row.pass) {
            EXPECT_EQ(plays[0].Kind, row.kind);
            // ASSERT first, so the range below never reads past Count.
            ASSERT_EQ(plays[0].Count, row.cardIds.size());
            std::vector<int> ids(plays[0].CardIds.begin(),
                                 plays[0].CardIds.begin() + plays[0].Count);
            std::vector<int> expected = row.cardIds;
            std::sort(ids.begin(), ids.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(ids, expected);
        }
        // The answer closes the turn prompt just as a press of the play button would, and
        // auto-play stays on.
        ExpectPromptClosed();
        EXPECT_TRUE(On());
    }
}

TEST_F(AutoPlayTest, APressOnTheTableTakesTheSeatBackBeforeTheAnswerLeaves) {
    Dealt();
    Hand({Card(40), Card(0)});
    PressButton();
    // Turning auto-play on shows the sign and changes the button's caption to the cancel text.
    EXPECT_TRUE(Main("AutoPlaySign").Visible);
    EXPECT_EQ(Main("AutoPlaySign").Caption, texts::kAutoPlayOn);
    EXPECT_EQ(Main("AutoPlayButton").Caption, texts::kAutoPlayCancel);
    MyTurn(1, {10});
    // Ten ticks is before the answer is due, so the click below lands while the answer is still
    // pending.
    Ticks(10);
    // A click on a card raises it as it always does, and nothing is answered
    // for the player any more.
    MouseDown("cardImage0", 0, platform::MouseButton::Left);
    EXPECT_FALSE(On());
    EXPECT_TRUE(IsRaised(0));
    EXPECT_FALSE(Main("AutoPlaySign").Visible);
    EXPECT_EQ(Main("AutoPlayButton").Caption, texts::kAutoPlay);
    Ticks(60);
    // The pending answer is dropped, not just delayed.
    EXPECT_TRUE(Plays().empty());
    // The turn clock answers its own way when it runs out.
    Seconds(client->game.clocks.TurnTime + 1);
    const std::vector<protocol::PlayRequest> plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].IsPass);
}

TEST_F(AutoPlayTest, TheButtonAndF3SwitchItAndOnlyTheLocalSeatIsAnswered) {
    Dealt();
    platform::Form &main = client->forms.MainForm;
    // kAutoPlayKey toggles auto-play just as the button does.
    main.Events.KeyDown(cards::kAutoPlayKey, 0);
    EXPECT_TRUE(On());
    // A press on the button itself is no press on the table.
    main.Events.MouseDown(Main("AutoPlayButton"), platform::MouseButton::Left, 0, 0, 0);
    EXPECT_TRUE(On());
    // Another seat's prompts are not the client's to answer.
    Receive(CallMessage(2, CallStage::kAsk));
    Receive(KickMessage(4, 1));
    Ticks(60);
    EXPECT_TRUE(Answers().empty());
    main.Events.KeyDown(cards::kAutoPlayKey, 0);
    EXPECT_FALSE(On());
    PressButton();
    EXPECT_TRUE(On());
    PressButton();
    EXPECT_FALSE(On());
    // Off, an open prompt waits for the player.
    Receive(CallMessage(1, CallStage::kAsk));
    Ticks(60);
    EXPECT_TRUE(Answers().empty());
}

}  // namespace
}  // namespace tw::testing
