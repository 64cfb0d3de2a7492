// The card counter's arithmetic: how many cards of each rank the local player
// has not seen yet, from its hand and every play on the table.
//
// "Unseen" means neither in the local hand nor played by any seat: exactly
// the cards the two other hands hold. Bottom cards that go to another seat
// stay unseen until they are played, although they were shown face up: the
// counter counts what the other hands still hold, and they hold those.
//
// Wild cards stand apart. Each rank counts only its natural cards; the wild
// cards of the game (all of the wild rank, up to four) are one count of their
// own, whatever rank they were read as when played. So a wild card the local
// player cannot see never shows under any rank, and the wild rank's own count
// holds only the natural cards of that rank that are left.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>

#include "cards/rules/card.h"

namespace tw::cards {

// The counter's ranks 3..10, J, Q, K, A, 2, small joker, big joker.
inline constexpr int kCounterRanks = rules::kBigJokerRank - rules::kLowestRank + 1;
// A card id fits seven bits.
inline constexpr std::size_t kCardIds = 128;

struct CardCounter {
    // A deal has been counted and nothing has cleared it since.
    bool Counting = false;
    // The wild rank of the game; 0 when the game has no wild cards.
    int WildRank = 0;
    // Card ids the local player has seen: held at some time or played.
    std::bitset<kCardIds> Seen;
    // The card ids of the game's wild cards.
    std::bitset<kCardIds> WildIds;
    // Unseen natural cards by rank (index = rank - 3) and unseen wild cards.
    std::array<std::int8_t, kCounterRanks> Unseen{};
    std::int8_t UnseenWild = 0;
};

// Starts the count of a game: a whole deck less the dealt hand. The wild
// cards are the game's wild cards as the deal lists them.
void CountDeal(CardCounter &counter, std::span<const rules::CardCode> hand,
               std::span<const rules::CardCode> wildCards);

// Cards the local player now sees: cards that join its hand or are played by
// any seat. A card counts once however often it is reported, so the local
// seat's own plays (seen since they were dealt) change nothing.
void CountSeen(CardCounter &counter, std::span<const rules::CardCode> cards);

// The end of the game: the other two hands shown face up are exactly the
// cards left unseen, whatever the count said before.
void CountRevealed(CardCounter &counter, std::span<const rules::CardCode> remaining);

// Unseen natural cards of a rank (3..17); 0 for any other rank.
int UnseenOfRank(const CardCounter &counter, int rank);

// Whether a card is one of the game's wild cards.
bool IsCountedWild(const CardCounter &counter, rules::CardCode card);

}  // namespace tw::cards
