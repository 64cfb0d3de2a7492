// The score of a finished game: stakes, cap at the loser's gold, tax on the
// winners, and the levels that points reach.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tw::server {

inline constexpr int kTaxPercent = 3;
inline constexpr int kMaxLevel = 40;

struct ScoreInput {
    int Landlord = 0;
    bool LandlordWon = false;
    std::int64_t BaseScore = 0;
    // Every doubling of the table: bombs, rockets and the two sweeps.
    std::int64_t Multiplier = 1;
    // Farmers: kicks made (0..2); landlord: kicks back made (0..2).
    std::array<int, 3> KickState{};
    std::array<std::int64_t, 3> Gold{};
    std::array<std::int64_t, 3> Points{};
};

struct ScoreResult {
    std::array<std::int64_t, 3> Total{};  // before cap and tax, signed
    std::array<std::int64_t, 3> Final{};  // after cap and tax, signed
    std::array<std::int64_t, 3> Tax{};
    std::array<std::int64_t, 3> GoldAfter{};
    std::array<std::int64_t, 3> PointsAfter{};
    std::array<int, 3> Level{};
};

// The stake between the landlord and one farmer: base x multiplier x 2 for
// each of the farmer's kicks and each kick back that answered one of them.
std::int64_t FarmerStake(const ScoreInput &input, int farmer);

ScoreResult ScoreGame(const ScoreInput &input);

// 1 for fewer than 100 points; level n is reached at 50 * (n - 1) * n points.
int LevelOf(std::int64_t points);

// "第一级" .. "第四十级".
std::string LevelTitle(int level);

// The checks a finished sheet must pass: money moves only from losers to
// winners and to the tax; no loser pays more than its gold or its total.
bool SheetConsistent(const ScoreInput &input, const ScoreResult &result);

}  // namespace tw::server
