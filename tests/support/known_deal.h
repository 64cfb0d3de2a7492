// A deal of a known hand to a client at a fresh table, for the tests and the
// benchmarks that need cards on the table and no particular ones. Needs no
// test framework.
#pragma once

#include <cstddef>

#include "cards/rules/card.h"
#include "client/client.h"
#include "game/table_lifecycle.h"
#include "net/protocol/deal_messages.h"

namespace tw::testing {

// Seventeen different cards from the threes upwards, the suits in turn.
inline protocol::Deal KnownDeal() {
    protocol::Deal deal;
    for (int i = 0; i < protocol::kDealtCards; ++i) {
        deal.Hand[static_cast<std::size_t>(i)] = rules::MakeCard(i, 0, 3 + i / 4, 1 << (i % 4));
    }
    return deal;
}

// Makes the client's table a fresh one with the client in the first seat, and
// returns the packet that deals it KnownDeal's hand.
inline protocol::Packet FirstSeatDeal(Client &client) {
    game::ResetTable(client);
    client.game.seats.Hands[0].SeatBit = 1;
    return KnownDeal().Encode();
}

}  // namespace tw::testing
