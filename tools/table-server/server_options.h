// Everything the command line of the table server sets.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "deck.h"
#include "table_game.h"

namespace tw::server {

// Points of the game at which a test fault strikes. Play: the first play
// with cards; Turn: the first play with cards that hands the person its turn.
enum class Moment { None, Login, Seated, Deal, Landlord, Play, Turn, Sheet };

std::optional<Moment> MomentFromName(const std::string &name);
const char *MomentName(Moment moment);

struct ServerOptions {
    std::uint16_t Port = 47100;
    std::optional<std::uint32_t> Seed;
    GameRules Game;
    DealRules Deal;
    int IdleLimit = 0;
    std::chrono::milliseconds BotDelay{800};  // long enough to watch a bot's move
    std::chrono::milliseconds BotFill{2000};  // an empty seat waits this long for a person
    std::string FirstPane;
    std::string SecondPane;
    std::string Secret;  // empty: any key is accepted
    // The account database (":memory:" keeps none); unset: DefaultDatabasePath(),
    // or no database at all for --simulate.
    std::optional<std::string> Database;
    // Also log every prompt to a person, every answer a person sends and
    // every bot move; step-ins and landlords are always logged.
    bool Verbose = false;

    // Test faults.
    int RefuseLogin = 0;  // 0, or the result byte (2 or 7) every login gets
    Moment DropSeatAt = Moment::None;
    bool RefuseReconnect = false;
    Moment MalformedAt = Moment::None;

    int SimulateGames = 0;
    bool ShowHelp = false;  // -h or --help: print the help, do nothing else
};

}  // namespace tw::server
