// The hint button over the rules library's candidates.
#include "cards/hint_press.h"

#include "turn_fixture.h"

namespace tw::testing {
namespace {

// Adds a slot scan to TurnFixture so each test can compare the raised cards with the candidate the
// hint should pick.
class HintTest : public TurnFixture {
protected:
    // Returns the raised slots among the first `cards` in slot order; callers pass the hand size.
    std::vector<int> RaisedSlots(int cards) {
        std::vector<int> raised;
        for (int slot = 0; slot < cards; ++slot) {
            if (IsRaised(slot)) {
                raised.push_back(slot);
            }
        }
        return raised;
    }
};

TEST_F(HintTest, PressesRaiseTheCandidatesInTurnAndStartOver) {
    Dealt();
    // 3, 10, 2 and the small joker against a single 9.
    Hand({Card(0), Card(28), Card(48), Card(52)});
    MyTurn(1, {9});
    Raise({0});
    // Starting from a raised 3, each press replaces the raise with the next candidate: 10, 2,
    // small joker, then back to the 10; the 3 never comes up since it cannot beat a 9.
    const std::vector<std::vector<int>> expected = {{1}, {2}, {3}, {1}};
    for (const std::vector<int> &raised : expected) {
        sound.calls.clear();
        Click("Operation", 1);
        EXPECT_EQ(RaisedSlots(4), raised);
        // Every press, the wrap-around included, plays the same sound.
        EXPECT_EQ(Played(), std::vector<std::string>{"sys110.wav"});
    }
    EXPECT_TRUE(SentPlays().empty());
    EXPECT_TRUE(client->game.round.MyTurn);

    // The raised candidate plays with the play button.
    Click("Operation", 0);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    // Id 28 is the 10, the candidate the fourth press raised.
    EXPECT_EQ(sent[0].CardIds[0], 28);
}

TEST_F(HintTest, AWildCardMakesThePairANaturalCardCannot) {
    Dealt();
    // 8, a wild 9, K, K against a pair of 7s: 8 with the wild, then the Ks.
    Hand({kWildNine, Card(20), Card(40), Card(41)});
    MyTurn(2, {7, 7});
    Click("Operation", 1);
    // Slot 0 is the wild 9 and slot 1 the 8, so the pair built with the wild card comes before the
    // natural kings.
    EXPECT_EQ(RaisedSlots(4), (std::vector<int>{0, 1}));
    Click("Operation", 1);
    EXPECT_EQ(RaisedSlots(4), (std::vector<int>{2, 3}));
    Click("Operation", 0);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Kind, 2);
}

// The candidates are worked out once a turn: a new turn starts from the first.
TEST_F(HintTest, ANewTurnStartsFromTheFirstCandidate) {
    Dealt();
    Hand({Card(0), Card(28), Card(48), Card(52)});
    MyTurn(1, {9});
    Click("Operation", 1);
    Click("Operation", 1);
    // The second press over a single 9 rests on the 2 at slot 2.
    EXPECT_EQ(RaisedSlots(4), std::vector<int>{2});
    MyTurn(1, {14});
    Click("Operation", 1);
    // Against an ace the 2 is the first candidate, so the earlier turn's press count did not carry
    // over.
    EXPECT_EQ(RaisedSlots(4), std::vector<int>{2});
}

TEST_F(HintTest, WithNothingToBeatTheTableTheHintPasses) {
    struct Row {
        const char *name;
        int kind;
        std::vector<std::int16_t> ranks;
    };
    const Row rows[] = {
        {"a hard bomb of aces", 11, {14, 14, 14, 14}},
        {"a rocket", 12, {16, 17}},
        {"a rocket with two", 13, {16, 17, 3, 4}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        // The test expects this hand to beat none of the rows: the four 3s are below the aces and
        // nothing tops a rocket.
        Hand({Card(0), Card(1), Card(2), Card(3), Card(28)});
        MyTurn(row.kind, row.ranks);
        // The pass must also lower this hand-raised 10 and close the prompt.
        Raise({4});
        cards::ShowChuPai(*client);
        Click("Operation", 1);
        const std::vector<protocol::PlayRequest> sent = SentPlays();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].IsPass);
        EXPECT_TRUE(RaisedSlots(5).empty());
        ExpectPromptClosed();
        EXPECT_FALSE(Main("Time_Img").Visible);
        EXPECT_FALSE(Armed(net::kTurnClock));
        EXPECT_EQ(Main("Operation", 1).Picture, client->table.Pictures.PlayButtonIds[3]);
    }
}

TEST_F(HintTest, OnALeadTheHintOnlySounds) {
    Dealt();
    Hand({Card(0), Card(28)});
    MyTurn();
    Raise({1});
    sound.calls.clear();
    const auto before = Snapshot();
    Click("Operation", 1);
    // With nothing to beat, the press leaves the raised 10 and every other snapshot field as they
    // were.
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
    EXPECT_EQ(Played(), std::vector<std::string>{"sys110.wav"});
    EXPECT_TRUE(SentPlays().empty());
    EXPECT_TRUE(client->game.round.MyTurn);
}

}  // namespace
}  // namespace tw::testing
