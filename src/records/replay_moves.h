// The moves of a replayed game as its move list shows them: who played what
// (or passed), and the multiplier after it.
#pragma once

#include <string>

#include "net/protocol/play_messages.h"

namespace tw {
class Client;
}

namespace tw::records {

struct ReplayMove {
    int Step = 0;      // the replay's step that shows the move
    int ViewPos = 0;   // the seat's table position
    std::string Seat;  // the nickname of the seat's player
    bool Passed = false;
    std::string Cards;  // the cards played, by their reading
    int Multiplier = 1;
};

// The cards of a play, high to low as reported, each by the rank it was
// read as; a wild card is marked as one.
std::string PlayedCards(const protocol::PlayReport &report);

// The move of a play report the client has just handled, shown at the step.
ReplayMove MoveOf(const Client &client, const protocol::PlayReport &report, int step);

}  // namespace tw::records
