// The local player's play and pass: the bytes of a play, what a sent play
// leaves on the table and in the hand, the time-out, and the one lifetime of
// the play prompt.
#include "cards/play_submission.h"

#include <functional>
#include <limits>

#include "cards/reading_dialog.h"
#include "game/prompts.h"
#include "game/table_lifecycle.h"
#include "net/lobby_link.h"
#include "turn_fixture.h"

namespace tw::testing {
namespace {

using PlayTest = TurnFixture;

// The bytes of a play whose cards read one way; the wild record carries the
// rank the wild card stands for in its high nibble and its suit bit in the low.
TEST_F(PlayTest, APlayCarriesItsCardsInReadingOrderAndEachWildCardsRecord) {
    struct Row {
        const char *name;
        std::vector<rules::CardCode> hand;  // all raised
        int kind;
        std::vector<int> ids;
        std::vector<protocol::WildRecordBytes> wilds;
    };
    const std::vector<Row> rows = {
        {"pair of a 7 and a wild 9", {Card(16), kWildNine}, 2, {16, 25}, {{7 * 16 + 2, 9, 1, 25}}},
        {"soft bomb of 5s",
         {Card(8), Card(9), Card(10), kWildNine},
         10,
         {8, 9, 10, 25},
         {{5 * 16 + 2, 9, 1, 25}}},
        {"straight with the wild card in the middle",
         {Card(0), Card(4), Card(12), Card(16), kWildNine},
         3,
         {0, 4, 25, 12, 16},
         {{5 * 16 + 2, 9, 1, 25}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        // A play to beat that only the row's reading beats, so that the cards
        // read one way.
        Hand({});
        client->game.seats.Hands[0].CardCount = 0;
        game::HandRecord &hand = client->game.seats.Hands[0];
        for (rules::CardCode code : row.hand) {
            const int slot = hand.CardCount++;
            hand.Cards[static_cast<std::size_t>(slot)] = {code, static_cast<std::int16_t>(slot)};
            Main("cardImage0", slot).Top = client->game.HandTop;
            Main("cardImage0", slot).Visible = true;
        }
        MyTurn();
        // Every card in the row's hand is raised, so the play is asked for with the whole hand.
        for (int k = 0; k < hand.CardCount; ++k) {
            Raise({k});
        }
        Click("Operation", 0);
        // The selection dialog appears only when the raised cards allow more than one reading.
        // With a single reading, the click on the play button sends the play at once.
        if (client->forms.frmSelect.Visible) {
            // The kind wanted is among the readings: pick it.
            for (int k = 0; k < rules::kMaxReadings; ++k) {
                if (rules::KindNumber(rules::KindOf(client->cards.plays.Submission.Readings
                                                        .rows[static_cast<std::size_t>(k)])) ==
                    row.kind) {
                    ClickDialog("lbSelect", k);
                    break;
                }
            }
        }
        // Exactly one packet must have gone out, whichever path the click took.
        const std::vector<protocol::Packet> sent = SentRaw();
        ASSERT_EQ(sent.size(), 1u);
        const protocol::Packet &packet = sent[0];
        // The header is checked here: byte 16 holds the number of wild records, byte 17 the number
        // of cards, byte 18 the kind and byte 19 is zero. Card ids follow from byte 20, and the
        // wild records from byte 40, four bytes each.
        EXPECT_EQ(packet[6], 1);
        EXPECT_EQ(packet[15], 2);
        EXPECT_EQ(packet[16], row.wilds.size());
        EXPECT_EQ(packet[17], row.ids.size());
        EXPECT_EQ(packet[18], row.kind);
        EXPECT_EQ(packet[19], 0);
        // The ids must come in reading order, not hand order. In the straight row the hand holds
        // 0, 4, 12, 16 and the wild 25, and the packet carries 0, 4, 25, 12, 16.
        for (std::size_t p = 0; p < row.ids.size(); ++p) {
            EXPECT_EQ(packet[20 + p], row.ids[p]) << "position " << p;
        }
        // For the pair row the record is {114, 9, 1, 25}. 114 is 7*16+2: a high nibble of 7, the
        // rank the wild is read as, and a low nibble of 2. Its last byte, 25, is the wild card's
        // id, as in the row's ids.
        for (std::size_t i = 0; i < row.wilds.size(); ++i) {
            for (std::size_t b = 0; b < 4; ++b) {
                EXPECT_EQ(packet[40 + 4 * i + b], row.wilds[i][b])
                    << "record " << i << " byte " << b;
            }
        }
        // The byte right after the last record must be zero. With one record, that is byte 44.
        EXPECT_EQ(packet[40 + 4 * row.wilds.size()], 0);
    }
}

// The table holds a pair of 6s, and slots 1 and 2 (17 and 18 in id terms, a pair of 7s) beat it.
// Card 48 and card 0 stay behind.
TEST_F(PlayTest, ASentPlayLeavesTheHandAndLiesAtTheSeatAtThePlayedCardSize) {
    Dealt();
    Hand({Card(48), Card(16), Card(17), Card(0)});
    MyTurn(2, {6, 6});
    // Set above zero so that the reset a sent play makes is visible.
    client->game.clocks.TimeoutCount = 3;
    Raise({1, 2});
    Click("Operation", 0);
    ASSERT_EQ(SentPlays().size(), 1u);

    // The size of a played card is taken from the first image of the cardImage1 array. Each played
    // image must match it and sit at the seat's PlayAnchor1 height.
    const platform::Element &sample = Main("cardImage1", 0);
    const game::Point anchor = client->game.seats.Hands[0].PlayAnchor1;
    const cards::PictureSlots &shown = client->cards.plays.ShownPlays[0];
    ASSERT_EQ(shown.Count, 2);
    for (int p = 0; p < 2; ++p) {
        const platform::Element &played =
            Main("cardImage0", shown.Slots[static_cast<std::size_t>(p)]);
        EXPECT_EQ(played.Width, sample.Width);
        EXPECT_EQ(played.Height, sample.Height);
        EXPECT_EQ(played.Top, anchor.Y);
        EXPECT_TRUE(played.Visible);
    }
    // The shown play keeps the image slots the cards had in the hand, 1 and 2, even though the
    // hand then closes up to two cards.
    EXPECT_EQ(shown.Slots[0], 1);
    EXPECT_EQ(shown.Slots[1], 2);
    const game::HandRecord &hand = client->game.seats.Hands[0];
    ASSERT_EQ(hand.CardCount, 2);
    EXPECT_EQ(hand.Cards[0].Code, Card(48));
    EXPECT_EQ(hand.Cards[1].Code, Card(0));
    EXPECT_EQ(client->game.clocks.TimeoutCount, 0);
    // A hand that still holds cards leaves LastPlayer at -1.
    EXPECT_EQ(client->game.round.LastPlayer, -1);
    ExpectPromptClosed();
    // Sending ends the turn, so the countdown picture and the turn clock go too.
    EXPECT_FALSE(Main("Time_Img").Visible);
    EXPECT_FALSE(Armed(net::kTurnClock));
}

// A raised card that is neither natural nor wild is no part of the play: it
// stays in the hand, lowered.
TEST_F(PlayTest, OnlyTheCardsThePlayUsesLeaveTheHand) {
    Dealt();
    // A code built directly with MakeCard, which the comment above describes as neither natural
    // nor wild.
    const rules::CardCode odd = rules::MakeCard(30, 2, 10, 4);
    Hand({odd, Card(16), Card(17)});
    MyTurn();
    Raise({0, 1, 2});
    Click("Operation", 0);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    // Only the two 7s count, so the odd card is left out of Count.
    EXPECT_EQ(sent[0].Count, 2);
    const game::HandRecord &hand = client->game.seats.Hands[0];
    ASSERT_EQ(hand.CardCount, 1);
    EXPECT_EQ(hand.Cards[0].Code, odd);
    EXPECT_FALSE(IsRaised(hand.Cards[0].Slot));
}

TEST_F(PlayTest, TheLastCardsOfTheHandMakeTheLocalPlayerTheLastPlayer) {
    Dealt();
    Hand({Card(16)});
    MyTurn();
    Raise({0});
    Click("Operation", 0);
    ASSERT_EQ(SentPlays().size(), 1u);
    // Playing the only card empties the hand. LastPlayer then becomes the local position, 0.
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 0);
    EXPECT_EQ(client->game.round.LastPlayer, 0);
}

TEST_F(PlayTest, AnIllegalOrTooLowSelectionShowsTheNoticeAndKeepsTheCardsRaised) {
    // In each row, kind and ranks set the play to beat (kind 0 is a lead) and raised lists the
    // slots lifted.
    struct Row {
        const char *name;
        int kind;
        std::vector<std::int16_t> ranks;
        std::vector<int> raised;
    };
    // Raising 7 and 40 on a lead is no play at all. The pair of 7s loses to the pair of ranks 12
    // on the table.
    const Row rows[] = {
        {"no play at all", 0, {}, {0, 2}},
        {"a pair below the pair on the table", 2, {12, 12}, {0, 1}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        Hand({Card(16), Card(17), Card(40)});
        MyTurn(row.kind, row.ranks);
        Raise(row.raised);
        Click("Operation", 0);
        // A refused selection raises the ChuPai notice topmost, sends nothing, keeps the turn and
        // leaves the cards raised for a second try.
        EXPECT_TRUE(client->forms.ChuPai.Visible);
        EXPECT_TRUE(client->forms.ChuPai.Topmost);
        EXPECT_TRUE(SentPlays().empty());
        for (int position : row.raised) {
            EXPECT_TRUE(IsRaised(position));
        }
        EXPECT_TRUE(client->game.round.MyTurn);
        EXPECT_TRUE(Main("Operation", 0).Visible);
        // Any button click hides the notice; so does its label.
        Click("Operation", 3);
        EXPECT_FALSE(client->forms.ChuPai.Visible);
        // The notice is shown again so that its label click can be checked apart from the button
        // click.
        cards::ShowChuPai(*client);
        client->forms.ChuPai.Events.Click(client->forms.ChuPai("Label1"));
        EXPECT_FALSE(client->forms.ChuPai.Visible);
    }
}

// The first half passes on a lead, where a pass is not allowed. The second half passes while
// following, where it is.
TEST_F(PlayTest, PassWhileLeadingOnlySoundsAndPassWhileFollowingSendsAndLowers) {
    Dealt();
    Hand({Card(16), Card(40)});
    MyTurn();
    Raise({0});
    // Earlier sounds are cleared so that only the pass click's sound is compared.
    sound.calls.clear();
    Click("Operation", 2);
    EXPECT_EQ(Played(), std::vector<std::string>{"sys080.wav"});
    EXPECT_TRUE(SentPlays().empty());
    EXPECT_TRUE(client->game.round.MyTurn);
    EXPECT_TRUE(Main("Operation", 2).Visible);
    EXPECT_TRUE(IsRaised(0));

    // The table holds a single of rank 14, so the local seat is following and may pass.
    MyTurn(1, {14});
    client->game.clocks.TimeoutCount = 2;
    Click("Operation", 2);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].IsPass);
    // The pass names the local seat by its mask, 1.
    EXPECT_EQ(sent[0].SeatMask, 1);
    EXPECT_FALSE(IsRaised(0));
    EXPECT_EQ(client->game.clocks.TimeoutCount, 0);
    ExpectPromptClosed();
    // After the pass, buttons 0 and 2 carry pictures 0 and 6, the pictures OpenPlayPrompt gives
    // them.
    EXPECT_EQ(Main("Operation", 0).Picture, client->table.Pictures.PlayButtonIds[0]);
    EXPECT_EQ(Main("Operation", 2).Picture, client->table.Pictures.PlayButtonIds[6]);
}

TEST_F(PlayTest, NoButtonOfTheTurnWorksOutsideTheTurn) {
    Dealt();
    Hand({Card(16), Card(40)});
    Raise({0});
    // The buttons are forced visible and enabled. This shows that the turn state, not the buttons'
    // look, blocks the play.
    for (int index = 0; index < 3; ++index) {
        Main("Operation", index).Visible = true;
        Main("Operation", index).Enabled = true;
        Click("Operation", index);
    }
    // A right click on a lowered card is checked here too: it plays the raised cards during a
    // turn, but not outside one.
    MouseDown("cardImage0", 1, platform::MouseButton::Right);
    EXPECT_TRUE(SentPlays().empty());
    EXPECT_TRUE(IsRaised(0));
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 2);
}

TEST_F(PlayTest, ARightClickOnALoweredCardOrTheTablePlaysTheRaisedCards) {
    // Pic1 is a single control, so it is reached with index -1. The card click uses image 0, which
    // is never raised here.
    for (const char *where : {"cardImage0", "Pic1"}) {
        SCOPED_TRACE(where);
        Dealt();
        Hand({Card(16), Card(40)});
        MyTurn();
        MouseDown(where, std::string(where) == "Pic1" ? -1 : 0, platform::MouseButton::Right);
        // A right click with nothing raised has nothing to play and must send nothing.
        EXPECT_TRUE(SentPlays().empty()) << "nothing raised, nothing sent";
        Raise({1});
        MouseDown(where, std::string(where) == "Pic1" ? -1 : 0, platform::MouseButton::Right);
        const std::vector<protocol::PlayRequest> sent = SentPlays();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].CardIds[0], 40);
        EXPECT_EQ(client->game.seats.Hands[0].CardCount, 1);
    }
}

TEST_F(PlayTest, ATimeOutOnALeadPlaysTheLastCardAsASingleWithItsWildRecord) {
    Dealt();
    Hand({Card(48), Card(16), kWildNine});
    MyTurn();
    // A little past the turn time, so the turn clock has surely run out.
    Second(client->game.clocks.TurnTime + 2);
    const std::vector<protocol::Packet> sent = SentRaw();
    ASSERT_EQ(sent.size(), 1u);
    const protocol::Packet &packet = sent[0];
    EXPECT_EQ(packet[15], 2);
    EXPECT_EQ(packet[16], 1);
    EXPECT_EQ(packet[17], 1);
    // The last card in the hand, slot 2, the wild 9, goes as a single (kind 1) with id 25. Its
    // record is 9*16+2 = 146: it stands for its own rank 9.
    EXPECT_EQ(packet[18], 1);
    EXPECT_EQ(packet[20], 25);
    EXPECT_EQ(packet[40], 9 * 16 + 2);
    EXPECT_EQ(packet[41], 9);
    EXPECT_EQ(packet[42], 1);
    EXPECT_EQ(packet[43], 25);

    // The timed-out card moves to the table like a played one: card size, the seat's PlayAnchor1
    // height and shown at slot 2.
    const platform::Element &played = Main("cardImage0", 2);
    EXPECT_EQ(played.Width, Main("cardImage1", 0).Width);
    EXPECT_EQ(played.Height, Main("cardImage1", 0).Height);
    EXPECT_EQ(played.Top, client->game.seats.Hands[0].PlayAnchor1.Y);
    EXPECT_EQ(client->cards.plays.ShownPlays[0].Count, 1);
    EXPECT_EQ(client->cards.plays.ShownPlays[0].Slots[0], 2);
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 2);
    // A time-out raises TimeoutCount from 0 to 1, where a chosen play sets it to 0.
    EXPECT_EQ(client->game.clocks.TimeoutCount, 1);
    ExpectPromptClosed();
    // The clock is done with the turn: it sends nothing more.
    Second(40);
    EXPECT_TRUE(SentRaw().empty());
}

TEST_F(PlayTest, ATimeOutWhileFollowingPassesWithTheCardsLowered) {
    Dealt();
    Hand({Card(48), Card(16)});
    MyTurn(1, {14});
    Raise({0});
    // While following, a time-out passes instead of playing. The raised card is lowered and stays
    // in the hand.
    Second(client->game.clocks.TurnTime + 2);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].IsPass);
    EXPECT_FALSE(IsRaised(0));
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 2);
    ExpectPromptClosed();
}

TEST_F(PlayTest, ATimeOutOnALeadWithAnEmptyHandSendsNothing) {
    Dealt();
    Hand({});
    MyTurn();
    // An empty hand has no last card to lead with, so the time-out sends nothing but still closes
    // the prompt.
    Second(client->game.clocks.TurnTime + 2);
    EXPECT_TRUE(SentRaw().empty());
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 0);
    ExpectPromptClosed();
}

TEST_F(PlayTest, TheTimeOutCountSaturatesAndTheBossKeysHidingStopsIt) {
    Dealt();
    Hand({Card(16)});
    // At the int16 maximum another time-out must not wrap the count round to a negative value.
    client->game.clocks.TimeoutCount = std::numeric_limits<std::int16_t>::max();
    MyTurn(1, {14});
    Second(client->game.clocks.TurnTime + 2);
    EXPECT_EQ(client->game.clocks.TimeoutCount, std::numeric_limits<std::int16_t>::max());

    client->game.clocks.TimeoutCount = 4;
    // With HiddenStopsTimeouts set, the time-out still passes, but the count stays at 4.
    client->game.clocks.HiddenStopsTimeouts = true;
    MyTurn(1, {14});
    Second(client->game.clocks.TurnTime + 2);
    EXPECT_EQ(client->game.clocks.TimeoutCount, 4);
    // SentPlays was not read after the first time-out, so both passes are counted here. Hiding
    // stops the count, not the pass.
    EXPECT_EQ(SentPlays().size(), 2u);
}

// Wherever the turn ends, every part of the prompt closes: a play button left
// up, a dialog left open or a table window left disabled would let the player
// act out of turn or lock the table.
TEST_F(PlayTest, ThePlayPromptClosesWhereverTheTurnEnds) {
    struct Row {
        // end is what ends the turn in each row. Each row opens the dialog and the notice first,
        // so every part of the prompt is open at once.
        const char *name;
        std::function<void()> end;
    };
    const std::vector<Row> rows = {
        {"the deal", [this] { Receive(Deal()); }},
        {"the table reset", [this] { game::ResetTable(*client); }},
        {"every prompt closed", [this] { game::CloseAllPrompts(*client); }},
        {"leaving the table", [this] { game::CloseTable(*client); }},
        {"the clock", [this] { Second(client->game.clocks.TurnTime + 2); }},
        {"the prompt closed by the turn passing on", [this] { cards::ClosePlayPrompt(*client); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        // 7, 7, 8 and the wild 9 have two readings, so raising all four and clicking play opens
        // the reading dialog. That dialog disables MainForm.
        Hand({Card(16), Card(17), Card(20), kWildNine});
        MyTurn();
        Raise({0, 1, 2, 3});
        Click("Operation", 0);
        ASSERT_TRUE(client->forms.frmSelect.Visible);
        ASSERT_FALSE(client->forms.MainForm.Enabled);
        cards::ShowChuPai(*client);
        row.end();
        ExpectPromptClosed();
        // MyPlayClock must also be off, or the clock would still act on a turn already over.
        EXPECT_FALSE(client->game.clocks.MyPlayClock);
    }
}

TEST_F(PlayTest, TheTableResetForgetsThePlayToBeat) {
    Dealt();
    // A pair of ranks 12 becomes the play to beat. After the reset, the kind and the count are
    // back to zero.
    MyTurn(2, {12, 12});
    game::ResetTable(*client);
    EXPECT_EQ(client->game.round.LastPlayKind, 0);
    EXPECT_EQ(client->game.round.LastPlayCount, 0);
}

TEST_F(PlayTest, OpeningThePromptShowsTheButtonsInFrontAndRunsTheLocalClock) {
    Dealt();
    // Hint state left over from an earlier turn. Opening the prompt must clear it.
    client->cards.plays.HintIndex = 3;
    client->cards.plays.HintReady = true;
    client->game.round.LastPlayKind = 2;
    // The flag decides whether the play to beat is kept: false keeps LastPlayKind at 2 and true
    // clears it, as for a lead.
    cards::OpenPlayPrompt(*client, false);
    EXPECT_EQ(client->game.round.LastPlayKind, 2);
    cards::OpenPlayPrompt(*client, true);
    EXPECT_EQ(client->game.round.LastPlayKind, 0);
    // Buttons 0, 1 and 2 take the pictures at indexes 0, 3 and 6 of PlayButtonIds.
    const int pictures[] = {0, 3, 6};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Main("Operation", i).Visible);
        EXPECT_TRUE(Main("Operation", i).Enabled);
        EXPECT_EQ(Main("Operation", i).Picture, client->table.Pictures.PlayButtonIds[pictures[i]]);
    }
    EXPECT_EQ(client->cards.plays.HintIndex, 0);
    EXPECT_FALSE(client->cards.plays.HintReady);
    EXPECT_TRUE(client->game.round.MyTurn);
    EXPECT_TRUE(client->game.round.AwaitingMyPlay);
    EXPECT_TRUE(client->game.clocks.MyPlayClock);
    EXPECT_TRUE(Armed(net::kTurnClock));
    // The countdown starts from the full turn time, shown in the Number caption.
    EXPECT_EQ(Main("Number").Caption, std::to_string(client->game.clocks.TurnTime));
}

}  // namespace
}  // namespace tw::testing
