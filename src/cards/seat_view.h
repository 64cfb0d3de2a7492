// The local seat's view of the game for the bots' decisions: its own hand,
// the plays and passes it has seen, the counts, the bottom and wild cards.
// Auto-play and the lead suggestion decide from it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cards/bot/bot.h"
#include "cards/play_submission_state.h"
#include "net/protocol/packet.h"
#include "net/protocol/play_messages.h"

namespace tw {
class Client;
}

namespace tw::cards {

// Remembers a reported play or pass; the silent pass that opens the play
// (the landlord leads) is not a turn.
void RememberPlay(Client &client, const protocol::PlayReport &report);
// Remembers the bottom cards once they are shown.
void RememberBottomCards(Client &client, std::span<const protocol::WireCard> cards);
// Forgets the game's plays and bottom cards: a new deal.
void ForgetSeenPlays(Client &client);

// The local seat (seat 0) as the bots see a seat: nothing of the other
// hands but their counts.
bot::SeatView LocalSeatView(const Client &client);

// The hand's pictures (cardImage0 slots) of these cards, matched by card;
// fewer when a card is not in the hand.
Selection HandSlotsOf(const Client &client, const std::vector<rules::CardCode> &cards);

// The seed of the local seat's decision now: the same game at the same turn
// gives the same answer.
std::uint32_t LocalDecisionSeed(const Client &client);

}  // namespace tw::cards
