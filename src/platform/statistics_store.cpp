// The statistics store kept in memory.
#include "platform/statistics_store.h"

#include <algorithm>

namespace tw::platform {

// Appends without checking for duplicates and never reports failure, so games_ stays in the order
// games were added, which is the oldest-first order Games returns.
bool MemoryStatisticsStore::AddGame(const GameResult &game) {
    games_.push_back(game);
    return true;
}

// Filtering keeps the stored order; a player with no games gets an empty vector rather than
// nothing, because this store can always be read.
std::optional<std::vector<GameResult>> MemoryStatisticsStore::Games(const std::string &loginId) {
    std::vector<GameResult> games;
    std::copy_if(games_.begin(), games_.end(), std::back_inserter(games),
                 [&loginId](const GameResult &game) { return game.LoginId == loginId; });
    return games;
}

bool MemoryStatisticsStore::ClearGames(const std::string &loginId) {
    std::erase_if(games_, [&loginId](const GameResult &game) { return game.LoginId == loginId; });
    return true;
}

}  // namespace tw::platform
