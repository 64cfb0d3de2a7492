// A play request: the seat's view of the game rebuilt from the written history, every play
// checked as the referee would check it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cards/bot/bot.h"
#include "json_fields.h"
#include "request.h"

namespace tw::botprogram {

struct PlayRequest {
    GameFields Game;
    bot::SeatView View;  // in the library's seats
    // The caller's legal plays as written, when it gave them.
    std::optional<std::vector<std::string>> Legal;
};

// Reads "seat", "landlord", "hand", "bottom", "history", "left" and "legal". Throws a
// RequestError when a field is malformed, the cards do not fit in one deck, the history breaks
// the rules, the counts do not add up, or it is not the seat's turn.
PlayRequest ReadPlayRequest(const JsonFields &fields);

}  // namespace tw::botprogram
