// The deal and the local hand's row: faces, raising, sorting, restoring.
#include "cards/hand_display.h"
#include "cards/rules/card.h"
#include "client_fixture.h"
#include "game/table_lifecycle.h"
#include "net/protocol/deal_messages.h"

namespace tw::testing {
namespace {

using rules::CardCode;
using rules::MakeCard;

// Card id as the table server numbers them: rank 3 + id / 4, suit id % 4.
CardCode Card(int id, bool wild = false) {
    if (id >= 52) {
        return MakeCard(id, 0, id == 52 ? rules::kSmallJokerRank : rules::kBigJokerRank, 1);
    }
    return MakeCard(id, wild ? 1 : 0, 3 + id / 4, 1 << (id % 4));
}

class DealTest : public ClientFixture {
protected:
    protocol::Packet Deal(std::uint8_t wildCount = 2) {
        protocol::Deal deal;
        // 3..K of one suit, the two jokers, a wild 9 and a natural 9: an
        // unsorted hand of 17.
        const int ids[] = {0, 53, 4, 8, 12, 16, 20, 24, 25, 28, 32, 36, 40, 44, 52, 2, 27};
        for (int i = 0; i < protocol::kDealtCards; ++i) {
            deal.Hand[static_cast<std::size_t>(i)] = Card(ids[i], ids[i] == 25);
        }
        deal.WildCard = Card(25, true);
        deal.WildCardCount = wildCount;
        deal.WildCards = {Card(25, true), Card(26, true), Card(27, true), Card(24, true)};
        return deal.Encode();
    }
    void Dealt() {
        StartAndLogIn();
        game::ResetTable(*client);  // as when the third player sat down
        client->game.seats.Hands[0].SeatBit = 1;
        Deliver(Deal());
        Ticks(2);
        sound.calls.clear();
    }
    platform::Element &Picture(int position) {
        return client->forms.MainForm(
            "cardImage0",
            client->game.seats.Hands[0].Cards[static_cast<std::size_t>(position)].Slot);
    }
    std::vector<int> Ranks() {
        std::vector<int> ranks;
        for (int k = 0; k < client->game.seats.Hands[0].CardCount; ++k) {
            ranks.push_back(
                rules::RankOf(client->game.seats.Hands[0].Cards[static_cast<std::size_t>(k)].Code));
        }
        return ranks;
    }
    std::vector<std::string> Effects() {
        std::vector<std::string> played;
        for (const auto &call : sound.calls) {
            if (call.What == "play") {
                played.push_back(call.Path.substr(call.Path.rfind('/') + 1));
            }
        }
        return played;
    }
    void MouseDown(int slot, platform::MouseButton button = platform::MouseButton::Left) {
        platform::Form &main = client->forms.MainForm;
        main.Events.MouseDown(main("cardImage0", slot), button, 0, 0, 0);
    }
    void Click(const char *name, int index) {
        platform::Form &main = client->forms.MainForm;
        main.Events.Click(main(name, index));
    }
};

TEST_F(DealTest, TheDealLaysOutTheTable) {
    StartAndLogIn();
    game::ResetTable(*client);  // as when the third player sat down
    client->forms.frmExit.Visible = true;
    client->forms.MainForm("OK", 1).Visible = true;
    Deliver(Deal());
    Ticks(2);
    const auto &game = client->game;
    EXPECT_TRUE(game.GameInProgress);
    EXPECT_FALSE(client->timers.TimerKeepAlive->Enabled());
    EXPECT_FALSE(client->forms.frmExit.Visible);
    EXPECT_FALSE(client->forms.MainForm("OK", 1).Visible);
    EXPECT_TRUE(game.ButtonLocked[game::kContinueButton]);
    // A locked continue button does not look as if it could start anything.
    EXPECT_TRUE(client->forms.MainForm("AnNiu", game::kContinueButton).Faded);
    EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{1127}));
    EXPECT_EQ(game.round.WildCardCount, 2);
    EXPECT_EQ(game.round.WildCards[1], Card(26, true));
    EXPECT_EQ(rules::RankOf(static_cast<CardCode>(game.round.WildCard)), 9);

    // Sorted by rank, the wild 9 among the natural 9s; the row is centred on
    // the anchor: the first card's left edge at 500 - 35.1 - 9.9 x 17.
    ASSERT_EQ(game.seats.Hands[0].CardCount, 17);
    EXPECT_EQ(Ranks(),
              (std::vector<int>{17, 16, 14, 13, 12, 11, 10, 9, 9, 9, 8, 7, 6, 5, 4, 3, 3}));
    EXPECT_EQ(Picture(0).Left, 296);
    EXPECT_EQ(Picture(16).Left, 613);  // 296.6 + 16 x 0.22 x 90
    for (int k = 0; k < 17; ++k) {
        EXPECT_TRUE(Picture(k).Visible);
        EXPECT_EQ(Picture(k).Top, game.HandTop);
        EXPECT_EQ(Picture(k).Picture,
                  client->table.Pictures.CardFaceIds[static_cast<std::size_t>(rules::FaceIndexOf(
                      game.seats.Hands[0].Cards[static_cast<std::size_t>(k)].Code))]);
    }
    EXPECT_EQ(game.seats.Hands[1].CardCount, 17);
    EXPECT_TRUE(client->forms.MainForm("shanImage", 0).Visible);
    EXPECT_TRUE(client->forms.MainForm("imgDipai", 2).Visible);
    EXPECT_TRUE(client->forms.MainForm("Operation", 3).Visible);
    EXPECT_FALSE(client->forms.MainForm("Operation", 0).Visible);
}

TEST_F(DealTest, MalformedDealsTakeTheFatalPath) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        hub.ClearLog();
        StartAndLogIn();
        protocol::Packet packet = Deal();
        if (variant == 0) {
            packet[96] = 5;  // more wild cards than a deck has
        } else {
            packet[16 + 4 * 3 + 3] = 0x80;  // a card with its top bit set
        }
        Deliver(packet);
        EXPECT_TRUE(Terminates([&] { Ticks(2); }));
        EXPECT_FALSE(client->game.GameInProgress);
        socket.Close();
    }
}

TEST_F(DealTest, ClickingRaisesAndLowersHandCardsOnly) {
    Dealt();
    const int slot = client->game.seats.Hands[0].Cards[4].Slot;
    const int top = client->game.HandTop;
    MouseDown(slot);
    EXPECT_EQ(client->forms.MainForm("cardImage0", slot).Top,
              top - client->forms.MainForm("cardImage0", slot).Height / 5);
    MouseDown(slot);
    EXPECT_EQ(client->forms.MainForm("cardImage0", slot).Top, top);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"sys020.wav", "sys030.wav"}));

    // A right click does not raise; a picture that shows no hand card is not
    // a hand card.
    MouseDown(slot, platform::MouseButton::Right);
    EXPECT_EQ(client->forms.MainForm("cardImage0", slot).Top, top);
    client->game.seats.Hands[0].CardCount = 16;
    const int played = client->game.seats.Hands[0].Cards[16].Slot;
    MouseDown(played);
    EXPECT_EQ(client->forms.MainForm("cardImage0", played).Top, top);
}

TEST_F(DealTest, SortingKeepsRaisedCardsWithTheirCards) {
    Dealt();
    client->forms.MainForm("imgDizhu").Visible = true;  // the landlord is known
    // Raise the big joker (position 0) and the natural 3 of the pair of 3s.
    MouseDown(Picture(0).Index);
    const CardCode raisedThree = client->game.seats.Hands[0].Cards[15].Code;
    MouseDown(Picture(15).Index);
    auto raisedCodes = [&] {
        std::vector<CardCode> codes;
        for (int k = 0; k < client->game.seats.Hands[0].CardCount; ++k) {
            if (Picture(k).Top < client->game.HandTop) {
                codes.push_back(
                    client->game.seats.Hands[0].Cards[static_cast<std::size_t>(k)].Code);
            }
        }
        std::sort(codes.begin(), codes.end());
        return codes;
    };
    std::vector<CardCode> before{Card(53), raisedThree};
    std::sort(before.begin(), before.end());

    Click("Operation", 3);  // by group, wild cards apart
    EXPECT_FALSE(client->game.round.RankArranged);
    EXPECT_TRUE(rules::IsWild(client->game.seats.Hands[0].Cards[0].Code));
    EXPECT_EQ(raisedCodes(), before);
    Click("Operation", 3);  // by rank again, wild cards apart
    EXPECT_TRUE(client->game.round.RankArranged);
    EXPECT_TRUE(rules::IsWild(client->game.seats.Hands[0].Cards[0].Code));
    EXPECT_EQ(raisedCodes(), before);

    // Restore lowers them all; again, nothing changes.
    Click("Operation", 5);
    EXPECT_TRUE(raisedCodes().empty());
    Click("Operation", 5);
    EXPECT_TRUE(raisedCodes().empty());
}

TEST_F(DealTest, AnInvalidFaceHandsTheTableBackToTheLobby) {
    Dealt();
    hub.ClearLog();
    const int before = client->forms.MainForm("cardImage0", 0).Picture;
    for (int face : {1, 2, 34, 64}) {
        SCOPED_TRACE(face);
        EXPECT_FALSE(cards::ShowCardFace(*client, 0, 0, face));
        EXPECT_EQ(client->forms.MainForm("cardImage0", 0).Picture, before);
    }
    EXPECT_EQ(client->forms.MainForm.State, platform::WindowState::Minimised);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 4);
}

}  // namespace
}  // namespace tw::testing
