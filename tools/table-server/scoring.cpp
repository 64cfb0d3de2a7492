// Stakes, cap, tax and levels.
#include "scoring.h"

#include <algorithm>

namespace tw::server {
namespace {

// Amounts stay far below this; clamping keeps any product defined.
constexpr std::int64_t kAmountCeiling = std::int64_t{1} << 50;

// Zero for any non-positive factor; otherwise the product, held at kAmountCeiling. With a = 2^40
// and b = 2^11, a exceeds 2^50 / 2^11 = 2^39, so the result is 2^50 rather than 2^51.
std::int64_t Times(std::int64_t a, std::int64_t b) {
    if (a <= 0 || b <= 0) {
        return 0;
    }
    return a > kAmountCeiling / b ? kAmountCeiling : a * b;
}

// Three percent, with halves rounded up. Winning 1000 gives (3000 + 50) / 100 = 30, and winning 17
// gives (51 + 50) / 100 = 1.
std::int64_t TaxOn(std::int64_t won) {
    return (won * kTaxPercent + 50) / 100;  // rounded to the nearest coin
}

}  // namespace

std::int64_t FarmerStake(const ScoreInput &input, int farmer) {
    // Kicks back count only up to the farmer's own kicks. A farmer with 2 kicks against a landlord
    // with 1 kick back gets 2 + 1 doublings, so base 10 and multiplier 4 make 40 x 8 = 320.
    const int kicks = std::clamp(input.KickState[static_cast<std::size_t>(farmer)], 0, 2);
    const int kicksBack = std::min(
        kicks, std::clamp(input.KickState[static_cast<std::size_t>(input.Landlord)], 0, 2));
    return Times(Times(input.BaseScore, input.Multiplier), std::int64_t{1} << (kicks + kicksBack));
}

ScoreResult ScoreGame(const ScoreInput &input) {
    ScoreResult result;
    const int landlord = input.Landlord;
    // With the landlord in seat 0, the farmers are seats 2 and 1, in that order. farmers[0] takes
    // the leftover coin of the split below.
    const std::array<int, 2> farmers = {(landlord + 2) % 3, (landlord + 1) % 3};
    std::array<std::int64_t, 2> stakes = {FarmerStake(input, farmers[0]),
                                          FarmerStake(input, farmers[1])};
    const std::int64_t stakeSum = stakes[0] + stakes[1];
    std::array<std::int64_t, 3> gross{};  // signed movement before tax

    const auto gold = [&](int seat) {
        return std::max<std::int64_t>(0, input.Gold[static_cast<std::size_t>(seat)]);
    };
    if (input.LandlordWon) {
        for (std::size_t f = 0; f < 2; ++f) {
            const auto seat = static_cast<std::size_t>(farmers[f]);
            // Total shows the full stake, while gross is what the farmer actually pays: the stake
            // capped at its gold, with negative gold counted as 0.
            result.Total[seat] = -stakes[f];
            gross[seat] = -std::min(stakes[f], gold(farmers[f]));
            gross[static_cast<std::size_t>(landlord)] -= gross[seat];
        }
        result.Total[static_cast<std::size_t>(landlord)] = stakeSum;
    } else {
        // The landlord's loss is capped at its gold and then split. Stakes of 300 and 100 against
        // a landlord holding 200 gold give a loss of 200; the second farmer gets 200 x 100 / 400 =
        // 50 and the first farmer 150.
        const std::int64_t loss = std::min(stakeSum, gold(landlord));
        result.Total[static_cast<std::size_t>(landlord)] = -stakeSum;
        gross[static_cast<std::size_t>(landlord)] = -loss;
        // The capped loss is shared in proportion to the stakes; the first
        // farmer takes the coin that the division leaves over.
        const std::int64_t second =
            stakeSum == 0 ? 0
                          : static_cast<std::int64_t>(static_cast<long double>(loss) *
                                                      static_cast<long double>(stakes[1]) /
                                                      static_cast<long double>(stakeSum));
        // The min keeps the second share within the loss, so the first farmer's remainder never
        // goes negative.
        gross[static_cast<std::size_t>(farmers[1])] = std::min(second, loss);
        gross[static_cast<std::size_t>(farmers[0])] =
            loss - gross[static_cast<std::size_t>(farmers[1])];
        for (std::size_t f = 0; f < 2; ++f) {
            result.Total[static_cast<std::size_t>(farmers[f])] = stakes[f];
        }
    }
    for (std::size_t seat = 0; seat < 3; ++seat) {
        // Only positive movement is taxed, so the tax comes out of the winners' gains and losers
        // pay none.
        result.Tax[seat] = gross[seat] > 0 ? TaxOn(gross[seat]) : 0;
        result.Final[seat] = gross[seat] - result.Tax[seat];
        result.GoldAfter[seat] = std::max<std::int64_t>(0, input.Gold[seat]) + result.Final[seat];
        std::int64_t points = input.Points[seat] + result.Final[seat];
        // As the table shows it: points that would go negative stand at 1.
        result.PointsAfter[seat] = points < 0 ? 1 : points;
        result.Level[seat] = LevelOf(result.PointsAfter[seat]);
    }
    return result;
}

int LevelOf(std::int64_t points) {
    int level = 1;
    // Going from level n to n + 1 needs 50 x n x (n + 1) points. For example, 300 points pass the
    // thresholds 100 and 300 but not 600, giving level 3. The loop stops at kMaxLevel.
    while (level < kMaxLevel && points >= std::int64_t{50} * level * (level + 1)) {
        ++level;
    }
    return level;
}

std::string LevelTitle(int level) {
    static constexpr const char *kDigits[] = {"",   "一", "二", "三", "四",
                                              "五", "六", "七", "八", "九"};
    // Out-of-range levels are clamped, so 0 gets the title of level 1 and 99 the title of level
    // 40.
    level = std::clamp(level, 1, kMaxLevel);
    std::string numeral;
    const int tens = level / 10;
    const int ones = level % 10;
    // The tens digit is written only from 20 up, so 10 is the ten sign alone and 21 is two, ten,
    // one. A ones digit of 0 appends the empty first entry.
    if (tens > 1) {
        numeral += kDigits[tens];
    }
    if (tens > 0) {
        numeral += "十";
    }
    numeral += kDigits[ones];
    return "第" + numeral + "级";
}

bool SheetConsistent(const ScoreInput &input, const ScoreResult &result) {
    std::int64_t sum = 0;
    for (std::size_t seat = 0; seat < 3; ++seat) {
        const std::int64_t total = result.Total[seat];
        const std::int64_t final = result.Final[seat];
        sum += final + result.Tax[seat];
        const bool landlord = static_cast<int>(seat) == input.Landlord;
        const bool winner = landlord == input.LandlordWon;
        // Cap and tax only shrink amounts. So a winner's final lies between 0 and its total, and a
        // loser's final lies between its total and 0.
        if (winner ? (total < 0 || final < 0 || final > total)
                   : (total > 0 || final > 0 || final < total)) {
            return false;
        }
        // A loser may not pay more than its gold, with negative gold counted as 0.
        if (!winner && -final > std::max<std::int64_t>(0, input.Gold[seat])) {
            return false;
        }
        if (result.Tax[seat] < 0 || result.GoldAfter[seat] < 0) {
            return false;
        }
    }
    // Final plus tax must cancel over all seats: what the losers pay equals what the winners keep
    // plus the tax.
    return sum == 0;
}

}  // namespace tw::server
