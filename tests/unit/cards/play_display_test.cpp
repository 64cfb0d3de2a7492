// Every seat's play on the table (MsgType 6) and the previous-trick view.
#include "cards/play_display.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "game/landlord.h"
#include "game/table_lifecycle.h"
#include "net/lobby_link.h"
#include "net/protocol/play_messages.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

using protocol::WireCard;

// Seat masks of the three table positions (the local player sits at mask 1).
constexpr std::uint8_t kOwn = 1;
// The seat at mask 2 appears at ViewPos 1 and the one at mask 4 at ViewPos 2; the tests use
// ViewPos as the index into Hands, the "Speak" bubbles and the "cardImage<n>" picture sets.
constexpr std::uint8_t kRight = 2;  // ViewPos 1
constexpr std::uint8_t kLeft = 4;   // ViewPos 2

// Play kinds as a report carries them; the tests compare them with LastPlayKind and with the kind
// entries of BombList.
constexpr int kSingle = 1;
constexpr int kPair = 2;
constexpr int kSoftBomb = 10;
constexpr int kHardBomb = 11;
constexpr int kRocket = 12;
constexpr int kRocketWithTwo = 13;

// Builds tables from reports through the stage fixture and checks the state, the elements and the
// sound calls they leave; a row-driven test sets up a fresh table with Playing() for each row.
class PlayDisplayTest : public StageFixture {
protected:
    // A dealt table in its play phase: the stakes shown, every seat with a
    // voice of its own, and the opening lead given to `leader` (a pass
    // message, which says nothing).
    void Playing(std::uint8_t wildCount = 2, std::uint8_t leader = kRight) {
        // The voice fields set below are what the Voice() helper expects to find in the played
        // file names.
        Dealt(wildCount);
        game::ShowStakes(*client);
        for (int v = 0; v < 3; ++v) {
            game::PlayerInfo &player = client->game.seats.Players[static_cast<std::size_t>(v)];
            player.VoiceCode1 = "p";
            player.VoiceCode2 = std::to_string(v);
            player.Gender = 1;
            player.VoiceByte = 3;
        }
        // The fifth argument marks the report as a free lead, which the opening lead needs to stay
        // silent and leave nothing to beat.
        Receive(Report(leader, leader, {}, 0, true));
        // Clears the recorded sounds so that each test sees only the sounds its own reports cause.
        sound.calls.clear();
    }

    // The spoken line of a table position.
    static std::string Voice(int viewPos, const std::string &line) {
        return "vp" + std::to_string(viewPos) + "13" + line + ".wav";
    }
    int Bubble(int entry) const {
        // Turns a BubbleIds entry number into the picture id that a "Speak" element is expected to
        // show.
        return table::PictureId(client->table.Pictures.BubbleIds, entry);
    }
    bool Visible(const std::string &name, int index = -1) { return Main(name, index).Visible; }

    // What a player sees of the played cards and their frames.
    std::map<std::string, std::string> CardsSeen() const {
        std::map<std::string, std::string> seen;
        for (const auto &[name, state] : Snapshot()) {
            // "cardImage" elements are the played cards and "imgLzkuang" elements are the frames
            // over wild cards, so the map holds only what a play changes on the table.
            if (name.starts_with("cardImage") || name.starts_with("imgLzkuang")) {
                seen[name] = state;
            }
        }
        return seen;
    }

    // ViewPos 1 leads a 3, the local player passes, ViewPos 2 plays a 5 and
    // ViewPos 1 a 7: ViewPos 1 shows its picture 1, its previous play is
    // picture 0; ViewPos 2 shows picture 0 and has no previous play.
    void TwoRoundsOfSingles() {
        // Afterwards ViewPos 1 holds pictures 0 and 1 from its two plays, which the previous-trick
        // tests swap between.
        Playing();
        Receive(Report(kRight, kOwn, {Card(0)}, kSingle));
        Receive(Report(kOwn, kLeft));
        Receive(Report(kLeft, kRight, {Card(8)}, kSingle));
        Receive(Report(kRight, kOwn, {Card(16)}, kSingle));
        // Drops the pass and play sounds so the previous-trick tests start with no sound calls.
        sound.calls.clear();
    }
};

TEST_F(PlayDisplayTest, ASoftBombWithAWildCardByTheRightHandSeat) {
    // On the small table, where a size scaled twice would show.
    desktop.screen = {800, 600};
    // An 800 by 600 screen gives a TableScale below 1, so a card scaled twice would have a
    // different size from lround(80 * scale).
    Playing();
    ASSERT_LT(client->table.TableScale, 1.0);
    // A wild card read as a 5: its rank counts as 5 in the play, but its picture stays its own.
    const WireCard wild = ReadAs(Card(25, true), 5);  // the wild 9 read as a 5
    Receive(Report(kRight, kLeft, {Card(8), Card(9), Card(10), wild}, kSoftBomb));
    const game::GameState &game = client->game;

    // BombList[0] counts the entries that follow, two per bomb: the kind, then the rank. One bomb
    // gives 2, kSoftBomb and 5.
    EXPECT_EQ(game.round.BombList[0], 2);
    EXPECT_EQ(game.round.BombList[1], kSoftBomb);
    EXPECT_EQ(game.round.BombList[2], 5);
    EXPECT_EQ(game.round.Multiplier, 2);
    EXPECT_EQ(Main("lblBeishu").Caption, "2");

    // The seat's voice at once, one of the two blasts half a second later.
    EXPECT_EQ(Played(), std::vector<std::string>{Voice(1, "05")});
    // A tick is 50 ms: six ticks are too few, and the blast sounds after ten ticks, half a second
    // after the voice.
    Ticks(6);
    EXPECT_EQ(Played().size(), 1u);
    Ticks(4);
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_TRUE(Played()[1] == "sys050.wav" || Played()[1] == "sys060.wav") << Played()[1];

    EXPECT_TRUE(Visible("Speak", 1));
    const int bubble = Main("Speak", 1).Picture;
    // The bubble is drawn at random between entries 4 and 5, so either one is accepted.
    EXPECT_TRUE(bubble == Bubble(4) || bubble == Bubble(5)) << bubble;
    EXPECT_EQ(game.round.LastSpeaker, 1);

    // The cards take the first four pictures of the seat at the played size;
    // the wild card keeps its own face and gets the first frame.
    EXPECT_EQ(game.round.LastPlayKind, kSoftBomb);
    EXPECT_EQ(game.round.LastPlayCount, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(game.round.LastPlayRanks[static_cast<std::size_t>(k)], 5);
    }
    const platform::Element &model = Main("cardImage1", 0);
    // The row is centred on the anchor. With width 60 the first card sits at X - 0.83 * 60 = X -
    // 49.8, and each next card 0.22 * 60 = 13.2 further right, cut to an int.
    const double first = game.seats.Hands[1].PlayAnchor1.X - (4 * 0.11 + 0.39) * model.Width;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const platform::Element &card = Main("cardImage1", k);
        EXPECT_TRUE(card.Visible);
        EXPECT_EQ(card.Width, std::lround(80 * client->table.TableScale));
        EXPECT_EQ(card.Height, std::lround(108 * client->table.TableScale));
        EXPECT_EQ(card.Left, static_cast<int>(first + k * 0.22 * model.Width));
        EXPECT_EQ(card.Top, game.seats.Hands[1].PlayAnchor1.Y);
    }
    // The face picture is taken from the card itself, not from the 5 it was read as.
    EXPECT_EQ(Main("cardImage1", 3).Picture,
              table::PictureId(client->table.Pictures.CardFaceIds, 9 + 16 * 1));
    EXPECT_TRUE(Visible("imgLzkuang", 0));
    // The frame sits on the wild card and above it in z-order, so it is drawn over the card.
    EXPECT_EQ(Main("imgLzkuang", 0).Left, Main("cardImage1", 3).Left);
    EXPECT_EQ(Main("imgLzkuang", 0).Top, Main("cardImage1", 3).Top);
    EXPECT_GT(Main("imgLzkuang", 0).ZOrder, Main("cardImage1", 3).ZOrder);
    EXPECT_EQ(client->cards.plays.WildFrames[1].Count, 1);

    // The seat's count goes from 17 to 13 for four cards, and ShownCardBase[0] (ViewPos 1) moves
    // by the four pictures used.
    EXPECT_EQ(game.seats.Hands[1].CardCount, 13);
    EXPECT_EQ(game.round.ShownCardBase[0], 4);
    EXPECT_TRUE(Visible("shanImage", 0));

    // The turn is ViewPos 2's: its clock runs with the turn time.
    EXPECT_FALSE(game.clocks.MyPlayClock);
    EXPECT_FALSE(game.round.MyTurn);
    // With the turn elsewhere, the shared turn clock runs and "Number" shows the whole turn time.
    EXPECT_TRUE(Armed(net::kTurnClock));
    EXPECT_EQ(Main("Number").Caption, std::to_string(game.clocks.TurnTime));
}

TEST_F(PlayDisplayTest, BombsAndRocketsByKindAndWildCards) {
    // One kind of bomb or rocket for one seat; voice is empty where no seat voice plays at once.
    struct Row {
        const char *name;
        std::uint8_t seat;
        int kind;
        std::uint8_t wildCount;
        int multiplier;
        std::vector<std::string> voice;   // what plays at once
        std::set<std::string> followUps;  // one of these 500 ms later; empty: none
        std::set<int> bubbles;            // BubbleIds entries; empty: none
    };
    // Wild cards in the deal double the multiplier: a hard bomb or rocket gives 4 with wild cards
    // and 2 without. A rocket with two leaves it at 1 and has a sound of its own, with no blast
    // and no bubble.
    const std::vector<Row> rows = {
        {"hard bomb without wild cards",
         kLeft,
         kHardBomb,
         0,
         2,
         {},
         {"sys040.wav", "sys060.wav"},
         {8, 9}},
        {"hard bomb with wild cards",
         kLeft,
         kHardBomb,
         2,
         4,
         {Voice(2, "04")},
         {"sys040.wav", "sys060.wav"},
         {8, 9}},
        {"rocket without wild cards", kRight, kRocket, 0, 2, {}, {"sys060.wav"}, {6}},
        {"rocket with wild cards", kLeft, kRocket, 2, 4, {Voice(2, "07")}, {"sys060.wav"}, {10}},
        {"rocket with two", kLeft, kRocketWithTwo, 2, 1, {"sys070.wav"}, {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Playing(row.wildCount);
        // Picks the cards of the row's kind; any kind not named in the first two branches gets the
        // four-card rocket with two.
        const std::vector<WireCard> cards =
            row.kind == kHardBomb ? std::vector<WireCard>{Card(12), Card(13), Card(14), Card(15)}
            : row.kind == kRocket ? std::vector<WireCard>{Card(52), Card(53)}
                                  : std::vector<WireCard>{Card(52), Card(53), Card(0), Card(4)};
        Receive(Report(row.seat, kOwn, cards, row.kind));
        const game::GameState &game = client->game;
        EXPECT_EQ(game.round.Multiplier, row.multiplier);
        EXPECT_EQ(Main("lblBeishu").Caption, std::to_string(row.multiplier));
        EXPECT_EQ(game.round.BombList[0], 2);
        EXPECT_EQ(game.round.BombList[1], row.kind);
        // The rank entry is the rank of the first card, for every row, including the rocket with
        // two, which does not raise the multiplier.
        EXPECT_EQ(game.round.BombList[2], rules::RankOf(cards[0]));
        EXPECT_EQ(Played(), row.voice);
        Ticks(10);
        const std::vector<std::string> played = Played();
        if (row.followUps.empty()) {
            EXPECT_EQ(played, row.voice);
        } else {
            ASSERT_EQ(played.size(), row.voice.size() + 1);
            EXPECT_TRUE(row.followUps.contains(played.back())) << played.back();
        }
        // Only kRight and kLeft appear in the rows, so any seat other than kRight is ViewPos 2.
        const int v = row.seat == kRight ? 1 : 2;
        if (row.bubbles.empty()) {
            EXPECT_FALSE(Visible("Speak", v));
        } else {
            EXPECT_TRUE(Visible("Speak", v));
            bool known = false;
            for (int entry : row.bubbles) {
                known = known || Main("Speak", v).Picture == Bubble(entry);
            }
            EXPECT_TRUE(known) << Main("Speak", v).Picture;
        }
        EXPECT_EQ(game.round.LastPlayKind, row.kind);
        // The local player is next, with the play to beat.
        EXPECT_TRUE(game.round.MyTurn);
        EXPECT_TRUE(game.clocks.MyPlayClock);
        // Closes the socket so that the next row's Playing() builds a new table.
        socket.Close();
    }
}

// A given seed must give the same blast and bubble on a second run. Over twelve seeds both blasts
// and two distinct bubbles must appear, which shows the draws come from client->draws.
TEST_F(PlayDisplayTest, BombDrawsComeFromTheClientsOwnSourceAndRepeatWithItsSeed) {
    // Which bubble and which blast, for one seed.
    const auto drawn = [this](unsigned seed) {
        Playing();
        // The seed is set after Playing(), so that any draws made while setting up the table do
        // not shift the sequence.
        client->draws.seed(seed);
        Receive(Report(kRight, kLeft, {Card(12), Card(13), Card(14), Card(15)}, kHardBomb));
        Ticks(10);
        const std::string blast = Played().back();
        const int bubble = Main("Speak", 1).Picture;
        socket.Close();
        return std::make_pair(blast, bubble);
    };
    std::set<std::string> blasts;
    std::set<int> bubbles;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const auto once = drawn(seed);
        EXPECT_EQ(drawn(seed), once);
        blasts.insert(once.first);
        bubbles.insert(once.second);
    }
    EXPECT_EQ(blasts, (std::set<std::string>{"sys040.wav", "sys060.wav"}));
    EXPECT_EQ(bubbles.size(), 2u);
}

// The echo of the local bomb must still raise the stakes and play the sounds, while the table
// keeps what the local play already drew.
TEST_F(PlayDisplayTest, TheLocalPlayersOwnBombEchoedChangesStakesAndSoundOnly) {
    Playing(2, kOwn);
    // Setting 0 here makes any write of the echoed kind show up in the checks below.
    client->game.round.LastPlayKind = 0;
    const auto before = Snapshot();
    Receive(Report(kOwn, kLeft, {Card(12), Card(13), Card(14), Card(15)}, kHardBomb));
    const game::GameState &game = client->game;
    EXPECT_EQ(game.round.Multiplier, 4);
    EXPECT_EQ(game.round.BombList[0], 2);
    EXPECT_EQ(Played(), std::vector<std::string>{Voice(0, "04")});
    Ticks(10);
    EXPECT_EQ(Played().size(), 2u);
    EXPECT_EQ(game.round.LastPlayKind, 0);
    EXPECT_EQ(game.round.LastPlayCount, 0);
    // The local hand keeps all 17 cards, because the echo removes nothing from it.
    EXPECT_EQ(game.seats.Hands[0].CardCount, 17);
    // Changed lists the elements that differ between the two snapshots; none of them may be a
    // card, frame, bubble or "shanImage" element.
    for (const std::string &name : Changed(before, Snapshot())) {
        EXPECT_FALSE(name.starts_with("cardImage") || name.starts_with("imgLzkuang") ||
                     name.starts_with("Speak") || name.starts_with("shanImage"))
            << name;
    }
}

TEST_F(PlayDisplayTest, PassesShowTheirBubbleExceptTheOpeningLead) {
    Playing();
    // The opening lead of Playing() said nothing.
    EXPECT_FALSE(Visible("Speak", 1));
    EXPECT_FALSE(Visible("Speak", 2));

    Receive(Report(kRight, kOwn, {Card(12), Card(13), Card(14), Card(15)}, kHardBomb));
    // The local rocket is drawn by the local play and moves no bubble.
    Receive(Report(kOwn, kLeft, {Card(52), Card(53)}, kRocket));
    ASSERT_TRUE(Visible("Speak", 1));
    Ticks(10);
    sound.calls.clear();
    // ViewPos 2's pass hides the previous speaker's bubble, shows bubble entry 20, plays the pass
    // sound and becomes LastSpeaker.
    Receive(Report(kLeft, kRight));
    EXPECT_FALSE(Visible("Speak", 1));
    EXPECT_TRUE(Visible("Speak", 2));
    EXPECT_EQ(Main("Speak", 2).Picture, Bubble(20));
    EXPECT_EQ(Played(), std::vector<std::string>{"sys080.wav"});
    EXPECT_EQ(client->game.round.LastSpeaker, 2);
    // A pass leaves the play to beat.
    EXPECT_EQ(client->game.round.LastPlayKind, kHardBomb);

    // The local player's pass ends the right-hand seat's bubble too, with
    // no bubble or sound of its own.
    Receive(Report(kRight, kOwn, {Card(52), Card(53)}, kRocket));
    ASSERT_TRUE(Visible("Speak", 1));
    Ticks(10);
    sound.calls.clear();
    // A local pass hides ViewPos 1's bubble but shows no bubble at ViewPos 0 and plays nothing.
    Receive(Report(kOwn, kLeft));
    EXPECT_FALSE(Visible("Speak", 1));
    EXPECT_FALSE(Visible("Speak", 0));
    EXPECT_TRUE(Played().empty());
}

TEST_F(PlayDisplayTest, TheFirstReportOfAnyKindEndsTheSilentOpening) {
    // A game whose first report is a play: the next pass is heard.
    Dealt();
    game::ShowStakes(*client);
    Receive(Report(kRight, kOwn, {Card(0)}, kSingle));
    Receive(Report(kOwn, kLeft));
    sound.calls.clear();
    Receive(Report(kLeft, kRight));
    EXPECT_TRUE(Visible("Speak", 2));
    EXPECT_EQ(Played(), std::vector<std::string>{"sys080.wav"});
}

TEST_F(PlayDisplayTest, ANewTrickForTheLocalPlayerClearsTheTableAndGivesAFreeLead) {
    Playing();
    Receive(Report(kRight, kOwn, {ReadAs(Card(24, true), 3)}, kSingle));
    ASSERT_TRUE(Visible("imgLzkuang", 0));
    // The local player beats it, drawn at once by the play itself.
    game::HandRecord &own = client->game.seats.Hands[0];
    // Mimics a local play by hand: the last card leaves the hand, ShownPlays[0] records its slot
    // and its picture is shown, as the local play path would leave them.
    const int played = own.Cards[static_cast<std::size_t>(own.CardCount - 1)].Slot;
    --own.CardCount;
    client->cards.plays.ShownPlays[0] = {1, {static_cast<std::int16_t>(played)}};
    Main("cardImage0", played).Visible = true;
    Receive(Report(kOwn, kLeft, {Card(4)}, kSingle));
    Receive(Report(kLeft, kRight));
    ASSERT_EQ(client->game.round.LastPlayKind, kSingle);

    // A free lead to the local player starts a new trick and clears every other seat's played
    // pictures.
    Receive(Report(kRight, kOwn, {}, 0, true));
    for (const auto &[name, state] : CardsSeen()) {
        if (name.starts_with("cardImage0")) {
            continue;
        }
        // Each picture that is not the local player's must have a snapshot state beginning with
        // '0'.
        EXPECT_EQ(state[0], '0') << name;
    }
    // The local player's played card is hidden too, while every card still in the hand stays
    // visible.
    EXPECT_FALSE(Visible("cardImage0", played));
    for (int k = 0; k < own.CardCount; ++k) {
        EXPECT_TRUE(Visible("cardImage0", own.Cards[static_cast<std::size_t>(k)].Slot));
    }
    const game::GameState &game = client->game;
    EXPECT_EQ(game.round.LastPlayKind, 0);
    EXPECT_TRUE(game.round.MyTurn);
    // With nothing to beat, the prompt opens: all three "Operation" buttons show and the clock
    // shows the full turn time.
    EXPECT_TRUE(game.round.AwaitingMyPlay);
    EXPECT_TRUE(game.clocks.MyPlayClock);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Visible("Operation", i));
    }
    EXPECT_EQ(Main("Number").Caption, std::to_string(game.clocks.TurnTime));
    // The local play went to the previous trick.
    EXPECT_EQ(client->cards.plays.PreviousPlays[0].Count, 1);
}

TEST_F(PlayDisplayTest, AFreeLeadForTheLocalPlayerLeavesNothingToBeatWhateverTheReportCarries) {
    Playing();
    // The report carries a single, yet the free-lead flag wins: the card is drawn at ViewPos 1,
    // but LastPlayKind stays 0.
    Receive(Report(kRight, kOwn, {Card(0)}, kSingle, true));
    EXPECT_TRUE(Visible("cardImage1", 0));
    EXPECT_EQ(client->game.round.LastPlayKind, 0);
    EXPECT_TRUE(client->game.round.MyTurn);
}

TEST_F(PlayDisplayTest, TheTurnGoesToTheSeatOfTheLowThreeBitsOnly) {
    // The turn goes to the local player only when the low three bits of the next mask equal the
    // own SeatBit. For example 1 | 8 = 9 and 9 & 7 = 1 gives the turn to seat 1; 4 | 16 = 20 and
    // 20 & 7 = 4 gives it to another seat, whose clock still runs; 8 & 7 = 0 names nobody, and no
    // clock runs.
    struct Row {
        const char *name;
        std::uint8_t ownSeat;
        std::uint8_t next;
        bool myTurn;
        bool clock;
    };
    for (const Row &row : {Row{"own seat with a high bit", 1, 1 | 8, true, true},
                           Row{"another seat with a high bit", 1, 4 | 16, false, true},
                           Row{"nobody next", 1, 0, false, false},
                           Row{"nobody next and no own seat", 0, 0, false, false},
                           Row{"only a high bit and no own seat", 0, 8, false, false}}) {
        SCOPED_TRACE(row.name);
        Playing();
        // SeatBit is forced after Playing(), so the report is read against the row's own seat.
        client->game.seats.Hands[0].SeatBit = row.ownSeat;
        Receive(Report(kRight, row.next, {Card(0)}, kSingle));
        EXPECT_EQ(client->game.round.MyTurn, row.myTurn);
        EXPECT_EQ(client->game.clocks.MyPlayClock, row.myTurn);
        EXPECT_EQ(Visible("Operation", 0), row.myTurn);
        EXPECT_EQ(Armed(net::kTurnClock), row.clock);
        EXPECT_EQ(Visible("Number"), row.clock);
        socket.Close();
    }
}

TEST_F(PlayDisplayTest, TheTurnGoingElsewhereClosesTheLocalPrompt) {
    Playing(2, kOwn);
    ASSERT_TRUE(client->game.round.MyTurn);
    // The play prompt is opened by hand, to show that the report closes it.
    client->forms.ChuPai.Visible = true;
    Receive(Report(kOwn, kLeft, {Card(0)}, kSingle));
    EXPECT_FALSE(client->game.round.MyTurn);
    EXPECT_FALSE(client->game.round.AwaitingMyPlay);
    EXPECT_FALSE(client->forms.ChuPai.Visible);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Visible("Operation", i));
    }
    // ViewPos 2's clock.
    EXPECT_FALSE(client->game.clocks.MyPlayClock);
    EXPECT_TRUE(Armed(net::kTurnClock));
}

TEST_F(PlayDisplayTest, AnOpponentsLastCardsAndItsCountNeverBelowZero) {
    // A seat's count after a play is its count minus the cards played, held at 0. LastPlayer
    // becomes that seat's ViewPos only when the count reaches 0 and stays -1 otherwise.
    struct Row {
        const char *name;
        std::uint8_t seat;
        int cardsLeft;
        int played;
        int after;
    };
    // The second row plays 2 cards from a hand of 1: 1 - 2 would be -1, so the count stays at 0.
    for (const Row &row : {Row{"right-hand seat plays its last pair", kRight, 2, 2, 0},
                           Row{"left-hand seat plays more than it holds", kLeft, 1, 2, 0},
                           Row{"two of three", kLeft, 3, 2, 1}}) {
        SCOPED_TRACE(row.name);
        Playing();
        const int v = row.seat == kRight ? 1 : 2;
        client->game.seats.Hands[static_cast<std::size_t>(v)].CardCount =
            static_cast<std::int16_t>(row.cardsLeft);
        Receive(Report(row.seat, kOwn, {Card(0), Card(1)}, kPair));
        EXPECT_EQ(client->game.seats.Hands[static_cast<std::size_t>(v)].CardCount, row.after);
        // A seat's "shanImage" element (index ViewPos - 1) is shown only while it still holds
        // cards.
        EXPECT_EQ(Visible("shanImage", v - 1), row.after > 0);
        EXPECT_EQ(client->game.round.LastPlayer, row.after == 0 ? v : -1);
        socket.Close();
    }
}

// There are four frames in all, shared by every seat: frames 0 and 1 are the local player's and
// frame 2 is ViewPos 2's, so ViewPos 1's first wild card gets frame 3.
TEST_F(PlayDisplayTest, FramesAreSharedByTheSeatsAndEndAtTheFourth) {
    Playing(4);
    // Three frames used so far: two by the local player, one by ViewPos 2.
    client->cards.plays.WildFrames[0] = {2, {0, 1}};
    client->cards.plays.WildFrames[2] = {1, {2}};
    Receive(Report(kRight, kOwn, {ReadAs(Card(24, true), 7), ReadAs(Card(25, true), 7)}, kPair));
    EXPECT_TRUE(Visible("imgLzkuang", 3));
    EXPECT_EQ(Main("imgLzkuang", 3).Left, Main("cardImage1", 0).Left);
    EXPECT_EQ(client->cards.plays.WildFrames[1].Count, 1);
    EXPECT_EQ(client->cards.plays.WildFrames[1].Frames[0], 3);
    // Both wild cards count as rank 7 in the play, framed or not.
    EXPECT_EQ(client->game.round.LastPlayRanks[0], 7);
    EXPECT_EQ(client->game.round.LastPlayRanks[1], 7);
    // The second wild card finds no frame left.
    EXPECT_TRUE(Visible("cardImage1", 1));
    EXPECT_EQ(cards::FramesUsed(client->cards.plays), 4);
}

TEST_F(PlayDisplayTest, ListsAndCountsStayInTheirBounds) {
    Playing(2);
    // Twenty-five bombs: the list keeps the first twenty, the multiplier
    // stops at the largest value it can hold.
    for (int i = 0; i < 25; ++i) {
        // Bomb i uses Card(4 * (i % 12)) and the next three, a rank the test expects to be 3 + i %
        // 12.
        Receive(Report(kLeft, kRight,
                       {Card(4 * (i % 12)), Card(4 * (i % 12) + 1), Card(4 * (i % 12) + 2),
                        Card(4 * (i % 12) + 3)},
                       kHardBomb));
        // Restores the seat's 17 cards after each bomb, so no bomb empties the hand.
        client->game.seats.Hands[2].CardCount = 17;
    }
    const game::GameState &game = client->game;
    // Twenty bombs fill 40 entries. The twentieth bomb is i = 19, so the last rank is 3 + 19 % 12
    // = 10, and bombs 21 to 25 are not listed.
    EXPECT_EQ(game.round.BombList[0], 40);
    EXPECT_EQ(game.round.BombList[39], kHardBomb);
    EXPECT_EQ(game.round.BombList[40], 3 + 19 % 12);
    // With wild cards each hard bomb multiplies by 4; after 25 bombs the product would far exceed
    // int32, so the test expects it to stop at the int32 maximum.
    EXPECT_EQ(game.round.Multiplier, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(game.round.ShownCardBase[1], 20);
    // Shrinking the font for longer captions must not take the font size below 2.
    EXPECT_GE(Main("lblBeishu").FontSize, 2);

    // The pictures of a seat end at its twentieth: a play past them shows
    // what fits and keeps the whole play to beat.
    Playing(2);
    client->game.seats.Hands[1].CardCount = 20;
    // Pictures 18 and 19 are the last free ones, so of three cards two are shown and the base
    // stops at 20; the play to beat keeps all three cards.
    client->game.round.ShownCardBase[0] = 18;
    Receive(Report(kRight, kOwn, {Card(0), Card(1), Card(2)}, 4));
    EXPECT_EQ(client->game.round.ShownCardBase[0], 20);
    EXPECT_EQ(client->cards.plays.ShownPlays[1].Count, 2);
    EXPECT_EQ(client->game.round.LastPlayCount, 3);
    EXPECT_EQ(client->game.round.LastPlayRanks[2], 3);
}

TEST_F(PlayDisplayTest, MoreThanTwentyCardsIsMalformedAndChangesNothing) {
    Playing();
    protocol::Packet packet = Report(kRight, kOwn, {Card(0)}, kSingle);
    // Overwrites the count byte with 21, one over the twenty cards a play may carry.
    packet[protocol::PlayReport::kCountAt] = 21;
    Deliver(packet);
    // Terminates is expected to report that the ticks processing the bad report end the run, and
    // neither the seat's count nor the turn may have moved.
    EXPECT_TRUE(Terminates([&] { Ticks(2); }));
    EXPECT_EQ(client->game.seats.Hands[1].CardCount, 17);
    EXPECT_FALSE(client->game.round.MyTurn);
}

TEST_F(PlayDisplayTest, TheMultipliersFontComesBackWithAMultiplierOfOne) {
    Playing(2);
    const int ownSize = Main("lblBeishu").FontSize;
    // Starts from 300, so that one hard bomb with wild cards gives 1200 and a second gives 4800;
    // each bomb takes 2 off the font size.
    client->game.round.Multiplier = 300;
    const std::vector<WireCard> bomb = {Card(12), Card(13), Card(14), Card(15)};
    Receive(Report(kLeft, kRight, bomb, kHardBomb));
    EXPECT_EQ(client->game.round.Multiplier, 1200);
    EXPECT_EQ(Main("lblBeishu").FontSize, ownSize - 2);
    Receive(Report(kRight, kOwn, bomb, kHardBomb));
    EXPECT_EQ(Main("lblBeishu").FontSize, ownSize - 4);
    EXPECT_EQ(Main("lblBeishu").Caption, "4800");

    // Resetting the table and showing the stakes again must bring back both a caption of 1 and the
    // font's starting size.
    game::ResetTable(*client);
    game::ShowStakes(*client);
    EXPECT_EQ(Main("lblBeishu").Caption, "1");
    EXPECT_EQ(Main("lblBeishu").FontSize, ownSize);
}

TEST_F(PlayDisplayTest, AKickOfferStillOpenClosesAtTheFirstReport) {
    Dealt();
    game::ShowStakes(*client);
    // An open kick offer and its two buttons are set up by hand; the first report, even a free
    // lead, clears OfferedKick and hides both buttons.
    client->game.round.OfferedKick = 1;
    Main("CDOpration", 0).Visible = true;
    Main("CDOpration", 1).Visible = true;
    Receive(Report(kRight, kRight, {}, 0, true));
    EXPECT_EQ(client->game.round.OfferedKick, 0);
    EXPECT_FALSE(Visible("CDOpration", 0));
    EXPECT_FALSE(Visible("CDOpration", 1));
}

TEST_F(PlayDisplayTest, ThePreviousTrickForThreeSecondsAndASecondPressDoesNothing) {
    TwoRoundsOfSingles();
    const auto onTable = CardsSeen();
    ASSERT_TRUE(Visible("cardImage1", 1));
    ASSERT_TRUE(Visible("cardImage2", 0));
    ASSERT_FALSE(Visible("cardImage1", 0));

    EXPECT_FALSE(client->forms.MainForm("lblLastRound").Visible);
    // "Operation" button 4 swaps the current trick for the previous one: ViewPos 1's picture 0
    // returns and the current plays are hidden.
    Click("Operation", 4);
    EXPECT_TRUE(Visible("cardImage1", 0));
    EXPECT_FALSE(Visible("cardImage1", 1));
    EXPECT_FALSE(Visible("cardImage2", 0));
    // The table says what it shows.
    EXPECT_TRUE(client->forms.MainForm("lblLastRound").Visible);
    const auto previous = CardsSeen();

    Seconds(1);
    // A second press one second in changes nothing and does not restart the three seconds.
    Click("Operation", 4);
    EXPECT_EQ(CardsSeen(), previous);
    // Seconds(1) plus 40 ticks of 50 ms make the three seconds, so after 39 more ticks the
    // previous trick is still up and the next tick restores the table.
    Ticks(39);
    EXPECT_EQ(CardsSeen(), previous);
    Ticks(1);
    EXPECT_EQ(CardsSeen(), onTable);
    EXPECT_FALSE(client->forms.MainForm("lblLastRound").Visible);
    // After it closes, the view is ready to be shown again and Timerformer is stopped.
    EXPECT_TRUE(client->cards.plays.LastRoundArmed);
    EXPECT_FALSE(client->timers.Timerformer->Enabled());

    // Armed again, for a new three seconds.
    cards::ShowPreviousTrick(*client);
    EXPECT_TRUE(Visible("cardImage1", 0));
    Seconds(3);
    EXPECT_EQ(CardsSeen(), onTable);
}

TEST_F(PlayDisplayTest, ThePreviousTrickNeedsAGameInProgress) {
    TwoRoundsOfSingles();
    // With no game in progress the call must change no picture and leave Timerformer stopped.
    client->game.GameInProgress = false;
    const auto onTable = CardsSeen();
    cards::ShowPreviousTrick(*client);
    EXPECT_EQ(CardsSeen(), onTable);
    EXPECT_FALSE(client->timers.Timerformer->Enabled());
}

TEST_F(PlayDisplayTest, ThePreviousTrickPutsBackExactlyWhatWasVisible) {
    // A framed wild card on the table comes back with its frame.
    Playing();
    // A framed wild card must disappear with its frame while the previous trick is up, then come
    // back unchanged, with the frame still above the card in z-order.
    Receive(Report(kRight, kOwn, {ReadAs(Card(24, true), 3)}, kSingle));
    const auto framed = CardsSeen();
    ASSERT_TRUE(Visible("imgLzkuang", 0));
    cards::ShowPreviousTrick(*client);
    EXPECT_FALSE(Visible("imgLzkuang", 0));
    EXPECT_FALSE(Visible("cardImage1", 0));
    Seconds(3);
    EXPECT_EQ(CardsSeen(), framed);
    EXPECT_GT(Main("imgLzkuang", 0).ZOrder, Main("cardImage1", 0).ZOrder);

    // A trick the table has cleared stays cleared.
    Receive(Report(kOwn, kLeft));
    Receive(Report(kLeft, kRight, {}, 0, true));
    const auto cleared = CardsSeen();
    ASSERT_FALSE(Visible("cardImage1", 0));
    cards::ShowPreviousTrick(*client);
    Seconds(3);
    EXPECT_EQ(CardsSeen(), cleared);
}

TEST_F(PlayDisplayTest, AnythingThatChangesTheTableEndsThePreviousTrickFirst) {
    struct Row {
        const char *name;
        std::function<void()> act;
    };
    // Each of these actions, taken one second into the previous trick, must stop Timerformer, take
    // the view down and hide "lblLastRound" before anything else.
    const std::vector<Row> rows = {
        {"a play report", [this] { Receive(Report(kOwn, kLeft)); }},
        {"the table reset", [this] { game::ResetTable(*client); }},
        {"closing the table", [this] { game::CloseTable(*client); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TwoRoundsOfSingles();
        const auto onTable = CardsSeen();
        cards::ShowPreviousTrick(*client);
        Seconds(1);
        row.act();
        EXPECT_FALSE(client->timers.Timerformer->Enabled());
        EXPECT_FALSE(client->cards.playView.PreviousTrick.Up);
        EXPECT_FALSE(client->forms.MainForm("lblLastRound").Visible);
        // Only the report restores the table as it was before the press, now with the pass, and
        // leaves the view ready to be shown again.
        if (row.name == std::string("a play report")) {
            // The table as it was before the press, with the pass on it.
            EXPECT_EQ(CardsSeen(), onTable);
            EXPECT_TRUE(client->cards.plays.LastRoundArmed);
        }
        // Nothing comes back later.
        const auto after = CardsSeen();
        Seconds(4);
        EXPECT_EQ(CardsSeen(), after);
        socket.Close();
    }
}

TEST_F(PlayDisplayTest, ClosingTheTableClosesWhatTheTurnHadOpen) {
    Playing(2, kOwn);
    // Sets up, by hand, a selection form open over a disabled main form and an open play prompt;
    // closing the table must undo each of these and stop Timerformer.
    client->forms.frmSelect.Visible = true;
    client->forms.MainForm.Enabled = false;
    client->forms.ChuPai.Visible = true;
    game::CloseTable(*client);
    EXPECT_FALSE(client->forms.frmSelect.Visible);
    EXPECT_TRUE(client->forms.MainForm.Enabled);
    EXPECT_FALSE(client->forms.ChuPai.Visible);
    EXPECT_FALSE(client->timers.Timerformer->Enabled());
}

}  // namespace
}  // namespace tw::testing
