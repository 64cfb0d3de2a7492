// Helpers shared by the rules tests: building cards, deals and expected readings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "cards/rules/card.h"
#include "cards/rules/reading.h"

namespace tw::rules::testing {

// Card ids follow the deck order 0..53: (rank - 3) * 4 + suit index, 52 and 53 the jokers.
inline CardCode DeckCard(int deckIndex, bool wild = false) {
    if (deckIndex >= 52) {
        return MakeCard(deckIndex, 0, deckIndex == 52 ? kSmallJokerRank : kBigJokerRank, 1);
    }
    const int rank = deckIndex / 4 + kLowestRank;
    return MakeCard(deckIndex, wild ? 1 : 0, rank, 1 << (deckIndex % 4));
}

inline CardCode Natural(int rank, int suitIndex = 0) {
    if (rank >= kSmallJokerRank) {
        return DeckCard(rank == kSmallJokerRank ? 52 : 53);
    }
    return DeckCard((rank - kLowestRank) * 4 + suitIndex);
}

inline CardCode Wild(int rank, int suitIndex = 0) {
    return DeckCard((rank - kLowestRank) * 4 + suitIndex, true);
}

// Natural cards of the given ranks, each copy of a rank in the next suit.
inline std::vector<CardCode> Naturals(std::initializer_list<int> ranks) {
    std::vector<CardCode> cards;
    std::array<int, 18> suitsUsed{};
    for (int rank : ranks) {
        cards.push_back(Natural(rank, suitsUsed[static_cast<std::size_t>(rank)]++ % 4));
    }
    return cards;
}

// `count` wild cards of the wild rank, appended after the natural cards (selection order).
inline std::vector<CardCode> WithWild(std::vector<CardCode> cards, int count, int wildRank) {
    for (int i = 0; i < count; ++i) {
        cards.push_back(Wild(wildRank, i));
    }
    return cards;
}

inline std::vector<std::int16_t> RankEntries(const Reading &row, int count) {
    return {row.begin() + kFirstRankEntry, row.begin() + kFirstRankEntry + count};
}

inline std::vector<std::int16_t> WildEntries(const Reading &row) {
    std::vector<std::int16_t> wild;
    for (int i = 0; i < kMaxWildCards && row[static_cast<std::size_t>(kFirstWildEntry + i)] != 0;
         ++i) {
        wild.push_back(row[static_cast<std::size_t>(kFirstWildEntry + i)]);
    }
    return wild;
}

struct ExpectedReading {
    PlayKind kind;
    std::vector<std::int16_t> wild;
    std::vector<std::int16_t> ranks;
};

// The whole row: kind, wild readings, ranks, and zero in every entry not named.
inline Reading RowOf(const ExpectedReading &expected) {
    Reading row{};
    row[0] = static_cast<std::int16_t>(expected.kind);
    std::copy(expected.wild.begin(), expected.wild.end(), row.begin() + kFirstWildEntry);
    std::copy(expected.ranks.begin(), expected.ranks.end(), row.begin() + kFirstRankEntry);
    return row;
}

// A small draw of our own: std::uniform_int_distribution differs between libraries.
inline int Draw(std::mt19937 &rng, int bound) {
    return static_cast<int>(rng() % static_cast<std::uint32_t>(bound));
}

template <typename T>
void Shuffle(std::mt19937 &rng, std::vector<T> &items) {
    for (std::size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[static_cast<std::size_t>(Draw(rng, static_cast<int>(i)))]);
    }
}

// A deck in which the first `wildCards` cards of wildRank are wild.
inline std::vector<CardCode> DeckWithWild(int wildRank, int wildCards) {
    std::vector<CardCode> deck;
    for (int i = 0; i < 54; ++i) {
        const bool wild = i < 52 && i / 4 + kLowestRank == wildRank && i % 4 < wildCards;
        deck.push_back(DeckCard(i, wild));
    }
    return deck;
}

// Natural cards first, then wild cards, as the client passes a selection.
inline std::vector<CardCode> SelectionOrder(std::vector<CardCode> cards) {
    std::stable_partition(cards.begin(), cards.end(), [](CardCode c) { return !IsWild(c); });
    return cards;
}

}  // namespace tw::rules::testing

namespace tw::rules::testing {

// A table whose every entry holds a value no rules code writes, to see which rows were touched.
inline constexpr std::int16_t kUntouched = 0x5A5A;

template <typename Table>
void FillUntouched(Table &table) {
    for (Reading &row : table.rows) {
        row.fill(kUntouched);
    }
}

template <typename Table>
void ExpectRowsUntouchedFrom(const Table &table, int first) {
    for (std::size_t i = static_cast<std::size_t>(std::max(first, 0)); i < table.rows.size(); ++i) {
        for (std::int16_t entry : table.rows[i]) {
            ASSERT_EQ(entry, kUntouched) << "row " << i;
        }
    }
}

// Up to kMaxCards + 2 card values from outside: mostly near the real scale (ranks 0..19, any
// wild flag nibble 0..2), sometimes any 32 bits.
inline std::vector<CardCode> AnyCards(std::mt19937 &rng) {
    std::vector<CardCode> cards(static_cast<std::size_t>(Draw(rng, kMaxCards + 3)));
    for (CardCode &card : cards) {
        card = Draw(rng, 4) == 0
                   ? rng()
                   : MakeCard(Draw(rng, 128), Draw(rng, 3), Draw(rng, 20), 1 << Draw(rng, 4));
    }
    return cards;
}

// A game deal: the deck with its wild cards, shuffled by the seeded generator.
struct Game {
    int wildRank = 3;
    int wildCardCount = 0;
    std::vector<CardCode> deck;
};

inline Game RandomGame(std::mt19937 &rng, int wildCardCount) {
    Game game;
    game.wildRank = kLowestRank + Draw(rng, 13);
    game.wildCardCount = wildCardCount;
    game.deck = DeckWithWild(game.wildRank, wildCardCount);
    Shuffle(rng, game.deck);
    return game;
}

// Takes a card of the rank (natural, or wild when wild is set) out of the pool, if any.
inline bool TakeCard(std::vector<CardCode> &pool, int rank, bool wild, std::vector<CardCode> &out) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (IsWild(pool[i]) == wild && (wild || RankOf(pool[i]) == rank)) {
            out.push_back(pool[i]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

// A selection in selection order: half random subsets of a hand, half runs and groups with
// single cards and up to four wild cards, some of them reaching past the ace.
inline std::vector<CardCode> RandomSelection(std::mt19937 &rng, const Game &game) {
    std::vector<CardCode> pool = game.deck;
    std::vector<CardCode> cards;
    if (Draw(rng, 2) == 0) {
        const int count = 1 + Draw(rng, 8);
        cards.assign(pool.begin(), pool.begin() + count);
        return SelectionOrder(cards);
    }
    const int group = 1 + Draw(rng, 4);
    const int units = 1 + Draw(rng, group == 1 ? 12 : 5);
    const int start = kLowestRank + Draw(rng, 13);
    for (int r = start; r < start + units && r <= kBigJokerRank; ++r) {
        for (int g = 0; g < group; ++g) {
            TakeCard(pool, r, false, cards);
        }
    }
    const int singles = Draw(rng, units + 2);
    for (int i = 0; i < singles; ++i) {
        TakeCard(pool, kLowestRank + Draw(rng, 15), false, cards);
    }
    const int wild = Draw(rng, 5);
    for (int i = 0; i < wild && !cards.empty(); ++i) {
        std::vector<CardCode> taken;
        if (TakeCard(pool, 0, true, taken)) {
            cards.erase(cards.begin() + Draw(rng, static_cast<int>(cards.size())));
            cards.push_back(taken[0]);
        }
    }
    if (cards.size() > static_cast<std::size_t>(kMaxCards)) {
        cards.resize(static_cast<std::size_t>(kMaxCards));
    }
    return SelectionOrder(cards);
}

}  // namespace tw::rules::testing
