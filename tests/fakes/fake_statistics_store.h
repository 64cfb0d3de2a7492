// The statistics store in memory, which a test can make fail as a damaged
// or locked database fails.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/statistics_store.h"

namespace tw::fakes {

class FakeStatisticsStore final : public platform::MemoryStatisticsStore {
public:
    bool AddGame(const platform::GameResult &game) override {
        ++adds;
        return !broken && MemoryStatisticsStore::AddGame(game);
    }
    std::optional<std::vector<platform::GameResult>> Games(const std::string &loginId) override {
        if (broken) {
            return std::nullopt;
        }
        return MemoryStatisticsStore::Games(loginId);
    }
    bool ClearGames(const std::string &loginId) override {
        return !broken && MemoryStatisticsStore::ClearGames(loginId);
    }

    bool CanShowWindow() const override { return showable; }
    void ShowWindow(const std::string &loginId) override { windows.push_back(loginId); }

    // Every call fails while set.
    bool broken = false;
    // Games offered to the store, whether or not it took them.
    int adds = 0;
    // Whether the program could show the window, and for whom it was asked.
    bool showable = true;
    std::vector<std::string> windows;
};

}  // namespace tw::fakes
