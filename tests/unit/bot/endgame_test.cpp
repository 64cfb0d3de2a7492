// Small endgames on hands the seat can work out, whose winning first plays are known by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/bot/bot.h"

namespace tw::bot {
namespace {

constexpr int X = rules::kSmallJokerRank;
constexpr int D = rules::kBigJokerRank;
constexpr int W = 0;  // a wild card in a hand of the table below

// A view of `seat` leading freely, with the given hands (by rank) left and every other card of
// the deck already played by `seat` itself. With a wild rank, all four of its cards are wild.
SeatView Endgame(int seat, int landlord, const std::array<std::vector<int>, 3> &hands,
                 int wildRank) {
    std::vector<rules::CardCode> deck;
    for (int id = 0; id < 54; ++id) {
        const int rank = id < 52 ? rules::kLowestRank + id / 4 : X + (id - 52);
        const bool wild = rank == wildRank;
        deck.push_back(rules::MakeCard(id, wild ? 1 : 0, rank, id < 52 ? 1 << (id % 4) : 1));
    }
    SeatView view;
    view.Seat = seat;
    view.Landlord = landlord;
    view.WildRank = wildRank;
    for (rules::CardCode card : deck) {
        if (rules::IsWild(card)) {
            view.WildCards.push_back(card);
        }
    }
    for (int other = 0; other < 3; ++other) {
        for (int rank : hands[static_cast<std::size_t>(other)]) {
            const auto found = std::find_if(deck.begin(), deck.end(), [&](rules::CardCode card) {
                return rank == W ? rules::IsWild(card)
                                 : !rules::IsWild(card) && rules::RankOf(card) == rank;
            });
            if (other == seat) {
                view.Hand.push_back(*found);
            }
            deck.erase(found);
        }
        view.CardCounts[static_cast<std::size_t>(other)] =
            static_cast<int>(hands[static_cast<std::size_t>(other)].size());
    }
    for (std::size_t first = 0; first < deck.size(); first += rules::kMaxCards) {
        Play gone{rules::PlayKind::Single, {}, {}};
        for (std::size_t k = first; k < std::min(deck.size(), first + rules::kMaxCards); ++k) {
            gone.Cards.push_back(deck[k]);
            gone.Ranks.push_back(static_cast<std::int16_t>(rules::RankOf(deck[k])));
        }
        view.Plays.push_back({seat, gone});
    }
    return view;
}

std::vector<int> SortedRanks(const Play &play) {
    std::vector<int> ranks(play.Ranks.begin(), play.Ranks.end());
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}

struct Row {
    const char *name;
    int seat;
    int landlord;
    std::array<std::vector<int>, 3> hands;
    int wildRank;
    std::vector<std::vector<int>> winning;  // the first plays that win, ranks as read
};
// Every first play that wins is listed: the others lose.
const std::vector<Row> &Rows() {
    static const std::vector<Row> rows = {
        {"a single would let a farmer out: lead the pair or the 2",
         0,
         0,
         {{{4, 4, 15}, {13}, {13}}},
         0,
         {{4, 4}, {15}}},
        {"feed the partner next in turn, never the pair the landlord beats",
         2,
         0,
         {{{13, 13}, {13}, {3, 4, 4}}},
         0,
         {{3}, {4}}},
        {"the rocket or the pair first, never the low single",
         0,
         0,
         {{{X, D, 3, 3}, {15}, {15}}},
         0,
         {{3, 3}, {X, D}, {X}, {D}}},
        {"a wild card makes the pair; alone it is only a 9",
         0,
         0,
         {{{W, 5, 15}, {13}, {13}}},
         9,
         {{5, 5}, {15}, {15, 15}}},
    };
    return rows;
}

TEST(Endgame, TheFirstPlayIsOneThatWins) {
    for (const Row &row : Rows()) {
        SCOPED_TRACE(row.name);
        const SeatView view = Endgame(row.seat, row.landlord, row.hands, row.wildRank);
        ASSERT_TRUE(IsConsistent(view));
        for (const Level level : {Level::Normal, Level::Hard}) {
            SCOPED_TRACE(std::string(LevelName(level)));
            for (std::uint32_t seed : {1u, 2u, 3u}) {
                const Play play = DecidePlay(view, level, seed);
                EXPECT_NE(std::find(row.winning.begin(), row.winning.end(), SortedRanks(play)),
                          row.winning.end())
                    << "kind " << rules::KindNumber(play.Kind) << ", " << play.Cards.size()
                    << " cards";
            }
        }
    }
}

// On an endgame the search solves, every play's chance is certain: 1 for the
// plays that win, 0 for the others.
TEST(Endgame, WinChancesAreCertainWhereTheSearchSolvesIt) {
    for (const Row &row : Rows()) {
        SCOPED_TRACE(row.name);
        const SeatView view = Endgame(row.seat, row.landlord, row.hands, row.wildRank);
        const std::vector<Play> plays = LegalPlays(view);
        ASSERT_FALSE(plays.empty());
        const std::vector<double> chances = WinChances(view, plays, Level::Hard, 7);
        ASSERT_EQ(chances.size(), plays.size());
        for (std::size_t k = 0; k < plays.size(); ++k) {
            const bool wins = std::find(row.winning.begin(), row.winning.end(),
                                        SortedRanks(plays[k])) != row.winning.end();
            EXPECT_EQ(chances[k], wins ? 1.0 : 0.0)
                << "play " << k << " of " << plays[k].Cards.size() << " cards";
        }
    }
    // Nothing to weigh: the easy level, and a view before the landlord is known.
    const SeatView view = Endgame(0, 0, {{{4, 4, 15}, {13}, {13}}}, 0);
    EXPECT_TRUE(WinChances(view, LegalPlays(view), Level::Easy, 1).empty());
    SeatView early = view;
    early.Landlord = -1;
    EXPECT_TRUE(WinChances(early, LegalPlays(view), Level::Hard, 1).empty());
}

TEST(Levels, NamesParseBackAndNothingElseParses) {
    for (const Level level : {Level::Easy, Level::Normal, Level::Hard}) {
        EXPECT_EQ(ParseLevel(LevelName(level)), level);
    }
    for (const char *text : {"", "Hard", "medium", "hard "}) {
        EXPECT_FALSE(ParseLevel(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace tw::bot
