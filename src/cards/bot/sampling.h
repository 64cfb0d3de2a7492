// What a seat knows as rank histograms, and deals of the unseen cards consistent with it.
#pragma once

#include <array>
#include <cstdint>

#include "bot.h"
#include "cards/rules/deck.h"
#include "moves.h"
#include "rollout.h"

namespace tw::bot {

// Seeded draws, as the deals make them.
using Random = rules::SeededDraw;

int CountIndex(rules::CardCode card);  // 0 for a wild card, else the rank
Counts CountsOf(const std::vector<rules::CardCode> &cards);

// The seat's knowledge: its hand, the cards nobody has shown, how many of them each other
// seat holds, and the bottom cards the landlord still holds.
struct Knowledge {
    int Seat = 0;
    int Landlord = -1;
    WildRules Wild;
    Counts Own{};
    Counts Unseen{};
    Counts LandlordKnown{};       // bottom cards the landlord has not played yet
    std::array<int, 3> Hidden{};  // per seat: cards of the unseen pool it holds
    bool Valid = false;
};

Knowledge KnowledgeOf(const SeatView &view);

// The open game as the view stands, with the other seats' hands drawn from the unseen cards.
class Sampler {
public:
    Sampler(const SeatView &view, const Knowledge &knowledge);
    OpenGame Draw(Random &random) const;

private:
    OpenGame base_;
    Knowledge knowledge_;
    std::array<std::int8_t, 54> pool_{};
    int poolSize_ = 0;
};

// The seed of one decision: the caller's seed mixed with the seat, so that two seats given the
// same seed still draw differently.
std::uint32_t DecisionSeed(std::uint32_t seed, int seat, int salt);

}  // namespace tw::bot
