// The statistics window's figures from the stored games.
#include "records/statistics_figures.h"

#include <algorithm>

namespace tw::records {
namespace {

// Works out the statistics window's figures from stored games in the order given. FiguresOf walks
// the games once, counting practice games apart and everything else into totals, streaks and the
// average length. GoldCurve and RatesPerBlock first drop practice games through Counted, which
// keeps pointers into the caller's span.
std::vector<const platform::GameResult *> Counted(std::span<const platform::GameResult> games) {
    std::vector<const platform::GameResult *> counted;
    for (const platform::GameResult &game : games) {
        if (!game.Practice) {
            counted.push_back(&game);
        }
    }
    return counted;
}

// Games therefore always equals Wins plus Losses.
void Count(RoleFigures &role, bool won) {
    ++role.Games;
    ++(won ? role.Wins : role.Losses);
}

}  // namespace

std::optional<double> WinRate(const RoleFigures &role) {
    if (role.Games <= 0) {
        return std::nullopt;
    }
    // For example, 3 wins in 4 games gives 75.0.
    return 100.0 * role.Wins / role.Games;
}

StatisticsFigures FiguresOf(std::span<const platform::GameResult> games) {
    StatisticsFigures figures;
    int streak = 0;  // above 0 games won in a row, below 0 games lost
    std::int64_t totalLength = 0;
    for (const platform::GameResult &game : games) {
        if (game.Practice) {
            ++figures.PracticeGames;
            continue;
        }
        ++figures.Games;
        Count(game.Landlord ? figures.Landlord : figures.Farmer, game.Won);
        if (game.Gold > 0) {
            figures.GoldWon += game.Gold;
        } else {
            // A zero-gold game lands here and changes nothing; a game of -150 adds 150.
            figures.GoldLost -= game.Gold;
        }
        // After two wins the streak is 2; a loss then gives min(2, 0) - 1 = -1, so each run
        // restarts at its first opposite result.
        streak = game.Won ? std::max(streak, 0) + 1 : std::min(streak, 0) - 1;
        figures.LongestWinStreak = std::max(figures.LongestWinStreak, streak);
        figures.LongestLossStreak = std::max(figures.LongestLossStreak, -streak);
        figures.Bombs += game.Bombs;
        figures.Rockets += game.Rockets;
        figures.LandlordSprings += game.Sweep == platform::Spring::LandlordSwept ? 1 : 0;
        figures.FarmerSprings += game.Sweep == platform::Spring::FarmersSwept ? 1 : 0;
        figures.Kicks += game.Kicks;
        if (game.Kicks > 0) {
            ++(game.Won ? figures.KickedGamesWon : figures.KickedGamesLost);
        }
        // A negative length is left out of both TimedGames and the total.
        if (game.LengthMs >= 0) {
            ++figures.TimedGames;
            totalLength += game.LengthMs;
        }
    }
    if (figures.TimedGames > 0) {
        // Integer division truncates: 100 ms over 3 games averages 33.
        figures.AverageLengthMs = totalLength / figures.TimedGames;
    }
    return figures;
}

std::vector<std::int64_t> GoldCurve(std::span<const platform::GameResult> games, std::size_t last) {
    const std::vector<const platform::GameResult *> counted = Counted(games);
    // With 250 counted games and last 200, the curve starts at index 50; with fewer than last, it
    // starts at 0.
    const std::size_t first = counted.size() > last ? counted.size() - last : 0;
    std::vector<std::int64_t> curve;
    std::int64_t total = 0;
    for (std::size_t i = first; i < counted.size(); ++i) {
        total += counted[i]->Gold;
        curve.push_back(total);
    }
    return curve;
}

std::vector<RateBlock> RatesPerBlock(std::span<const platform::GameResult> games,
                                     std::size_t blockGames) {
    const std::vector<const platform::GameResult *> counted = Counted(games);
    std::vector<RateBlock> blocks;
    // A block size of 0 is taken as 1, so the modulo below never divides by zero.
    blockGames = std::max<std::size_t>(blockGames, 1);
    for (std::size_t i = 0; i < counted.size(); ++i) {
        // With blocks of 20, index 20 opens the second block, whose FirstGame is 21.
        if (i % blockGames == 0) {
            blocks.push_back({static_cast<int>(i) + 1, {}, {}});
        }
        Count(counted[i]->Landlord ? blocks.back().Landlord : blocks.back().Farmer,
              counted[i]->Won);
    }
    return blocks;
}

}  // namespace tw::records
