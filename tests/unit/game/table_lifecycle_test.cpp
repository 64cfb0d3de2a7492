// Seat arithmetic and the table resets.
#include "game/table_lifecycle.h"

#include "client_fixture.h"
#include "net/lobby_link.h"
#include "net/send_queue.h"

namespace tw::testing {
namespace {

using ResetTest = ClientFixture;

// Checks the seat helpers and the two table resets. HighBit gives the index of the highest set
// bit, and 0 for an empty mask. ViewPosOf places a seat mask relative to the local seat's mask,
// and the expected rows follow (seat − own + 3) mod 3 for seats 0–2. The reset tests seed game,
// socket and form state through ClientFixture, call game::ResetTable and game::ResetGame, and
// check what each clears, what survives and which layout values come back.
TEST(Seats, HighBitAndViewPos) {
    struct Row {
        std::uint32_t value;
        int bit;
    };
    // Values 0 and 1 both expect 0, so HighBit alone cannot tell an empty mask from seat 0; 6
    // expects 2 because only the top bit counts.
    for (const Row &row : {Row{0, 0}, Row{1, 0}, Row{2, 1}, Row{3, 1}, Row{4, 2}, Row{6, 2},
                           Row{8, 3}, Row{255, 7}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(game::HighBit(row.value), row.bit);
    }
    // Own seat 2 (mask 4): seat 0 sits at position 1, seat 1 at position 2.
    EXPECT_EQ(game::ViewPosOf(4, 4), 0);
    EXPECT_EQ(game::ViewPosOf(1, 4), 1);
    EXPECT_EQ(game::ViewPosOf(2, 4), 2);
    EXPECT_EQ(game::ViewPosOf(1, 1), 0);
    EXPECT_EQ(game::ViewPosOf(2, 1), 1);
    EXPECT_EQ(game::ViewPosOf(4, 1), 2);
}

TEST_F(ResetTest, AFullResetDropsQueuedPacketsButNeverReceivedBytes) {
    StartAndLogIn();
    client->game.GameInProgress = true;
    net::SendPacket(*client, protocol::NewPacket(protocol::kPlay, 1));
    const auto next = ServerPacket(200, 42, 0);
    // Splitting the packet leaves its first 100 bytes in the receive buffer across the full reset,
    // so the test can show the reset does not touch inbound data while the rest arrives
    // afterwards.
    socket.Deliver({next.begin(), next.begin() + 100});  // a part-received Packet
    game::ResetGame(*client, true);
    EXPECT_TRUE(client->net.Send.Empty());
    EXPECT_FALSE(client->game.GameInProgress);
    socket.Deliver({next.begin() + 100, next.end()});
    Ticks(3);
    // Nothing reaches the socket even after the ticks, so the play packet queued before the reset
    // was discarded rather than only delayed.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(client->net.Tag.Low, 42);  // dispatched whole, in step
}

TEST_F(ResetTest, ResetsClearTheGameButKeepTheRunTotals) {
    StartAndLogIn();
    auto &game = client->game;
    game.seats.RunTotals = {10, -5, -5};
    game.seats.GamesPlayed = 4;
    game.round.BaseScore = 30;
    game.round.WildCard = 0x01000305;
    game.seats.Hands[1].CardCount = 17;
    game.seats.Hands[1].Cards[3].Slot = 3;
    game.round.BombList[0] = 2;
    auto &main = client->forms.MainForm;
    main("cardImage0", 7).Visible = true;
    main("cardImage0", 7).Picture = 62;
    main("imgDizhu").Visible = true;
    client->cards.plays.ShownPlays[2].Count = 3;
    client->cards.plays.FirstPlay = false;

    game::ResetTable(*client);
    // Together the two resets must zero the round fields, hands and card images while RunTotals
    // and GamesPlayed, set above, stay untouched.
    game::ResetGame(*client, false);
    EXPECT_EQ(game.seats.RunTotals, (std::array<double, 3>{10, -5, -5}));
    EXPECT_EQ(game.seats.GamesPlayed, 4);
    EXPECT_EQ(game.round.BaseScore, 0);
    EXPECT_EQ(game.round.WildCard, -1);
    EXPECT_EQ(game.seats.Hands[1].CardCount, 0);
    EXPECT_EQ(game.seats.Hands[1].Cards[3].Slot, -1);
    EXPECT_EQ(game.round.BombList[0], 0);
    EXPECT_FALSE(main("cardImage0", 7).Visible);
    EXPECT_EQ(main("cardImage0", 7).Picture, 0);
    EXPECT_EQ(main("cardImage0", 7).Width, 90);
    EXPECT_FALSE(main("imgDizhu").Visible);
    EXPECT_EQ(client->cards.plays.ShownPlays[2].Count, 0);
    EXPECT_TRUE(client->cards.plays.FirstPlay);
    EXPECT_EQ(game.seats.Hands[1].PlayAnchor1, (game::Point{220, 280}));
    EXPECT_EQ(game.HandTop, 565);

    // A second reset changes nothing more.
    std::vector<std::tuple<std::string, int, bool, int, int>> before;
    for (const auto &element : main.Elements()) {
        before.emplace_back(element.Name, element.Index, element.Visible, element.Picture,
                            element.Width);
    }
    game::ResetTable(*client);
    std::size_t i = 0;
    // The comparison indexes `before` in step, so it relies on Elements() yielding the same
    // elements in the same order on each call.
    for (const auto &element : main.Elements()) {
        EXPECT_EQ(before[i++], std::make_tuple(element.Name, element.Index, element.Visible,
                                               element.Picture, element.Width));
    }
}

TEST_F(ResetTest, TheSmallLayoutScalesAnchors) {
    // The screen is set before StartAndLogIn so that the reset below lays the table out for
    // 800×600, giving other anchors and a smaller hand top than the 565 checked in the previous
    // test.
    desktop.screen = {800, 600};
    StartAndLogIn();
    game::ResetTable(*client);
    EXPECT_EQ(client->game.seats.Hands[2].PlayAnchor1, (game::Point{625, 218}));
    EXPECT_EQ(client->game.HandTop, 441);
    EXPECT_EQ(client->forms.MainForm("cardImage0", 0).Height, 93);
}

}  // namespace
}  // namespace tw::testing
