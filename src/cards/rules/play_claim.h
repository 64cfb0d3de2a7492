// The check of a play as a seat claims it: its cards, its reading and its wild records, against
// the hand, the recogniser and the play on the table. The client builds claims that pass it and
// the table server refuses every claim that does not.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "card.h"
#include "play_message.h"
#include "reading.h"

namespace tw::rules {

// A play as it travels: the card at each reading position, the rank read there, and one wild
// record for each wild card, in position order.
struct PlayClaim {
    PlayKind kind = PlayKind::None;
    std::int16_t count = 0;                         // n: positions 0 .. n - 1
    std::array<std::uint8_t, kMaxCards> cardIds{};  // the CardId at each position
    std::array<std::int16_t, kMaxCards> ranks{};    // the rank read at each position
    std::int16_t wildCount = 0;                     // w: wild records 0 .. w - 1
    std::array<WildRecord, kMaxWildCards> wildRecords{};
};

// What the claim is checked against.
struct ClaimContext {
    std::span<const CardCode> hand;               // the claiming seat's cards, in hand order
    PlayKind kindToBeat = PlayKind::None;         // None: the seat leads freely
    std::span<const std::int16_t> ranksToBeat{};  // the play on the table as read, any order
    int wildCardCount = 0;                        // wild cards in this game, 0..4
    int wildRank = 0;                             // the natural rank of this game's wild cards
};

// The first rule a claim breaks, in the order the check tries them.
enum class ClaimStatus : std::uint8_t {
    Ok,
    CardCount,          // no cards, or more than kMaxCards
    WildRecordCount,    // more than four wild records, or more records than cards
    UnknownKind,        // a kind the recogniser never produces
    CardNotInHand,      // a card id the hand does not hold
    CardTwice,          // a card at two positions
    NaturalRank,        // a natural card read at a rank other than its own
    WildRecordMissing,  // a wild card after the last wild record
    WildRecordCard,   // a record whose card id, own rank, wild flag byte or suit is not its card's
    WildRecordRank,   // a record whose reading rank is not the rank read at its position or 3..15
    WildRecordExtra,  // records left over after the last wild card
    NotAReading,      // the recogniser reads the cards as no play of this kind and these ranks
    DoesNotBeat,      // not a free lead, and it does not beat the play on the table
};

struct ClaimCheck {
    ClaimStatus status = ClaimStatus::Ok;
    std::int16_t position = -1;    // the reading position at fault, -1 when no single one is
    std::int16_t wildRecord = -1;  // the wild record at fault, -1 when no record is

    bool Ok() const { return status == ClaimStatus::Ok; }
};

// Checks, in this order: the counts; the kind; every card in the hand, each once; each natural
// card read at its own rank; the wild cards matched one for one, in position order, by records
// [(reading rank & 15) << 4 | (SuitBit & 15)] [own Rank] [WildFlag byte] [CardId] whose reading
// rank is the rank read at the card's position, within 3..15; a reading with this kind and these
// ranks (in any order) among those the recogniser finds for the cards against the kind to beat;
// and a free lead or a play that beats the table. Allocates nothing.
ClaimCheck CheckPlayClaim(const PlayClaim &claim, const ClaimContext &context);

// The claim a client sends for a reading of its selection, from AssignPlayCards of that reading:
// the ranks are the reading's entries 5 .. 5 + n - 1.
PlayClaim ClaimFromPlayCards(const Reading &reading, const PlayCards &cards);

// The claim of a play from the wire, which carries no ranks: a natural card is read at its own
// rank and a wild card at the reading rank of the next wild record. A card the hand does not
// hold, or a wild card without a record left, is read as 0 (the check refuses it anyway). More
// than kMaxCards ids or four records give a count the check refuses.
PlayClaim ClaimFromWire(PlayKind kind, std::span<const std::uint8_t> cardIds,
                        std::span<const WildRecord> wildRecords, std::span<const CardCode> hand);

}  // namespace tw::rules
