// Bot-only games in one process, without sockets or clocks, with the checks
// every finished game must pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cards/bot/bot.h"
#include "deck.h"
#include "table_game.h"

namespace tw::server {

struct SimulationReport {
    int Games = 0;
    int Finished = 0;
    int Redeals = 0;
    int CardsNotConserved = 0;
    int SheetsInconsistent = 0;
    int PacketsMalformed = 0;
    int BotMovesRejected = 0;
    // The three players: their levels, and the gold each won (or lost, below zero) over all
    // finished games.
    std::array<bot::Level, 3> Levels{};
    std::array<std::int64_t, 3> GoldWon{};

    bool Passed() const {
        return Finished == Games && CardsNotConserved == 0 && SheetsInconsistent == 0 &&
               PacketsMalformed == 0 && BotMovesRejected == 0;
    }
    // "N games, F finished, ..." with every check.
    std::string Summary() const;
    // "player 1 (easy): gold -1230 in 100 games, -12.30 a game", a line for each player.
    std::string GoldLines() const;
};

// Decodes a server packet with the decoder of its MsgType; false when the
// decoder refuses it or the MsgType is not one the game sends.
bool DecodesCleanly(const protocol::Packet &packet);

// Games between three players of the given levels. They move one seat on after every game
// (player p sits in seat (p + game) % 3), so that no level keeps a seat that the deal or the
// landlord stage favours; each player keeps its own gold from game to game.
SimulationReport Simulate(int games, std::uint32_t seed, const GameRules &rules,
                          const DealRules &deal, const std::array<bot::Level, 3> &levels);

}  // namespace tw::server
