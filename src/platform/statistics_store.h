// The lifetime statistics store: one row per finished game the client saw to
// its score sheet, kept across sittings (unlike the records file, which each
// login starts afresh).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw::platform {

// Which side swept the table, if any.
enum class Spring : std::uint8_t {
    None = 0,
    LandlordSwept = 1,  // the farmers never played a card
    FarmersSwept = 2,   // the landlord played only its lead
};

// One finished game from the local player's seat.
struct GameResult {
    std::string LoginId;
    std::int64_t FinishedAt = 0;  // seconds since 1970, UTC
    bool Landlord = false;
    bool Won = false;
    std::int64_t Gold = 0;  // the sheet's final amount: won above 0, lost below
    int Bombs = 0;          // soft and hard bombs the local player played
    int Rockets = 0;        // rockets the local player played
    Spring Sweep = Spring::None;
    int Kicks = 0;  // kicks (a farmer) or kicks back (the landlord) made, 0..2
    // From the first deal to the sheet; -1 when the client did not see the
    // deal (it came back to a game under way).
    std::int64_t LengthMs = -1;
    bool Practice = false;

    friend bool operator==(const GameResult &, const GameResult &) = default;
};

class StatisticsStore {
public:
    virtual ~StatisticsStore() = default;
    // Adds one game, whole or not at all. False when the store cannot take
    // it (damaged, locked, not writable).
    virtual bool AddGame(const GameResult &game) = 0;
    // Every game of the player, oldest first; nothing when the store cannot
    // be read.
    virtual std::optional<std::vector<GameResult>> Games(const std::string &loginId) = 0;
    // Removes every game of the player; false when that failed.
    virtual bool ClearGames(const std::string &loginId) = 0;

    // Whether the statistics window can be shown here, and showing it (or
    // bringing it to the front) with the player's figures.
    virtual bool CanShowWindow() const = 0;
    virtual void ShowWindow(const std::string &loginId) = 0;
};

// Games kept in memory for as long as the object lives: the store of a
// replayed table, whose games are not the player's.
class MemoryStatisticsStore : public StatisticsStore {
public:
    bool AddGame(const GameResult &game) override;
    std::optional<std::vector<GameResult>> Games(const std::string &loginId) override;
    bool ClearGames(const std::string &loginId) override;
    bool CanShowWindow() const override { return false; }
    void ShowWindow(const std::string &) override {}

protected:
    std::vector<GameResult> games_;
};

}  // namespace tw::platform
