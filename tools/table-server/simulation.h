// Bot-only games in one process, without sockets or clocks, with the checks
// every finished game must pass.
#pragma once

#include <cstdint>
#include <string>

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

    bool Passed() const {
        return Finished == Games && CardsNotConserved == 0 && SheetsInconsistent == 0 &&
               PacketsMalformed == 0 && BotMovesRejected == 0;
    }
    // "N games, F finished, ..." with every check.
    std::string Summary() const;
};

// Decodes a server packet with the decoder of its MsgType; false when the
// decoder refuses it or the MsgType is not one the game sends.
bool DecodesCleanly(const protocol::Packet &packet);

SimulationReport Simulate(int games, std::uint32_t seed, const GameRules &rules,
                          const DealRules &deal);

}  // namespace tw::server
