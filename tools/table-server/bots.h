// The bots: a seat's answer to the prompt in front of it, decided by the bot library from what
// that seat may know.
#pragma once

#include <cstdint>

#include "cards/bot/bot.h"
#include "net/protocol/packet.h"
#include "table_game.h"

namespace tw::server {

// What the seat may know of the game: its own hand, the bottom cards once shown, the wild
// cards the deal named, every seat's card count and every answer and play so far. The other
// seats' cards stay out.
bot::SeatView SeatViewOf(const TableGame &game, int seat);

// The packet a bot in this seat sends for the pending prompt. The move is legal by
// construction; the owner still feeds it through the referee. The same game, seat and level
// always give the same answer.
protocol::Packet BotMove(const TableGame &game, int seat, bot::Level level);

}  // namespace tw::server
