// The card counter against the cards actually dealt: seeded whole games of
// the table server's own game logic with bots in every seat, the packets of
// one seat fed to a client. After every move the counter, and the panel
// beside the table, must show exactly the cards that are neither in that
// seat's hand nor played.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "cards/card_counter.h"
#include "cards/card_counter_panel.h"
#include "seeded_server_game.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

using Figures = std::array<int, cards::kCounterRanks + 1>;
constexpr std::size_t kWild = cards::kCounterRanks;

struct GameCase {
    const char *name;
    std::uint32_t seed;
    int localSeat;
    server::LandlordStage stage;
    int wildCount;  // 0: no wild cards
};

class CardCounterGamesTest : public StageFixture {
protected:
    // Every packet the server has sent the local seat since the last call,
    // handed to the client one per tick.
    void Flush() {
        const int count = static_cast<int>(inbox_.size());
        for (const protocol::Packet &packet : inbox_) {
            Deliver(packet);
        }
        inbox_.clear();
        Ticks(count + 1);
    }

    // What the local seat has not seen, as the server knows it.
    Figures Truth(const server::TableGame &table, int localSeat) const {
        std::array<bool, server::kDeckSize> known{};
        auto mark = [&known](const std::vector<rules::CardCode> &cards) {
            for (rules::CardCode card : cards) {
                known[static_cast<std::size_t>(rules::CardIdOf(card))] = true;
            }
        };
        mark(table.HandOf(localSeat));
        mark(table.PlayedCards());
        Figures truth{};
        for (const auto &[id, card] : deck_) {
            if (!known[static_cast<std::size_t>(id)]) {
                ++truth[rules::IsWild(card)
                            ? kWild
                            : static_cast<std::size_t>(rules::RankOf(card) - rules::kLowestRank)];
            }
        }
        return truth;
    }

    void Compare(const server::TableGame &table, int localSeat) {
        const cards::CardCounter &counter = client->cards.cardCounter.Count;
        if (!counter.Counting) {
            return;  // between a redeal's reset and its deal
        }
        ++comparisons_;
        const Figures truth = Truth(table, localSeat);
        Figures shown{};
        // Before the wild cards are turned over the panel counts them
        // under their own rank.
        const bool wildShown = client->game.round.BottomCardsAdded;
        for (int cell = 0; cell < cards::kCounterRanks; ++cell) {
            const int rank = rules::kLowestRank + cell;
            shown[static_cast<std::size_t>(cell)] = cards::UnseenOfRank(counter, rank);
            const int onPanel = truth[static_cast<std::size_t>(cell)] +
                                (!wildShown && rank == table.WildRank() ? truth[kWild] : 0);
            EXPECT_EQ(Main(cards::kCounterCount, cell).Caption, std::to_string(onPanel))
                << "panel cell " << cell;
        }
        shown[kWild] = counter.UnseenWild;
        EXPECT_EQ(shown, truth);
        EXPECT_EQ(Main(cards::kCounterCount, cards::kWildCell).Visible,
                  wildShown && table.WildCardCount() > 0);
        if (wildShown && table.WildCardCount() > 0) {
            EXPECT_EQ(Main(cards::kCounterCount, cards::kWildCell).Caption,
                      std::to_string(truth[kWild]));
        }
    }

    void PlayGame(const GameCase &game) {
        StartAndLogIn();
        game::ResetTable(*client);
        client->game.seats.Hands[0].SeatBit = server::SeatMask(game.localSeat);
        client->cards.cardCounter.On = true;

        SeededServerGame server(
            {game.seed, game.localSeat, game.stage, game.wildCount},
            [this](const protocol::Packet &packet) { inbox_.push_back(packet); });
        server.Play(
            [this](const server::DealtCards &dealt) {
                deck_.clear();
                for (const auto &hand : dealt.Hands) {
                    for (rules::CardCode card : hand) {
                        deck_[rules::CardIdOf(card)] = card;
                    }
                }
                for (rules::CardCode card : dealt.Bottom) {
                    deck_[rules::CardIdOf(card)] = card;
                }
                ASSERT_EQ(deck_.size(), static_cast<std::size_t>(server::kDeckSize));
            },
            [this, &server, &game](int move) {
                Flush();
                SCOPED_TRACE("move " + std::to_string(move));
                Compare(server.Table(), game.localSeat);
            });
        // The sheet has come: the figures are the two hands it shows.
        EXPECT_FALSE(client->game.GameInProgress);
    }

    std::vector<protocol::Packet> inbox_;
    std::map<int, rules::CardCode> deck_;
    int comparisons_ = 0;
};

TEST_F(CardCounterGamesTest, MatchesTheDealtCardsAfterEveryMoveOfSeededGames) {
    using server::LandlordStage;
    const GameCase games[] = {
        {"seat 0, call stage, four wild cards", 4, 0, LandlordStage::Call, 4},
        {"seat 1, call stage, four wild cards", 7, 1, LandlordStage::Call, 4},
        {"seat 2, points bidding, two wild cards", 11, 2, LandlordStage::Points, 2},
        {"seat 0, points bidding, one wild card", 19, 0, LandlordStage::Points, 1},
        {"seat 1, call stage, three wild cards", 23, 1, LandlordStage::Call, 3},
        {"seat 2, call stage, no wild cards", 31, 2, LandlordStage::Call, 0},
        {"seat 0, points bidding, no wild cards", 42, 0, LandlordStage::Points, 0},
        {"seat 2, call stage, four wild cards", 57, 2, LandlordStage::Call, 4},
    };
    for (const GameCase &game : games) {
        SCOPED_TRACE(game.name);
        const int before = comparisons_;
        PlayGame(game);
        // Every game is compared many times: after its deal and every move.
        EXPECT_GT(comparisons_ - before, 20);
    }
}

}  // namespace
}  // namespace tw::testing
