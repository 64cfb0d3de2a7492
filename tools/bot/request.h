// What every request of the bot program shares: the game's wild cards, the level and the seed,
// and the seats, which the program counts in turn order and the bot library the other way.
#pragma once

#include <cstdint>

#include "cards/bot/bot.h"
#include "json_fields.h"

namespace tw::botprogram {

struct GameFields {
    int WildRank = 0;  // 0: no wild cards
    int WildCount = 0;
    bot::Level Level = bot::Level::Normal;
    std::uint32_t Seed = 1;
};

// "wild" (a rank character, "" or absent: none), "wildcount" (1..4, default 4), "level"
// (default normal) and "seed" (default 1).
GameFields ReadGameFields(const JsonFields &fields);

// The program's seat s plays before s + 1; the library's seat s plays before (s + 2) % 3.
// Mapping s to (3 - s) % 3 turns one order into the other and keeps seat 0.
constexpr int LibrarySeat(int seat) {
    return (3 - seat) % 3;
}

inline constexpr int kLandlordCards = 20;
// The most entries a request's "legal" list may have.
inline constexpr int kMaxLegalPlays = 1000;
inline constexpr int kFarmerCards = 17;

}  // namespace tw::botprogram
