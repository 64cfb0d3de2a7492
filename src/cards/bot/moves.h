// Plays on rank histograms: the move generator and the comparison the searches run on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cards/rules/reading.h"

namespace tw::bot {

// An index into the histograms and the small per-seat arrays.
constexpr std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// Entry 0 the wild cards, entry r (3..17) the natural cards of rank r.
inline constexpr int kCountsSize = 18;
using Counts = std::array<std::int8_t, kCountsSize>;

// What a game fixes for every move: the wild rank (0 without wild cards) and how many of its
// cards are wild.
struct WildRules {
    int Rank = 0;
    int Count = 0;
};

// A play as the searches see it: its kind, its size, the rank it is compared by and the cards
// it takes from a hand. Kind None is a pass.
struct Move {
    rules::PlayKind Kind = rules::PlayKind::None;
    std::int8_t Cards = 0;
    std::int8_t Key = 0;
    Counts Take{};

    bool IsPass() const { return Kind == rules::PlayKind::None; }
    bool operator==(const Move &) const = default;
};

bool IsBomb(rules::PlayKind kind);

// The comparison of the rules on moves: a free lead (last a pass) takes anything.
bool Beats(const Move &move, const Move &last);

int CardTotal(const Counts &hand);
void Remove(Counts &hand, const Move &move);

// Every move of the hand that may follow `last` (a pass for a free lead); the pass itself is
// not listed. Runs that need wild cards take them only where naturals are missing, and the
// single cards attached to triples or fours come in a cheap and a lowest choice.
void GenerateMoves(const Counts &hand, const Move &last, const WildRules &wild,
                   std::vector<Move> &out);

}  // namespace tw::bot
