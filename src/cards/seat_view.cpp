// The local seat's view for the bots, from the plays the server reported.
#include "cards/seat_view.h"

#include <algorithm>

#include "cards/rules/reading.h"
#include "client/client.h"

namespace tw::cards {

namespace {

// A reported card read as a play reads it: a wild card carries the rank it
// stands for in the high half of its suit byte, which the hand's own code of
// that card does not have.
rules::CardCode OwnCode(protocol::WireCard card) {
    // A natural card's code is already the code the hand holds, so it passes through unchanged.
    if (!rules::IsWild(card)) {
        return card;
    }
    // Clearing the bits under 0xF0 drops the stood-for rank that the report added, so the result
    // matches the hand's own code of that wild card.
    return card & ~static_cast<rules::CardCode>(0xF0);
}

// The rank a reported card is played as: a natural card's own rank, or for a wild card the four
// bits above the low four of its suit bits, for example suit bits 0x75 give 7.
std::int16_t ReadRank(protocol::WireCard card) {
    if (rules::IsWild(card)) {
        return static_cast<std::int16_t>((rules::SuitBitOf(card) >> 4) & 15);
    }
    return static_cast<std::int16_t>(rules::RankOf(card));
}

}  // namespace

// Every other report becomes one Turn, a play or a pass, appended in the order the reports arrive.
void RememberPlay(Client &client, const protocol::PlayReport &report) {
    // While FirstPlay is set, an empty report is the landlord's silent opening pass and is not
    // recorded; any later empty report is kept as a pass.
    if (client.cards.plays.FirstPlay && report.Count == 0) {
        return;
    }
    bot::Turn turn;
    // Only the low four bits of the mask name the acting seat, which is then turned into its table
    // position.
    turn.Seat = game::ViewPosOfSeat(client.game, report.ActingSeatMask & 15u);
    // Count is clamped to the card array's size, so a report claiming more cards than it carries
    // reads no further than the array.
    const std::size_t count = std::min<std::size_t>(report.Count, report.Cards.size());
    if (count > 0) {
        turn.Move.Kind = static_cast<rules::PlayKind>(report.Kind);
        for (std::size_t k = 0; k < count; ++k) {
            // Cards and Ranks are filled together, so index k of each describes the same card.
            turn.Move.Cards.push_back(OwnCode(report.Cards[k]));
            turn.Move.Ranks.push_back(ReadRank(report.Cards[k]));
        }
    }
    // A pass is a Turn whose Move keeps its default kind and holds no cards.
    client.cards.seen.Turns.push_back(std::move(turn));
}

void RememberBottomCards(Client &client, std::span<const protocol::WireCard> cards) {
    client.cards.seen.Bottom.assign(cards.begin(), cards.end());
}

// Clears the turns and the bottom cards together, so nothing from the last deal reaches the next
// view.
void ForgetSeenPlays(Client &client) {
    client.cards.seen = {};
}

bot::SeatView LocalSeatView(const Client &client) {
    const game::GameState &game = client.game;
    bot::SeatView view;
    view.Seat = 0;
    const game::HandRecord &own = game.seats.Hands[0];
    // The count is clamped to 0..kMaxCards so a bad CardCount never reads past the slot array.
    const int count = std::clamp<int>(own.CardCount, 0, game::kMaxCards);
    for (int k = 0; k < count; ++k) {
        view.Hand.push_back(own.Cards[static_cast<std::size_t>(k)].Code);
    }
    for (int v = 0; v < game::kSeats; ++v) {
        const game::HandRecord &hand = game.seats.Hands[static_cast<std::size_t>(v)];
        // When more than one hand is marked landlord, the last one wins; when none is, Landlord
        // keeps the value SeatView gives it.
        if (hand.IsLandlord) {
            view.Landlord = v;
        }
        view.CardCounts[static_cast<std::size_t>(v)] = hand.CardCount;
    }
    view.Bottom = client.cards.seen.Bottom;
    // A negative WildCard means this game has no wild card, and the wild fields keep their
    // defaults.
    if (game.round.WildCard >= 0) {
        view.WildRank = rules::RankOf(static_cast<rules::CardCode>(game.round.WildCard));
        const int wilds = std::clamp<int>(game.round.WildCardCount, 0,
                                          static_cast<int>(game.round.WildCards.size()));
        view.WildCards.assign(game.round.WildCards.begin(), game.round.WildCards.begin() + wilds);
    }
    view.Plays = client.cards.seen.Turns;
    view.BaseScore = game.round.BaseScore;
    // The multiplier shown to the bots is at least 1; a stored 0 becomes 1.
    view.Multiplier = std::max(1, game.round.Multiplier);
    return view;
}

// For each wanted card, the first hand slot with the same card id is taken, and the slot's own
// code is stored. Cards not in the hand are skipped, so the entries stay packed, and at most
// kMaxCards are found.
Selection HandSlotsOf(const Client &client, const std::vector<rules::CardCode> &cards) {
    const game::HandRecord &hand = client.game.seats.Hands[0];
    const int count = std::clamp<int>(hand.CardCount, 0, game::kMaxCards);
    Selection found;
    for (rules::CardCode card : cards) {
        for (int k = 0; k < count && found.Count < rules::kMaxCards; ++k) {
            const game::CardSlot &slot = hand.Cards[static_cast<std::size_t>(k)];
            if (rules::CardIdOf(slot.Code) == rules::CardIdOf(card)) {
                found.Codes[static_cast<std::size_t>(found.Count)] = slot.Code;
                found.Slots[static_cast<std::size_t>(found.Count++)] = slot.Slot;
                break;
            }
        }
    }
    return found;
}

// Each slot's code is xored in and then multiplied, wrapping, across every slot of the array, not
// just the first CardCount. The number of turns seen is mixed in last, so an unchanged hand still
// gives a new seed after each turn.
std::uint32_t LocalDecisionSeed(const Client &client) {
    std::uint32_t seed = 0x9E3779B9u;
    for (const game::CardSlot &card : client.game.seats.Hands[0].Cards) {
        seed = (seed ^ card.Code) * 0x01000193u;
    }
    return seed ^ static_cast<std::uint32_t>(client.cards.seen.Turns.size());
}

}  // namespace tw::cards
