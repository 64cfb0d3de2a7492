// The bots: a seat's answer to the prompt in front of it, built with the
// shared rules (hint search, recognition) and a few plain heuristics.
#pragma once

#include <vector>

#include "cards/rules/card.h"
#include "net/protocol/packet.h"
#include "table_game.h"

namespace tw::server {

// Jokers, 2s, aces, wild cards and bombs count towards a hand's strength (the bot
// library's measure).
int HandStrength(const std::vector<rules::CardCode> &hand);

// The packet a bot in this seat sends for the pending prompt. The move is
// legal by construction; the owner still feeds it through the referee.
protocol::Packet BotMove(const TableGame &game, int seat);

}  // namespace tw::server
