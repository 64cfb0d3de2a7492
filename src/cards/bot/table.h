// A whole play phase on open hands, refereed by the rules library: the seeded deals and the
// game that the tests and the arena let deciders play.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bot.h"

namespace tw::bot {

struct DealtHands {
    std::array<std::vector<rules::CardCode>, 3> Hands;
    std::array<rules::CardCode, 3> Bottom{};
    int WildRank = 0;
    std::vector<rules::CardCode> WildCards;
};

// Card ids 0..51 are 3..2 in four suits (id / 4 the rank step, id % 4 the suit), 52 and 53 the
// jokers. wildCount 1..4 makes that many cards of a drawn rank wild; 0 deals a game without.
DealtHands DealSeeded(std::uint32_t seed, int wildCount);

class Table {
public:
    // The landlord takes the bottom cards and leads.
    Table(const DealtHands &dealt, int landlord, std::int64_t baseScore);

    int ToAct() const { return toAct_; }
    bool Over() const { return winner_ >= 0; }
    int Winner() const { return winner_; }
    int Landlord() const { return landlord_; }
    const std::vector<rules::CardCode> &HandOf(int seat) const;

    // What `seat` may know now.
    SeatView ViewOf(int seat) const;

    // The play or pass of the seat to act. False, and nothing changes, when the referee refuses
    // it: a pass on a free lead, cards the seat does not hold, no reading of the rules, or a
    // play that does not beat the one on the table.
    bool Apply(const Play &play);

    // Bombs and the rocket so far, and once the game is over the sweeps.
    std::int64_t Multiplier() const;
    // Each seat's points once the game is over: the landlord wins or loses each farmer's stake.
    std::array<std::int64_t, 3> Points() const;

private:
    std::array<std::vector<rules::CardCode>, 3> hands_;
    std::vector<rules::CardCode> bottom_;
    int wildRank_ = 0;
    std::vector<rules::CardCode> wildCards_;
    int landlord_ = 0;
    std::int64_t baseScore_ = 1;
    int toAct_ = 0;
    int winner_ = -1;
    std::int64_t multiplier_ = 1;
    std::array<int, 3> playsMade_{};
    std::vector<Turn> plays_;
};

}  // namespace tw::bot
