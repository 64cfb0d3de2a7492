// The figures of the statistics window, worked out from a player's stored
// games: counts per role, gold, streaks, bombs, springs, kicks, lengths, the
// gold curve and the win rate per block of games. Practice games are kept in
// the store with their flag and left out of every figure but their own count.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/statistics_store.h"

namespace tw::records {

// The gold curve covers this many of the latest games.
inline constexpr std::size_t kGoldCurveGames = 200;
// The win rates are counted per this many games.
inline constexpr std::size_t kRateBlockGames = 20;

struct RoleFigures {
    int Games = 0;
    int Wins = 0;
    int Losses = 0;
    friend bool operator==(const RoleFigures &, const RoleFigures &) = default;
};

// Wins in percent of the games, none without games.
std::optional<double> WinRate(const RoleFigures &role);

struct StatisticsFigures {
    int Games = 0;
    RoleFigures Landlord;
    RoleFigures Farmer;
    std::int64_t GoldWon = 0;   // the sum of the games won
    std::int64_t GoldLost = 0;  // the sum of the games lost, as a positive amount
    int LongestWinStreak = 0;
    int LongestLossStreak = 0;
    int Bombs = 0;
    int Rockets = 0;
    int LandlordSprings = 0;  // the landlord swept the table
    int FarmerSprings = 0;    // the farmers swept the landlord
    int Kicks = 0;            // kicks and kicks back made
    int KickedGamesWon = 0;   // games with a kick of the player's, won
    int KickedGamesLost = 0;  // and lost
    // Over the games whose length is known (TimedGames of them).
    std::optional<std::int64_t> AverageLengthMs;
    int TimedGames = 0;
    int PracticeGames = 0;
    friend bool operator==(const StatisticsFigures &, const StatisticsFigures &) = default;
};

// The figures of games given oldest first.
StatisticsFigures FiguresOf(std::span<const platform::GameResult> games);

// The gold won and lost added up over the latest games (practice left
// out), one point after each game: the first point is the first game's
// amount.
std::vector<std::int64_t> GoldCurve(std::span<const platform::GameResult> games,
                                    std::size_t last = kGoldCurveGames);

// The player's games (practice left out) in blocks of kRateBlockGames,
// oldest first; the last block may be shorter.
struct RateBlock {
    int FirstGame = 1;  // the number of the block's first game, from 1
    RoleFigures Landlord;
    RoleFigures Farmer;
};
std::vector<RateBlock> RatesPerBlock(std::span<const platform::GameResult> games,
                                     std::size_t blockGames = kRateBlockGames);

}  // namespace tw::records
