// Everything the command line of the table server sets.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "cards/bot/bot.h"
#include "deck.h"
#include "table_game.h"

namespace tw::server {

// Points of the game at which a test fault strikes, each right after the
// server has sent the person a packet of that kind. Call, Bid, Kick, Chat:
// the first packet of the call stage, the points bidding, the kicks, a chat
// line. Landlord: the report that names the landlord. Play: the first play
// with cards; Turn: the first play with cards that hands the person its turn.
// Queued: the first play or pass the person sends arrives as the line goes
// down, and is handled only once the connection is gone. Resume: a
// reconnect goes down right after its result, before the catch-up.
enum class Moment {
    None,
    Login,
    Seated,
    Deal,
    Call,
    Bid,
    Landlord,
    Kick,
    Play,
    Turn,
    Chat,
    Queued,
    Resume,
    Sheet
};

std::optional<Moment> MomentFromName(const std::string &name);
const char *MomentName(Moment moment);

// Several moments of one run; each strikes once. A single moment converts,
// so that `options.DropSeatAt = Moment::Deal` reads as before.
class MomentSet {
public:
    MomentSet() = default;
    MomentSet(Moment moment) { Add(moment); }  // NOLINT(google-explicit-constructor)
    void Add(Moment moment) {
        if (moment != Moment::None) {
            bits_ |= Bit(moment);
        }
    }
    bool Has(Moment moment) const { return moment != Moment::None && (bits_ & Bit(moment)) != 0; }
    bool Empty() const { return bits_ == 0; }

private:
    static std::uint32_t Bit(Moment moment) { return 1u << static_cast<unsigned>(moment); }
    std::uint32_t bits_ = 0;
};

// "deal,kick,turn": the moments of a comma-separated list, or nothing when
// a name is unknown or the list is empty.
std::optional<MomentSet> MomentsFromList(const std::string &names);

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
    // A line the first bot of a table says with its first move of each game
    // (empty: bots keep quiet); tests use it to have chat in a game.
    std::string BotChat;
    // The account database (":memory:" keeps none); unset: DefaultDatabasePath(),
    // or no database at all for --simulate.
    std::optional<std::string> Database;
    // Also log every prompt to a person, every answer a person sends and
    // every bot move; step-ins and landlords are always logged.
    bool Verbose = false;

    // Test faults.
    int RefuseLogin = 0;  // 0, or the result byte (2 or 7) every login gets
    MomentSet DropSeatAt;
    bool RefuseReconnect = false;
    Moment MalformedAt = Moment::None;

    // --deal-from: the first game of the first table deals these cards, the
    // first person to sit down takes PersonSeat; later games and redeals are
    // dealt fresh from the seed.
    std::optional<DealtCards> FirstDeal;
    int PersonSeat = 0;

    // How well every table's bots play.
    bot::Level BotLevel = bot::Level::Normal;

    int SimulateGames = 0;
    // The levels of the three players of --simulate (unset: all three at BotLevel).
    std::optional<std::array<bot::Level, 3>> SeatLevels;
    bool ShowHelp = false;  // -h or --help: print the help, do nothing else
};

}  // namespace tw::server
