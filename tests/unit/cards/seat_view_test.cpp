// The local seat as the bots' library sees it: the plays the server reported
// in order, the bottom cards, the counts; and what auto-play and the lead
// suggestion do with the library's answers.
#include "cards/seat_view.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cards/auto_play.h"
#include "cards/hint_press.h"
#include "game/table_lifecycle.h"
#include "platform/profile_file.h"
#include "turn_fixture.h"

namespace tw::testing {
namespace {

using protocol::WireCard;

class SeatViewTest : public TurnFixture {
protected:
    // A play report of the seat mask `acting`, the turn going on to the
    // next seat (mask 2 -> 1 -> 4 -> 2).
    static protocol::Packet Report(std::uint8_t acting, std::vector<WireCard> cards, int kind) {
        protocol::PlayReport report;
        report.ActingSeatMask = acting;
        report.NextSeatMask = acting == 2 ? 1 : acting == 1 ? 4 : 2;
        report.Kind = static_cast<std::uint8_t>(kind);
        report.Count = static_cast<std::uint8_t>(cards.size());
        std::copy(cards.begin(), cards.end(), report.Cards.begin());
        return report.Encode();
    }

    // Position 1 (mask 2) is landlord and has led a pair of 6s; the local
    // seat passed, position 2 beat it with a natural 7 and the wild 9 read
    // as a 7, and the landlord passed: the local seat is to answer.
    void PlayedSoFar() {
        Dealt();
        Receive(CalledMessage(2, 1));
        Receive(BottomMessage(2));
        Receive(Report(2, {}, 0));  // the silent opening: the landlord leads
        Receive(Report(2, {Card(13), Card(14)}, 2));
        Receive(Report(1, {}, 0));
        Receive(Report(4, {Card(17), (Card(26, true) & ~0xF0u) | (7u << 4)}, 2));
        Receive(Report(2, {}, 0));
    }

    std::vector<int> Ids(const std::vector<rules::CardCode> &cards) {
        std::vector<int> ids;
        for (rules::CardCode card : cards) {
            ids.push_back(rules::CardIdOf(card));
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(SeatViewTest, HoldsThePlaysInOrderTheBottomAndTheCountsAndForgetsThemWithTheTable) {
    PlayedSoFar();
    const bot::SeatView view = cards::LocalSeatView(*client);
    EXPECT_TRUE(bot::IsConsistent(view));
    EXPECT_EQ(view.Seat, 0);
    EXPECT_EQ(view.Landlord, 1);
    EXPECT_EQ(view.Hand.size(), 17u);
    EXPECT_EQ(view.CardCounts, (std::array<int, 3>{17, 18, 15}));
    EXPECT_EQ(Ids(view.Bottom), (std::vector<int>{5, 33, 49}));
    EXPECT_EQ(view.WildRank, 9);
    EXPECT_EQ(Ids(view.WildCards), (std::vector<int>{25, 26}));
    ASSERT_EQ(view.Plays.size(), 4u) << "the silent opening is no turn";
    const int seats[] = {1, 0, 2, 1};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(view.Plays[k].Seat, seats[k]) << k;
    }
    EXPECT_TRUE(view.Plays[1].Move.IsPass());
    // The wild card as the hand holds it, read as a 7.
    const bot::Play &sevens = view.Plays[2].Move;
    EXPECT_EQ(sevens.Kind, rules::PlayKind::Pair);
    ASSERT_EQ(sevens.Cards.size(), 2u);
    EXPECT_EQ(sevens.Cards[1], Card(26, true));
    EXPECT_EQ(sevens.Ranks, (std::vector<std::int16_t>{7, 7}));
    // The play to beat is position 2's pair.
    EXPECT_EQ(bot::PlayToBeatOf(view).Seat, 2);

    game::ResetTable(*client);
    const bot::SeatView fresh = cards::LocalSeatView(*client);
    EXPECT_TRUE(fresh.Plays.empty());
    EXPECT_TRUE(fresh.Bottom.empty());
}

TEST_F(SeatViewTest, AutoPlaySendsTheLibrarysPlay) {
    PlayedSoFar();
    const bot::Play chosen = bot::DecidePlay(cards::LocalSeatView(*client), bot::Level::Normal,
                                             cards::LocalDecisionSeed(*client));
    Click("AutoPlayButton", -1);
    MyTurn(2, {7, 7});
    Ticks(25);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].IsPass, chosen.IsPass());
    std::vector<int> ids(sent[0].CardIds.begin(), sent[0].CardIds.begin() + sent[0].Count);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, Ids(chosen.Cards));
}

// A server's report of a kind or a reading off the rules' scales makes a view
// the library does not read: auto-play answers as it did before the library.
TEST_F(SeatViewTest, APlayOffTheRulesScalesLeavesTheViewUnread) {
    for (const auto &[kind, reading] : {std::pair{200, 7u}, std::pair{2, 0u}}) {
        SCOPED_TRACE(kind);
        Dealt();
        Receive(CalledMessage(2, 1));
        Receive(BottomMessage(2));
        Receive(Report(2, {}, 0));
        Receive(Report(2, {Card(13), Card(14)}, 2));
        Receive(Report(1, {}, 0));
        Receive(Report(4, {Card(17), (Card(26, true) & ~0xF0u) | (reading << 4)}, kind));
        Receive(Report(2, {}, 0));
        EXPECT_FALSE(bot::IsConsistent(cards::LocalSeatView(*client)));
        Click("AutoPlayButton", -1);
        MyTurn(2, {7, 7});
        Ticks(25);
        EXPECT_EQ(SentPlays().size(), 1u);
        Click("AutoPlayButton", -1);
    }
}

TEST_F(SeatViewTest, TheLeadSuggestionRaisesTheLibrarysLeadsInTurnWhenSwitchedOn) {
    PlayedSoFar();
    Receive(Report(1, {Card(24), Card(27)}, 2));  // the local pair of 9s
    Receive(Report(4, {}, 0));
    Receive(Report(2, {}, 0));
    // The hand without the 9s, as the play took them.
    Hand({Card(0), Card(53), Card(4), Card(8), Card(12), Card(16), Card(20), Card(25, true),
          Card(28), Card(32), Card(36), Card(40), Card(44), Card(52), Card(2)});
    MyTurn(0);
    auto raised = [this] {
        std::vector<int> ids;
        const game::HandRecord &hand = client->game.seats.Hands[0];
        for (int k = 0; k < hand.CardCount; ++k) {
            if (IsRaised(k)) {
                ids.push_back(rules::CardIdOf(hand.Cards[static_cast<std::size_t>(k)].Code));
            }
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Off by default: the press on a lead only sounds.
    Click("Operation", 1);
    EXPECT_TRUE(raised().empty());

    // Switched on, kept in the settings file and read back at the next start.
    std::string folder = (std::filesystem::temp_directory_path() / "tw-lead-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    desktop.configFolder = folder;
    cards::SetLeadHintOn(*client, true);
    EXPECT_EQ(platform::GetProfileString(std::filesystem::path(folder) / "settings.ini",
                                         cards::kLeadHintSection, cards::kLeadHintKey, "-", 8),
              "1");
    client->cards.plays.LeadHintOn = false;
    cards::LoadLeadHintSetting(*client);
    EXPECT_TRUE(client->cards.plays.LeadHintOn);
    std::filesystem::remove_all(folder);
    const std::vector<bot::Play> leads = bot::RankPlays(
        cards::LocalSeatView(*client), bot::Level::Normal, cards::LocalDecisionSeed(*client));
    ASSERT_GE(leads.size(), 2u);
    Click("Operation", 1);
    EXPECT_EQ(raised(), Ids(leads[0].Cards));
    Click("Operation", 1);
    EXPECT_EQ(raised(), Ids(leads[1].Cards));
    // The raised lead plays with the play button.
    Click("Operation", 0);
    ASSERT_EQ(SentPlays().size(), 1u);
}

}  // namespace
}  // namespace tw::testing
