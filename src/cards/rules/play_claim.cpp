// The check of a claimed play, and the claims of the client's and the server's side.
#include "play_claim.h"

#include <algorithm>

#include "compare.h"
#include "recognise.h"

namespace tw::rules {
namespace {

using RankRow = std::array<std::int16_t, kMaxCards>;

// Every named kind except None is accepted; a kind value from outside the enumeration matches no
// case and falls through to false, so a wire kind the recogniser never produces is refused.
bool IsRecognisedKind(PlayKind kind) {
    switch (kind) {
        case PlayKind::Single:
        case PlayKind::Pair:
        case PlayKind::Straight:
        case PlayKind::PairRun:
        case PlayKind::TripleWithSingle:
        case PlayKind::TripleWithPair:
        case PlayKind::FourWithTwo:
        case PlayKind::SoftBomb:
        case PlayKind::HardBomb:
        case PlayKind::Rocket:
        case PlayKind::RocketWithTwo:
            return true;
        case PlayKind::None:
            break;
    }
    return false;
}

// Linear scan by CardId: the first hand position with that id wins, and -1 means the hand does not
// hold it.
int FindInHand(std::span<const CardCode> hand, std::uint8_t cardId) {
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (CardIdOf(hand[i]) == cardId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Position and record default to -1, the value ClaimCheck uses when no single position or record
// is at fault.
ClaimCheck Fault(ClaimStatus status, int position = -1, int wildRecord = -1) {
    return {status, static_cast<std::int16_t>(position), static_cast<std::int16_t>(wildRecord)};
}

// Whether some reading of the table has the claimed kind and, in any order, the claimed ranks:
// the order of the positions decides only how the play is laid out.
bool IsAmongReadings(const ReadingTable &table, PlayKind kind, const RankRow &sortedClaim,
                     int count) {
    // Only rows of the claimed kind are compared; each row's first count rank entries are copied
    // and sorted, so claimed ranks 5 5 4 match a reading of 4 5 5.
    for (int row = 0; row < table.count; ++row) {
        const Reading &reading = table.rows[static_cast<std::size_t>(row)];
        if (KindOf(reading) != kind) {
            continue;
        }
        RankRow read{};
        std::copy_n(reading.begin() + kFirstRankEntry, count, read.begin());
        std::sort(read.begin(), read.begin() + count);
        if (std::equal(read.begin(), read.begin() + count, sortedClaim.begin())) {
            return true;
        }
    }
    return false;
}

}  // namespace

ClaimCheck CheckPlayClaim(const PlayClaim &claim, const ClaimContext &context) {
    const int count = claim.count;
    if (count < 1 || count > kMaxCards) {
        return Fault(ClaimStatus::CardCount);
    }
    if (claim.wildCount < 0 || claim.wildCount > kMaxWildCards || claim.wildCount > count) {
        return Fault(ClaimStatus::WildRecordCount);
    }
    if (!IsRecognisedKind(claim.kind)) {
        return Fault(ClaimStatus::UnknownKind);
    }

    // The hand position of the card at each reading position.
    std::array<int, kMaxCards> at{};
    // Resolves each position to a hand position; the search over earlier positions catches a
    // repeated id. For example, ids 7 and 7 both resolve to the same hand slot, so position 1 is
    // reported as CardTwice.
    for (int p = 0; p < count; ++p) {
        const int found = FindInHand(context.hand, claim.cardIds[static_cast<std::size_t>(p)]);
        if (found < 0) {
            return Fault(ClaimStatus::CardNotInHand, p);
        }
        if (std::find(at.begin(), at.begin() + p, found) != at.begin() + p) {
            return Fault(ClaimStatus::CardTwice, p);
        }
        at[static_cast<std::size_t>(p)] = found;
    }

    // record walks the wild records in position order: each wild card met consumes the next one,
    // so records must be listed in the order their cards appear in the claim.
    int record = 0;
    for (int p = 0; p < count; ++p) {
        const CardCode card =
            context.hand[static_cast<std::size_t>(at[static_cast<std::size_t>(p)])];
        const int rank = claim.ranks[static_cast<std::size_t>(p)];
        if (!IsWild(card)) {
            if (rank != RankOf(card)) {
                return Fault(ClaimStatus::NaturalRank, p);
            }
            continue;
        }
        if (record >= claim.wildCount) {
            return Fault(ClaimStatus::WildRecordMissing, p, record);
        }
        const WildRecord &wild = claim.wildRecords[static_cast<std::size_t>(record)];
        // The first byte carries the suit in its low nibble and the reading rank in its high
        // nibble; only the low nibbles are compared here, and the high one is checked below.
        if ((wild[0] & 0x0F) != (SuitBitOf(card) & 0x0F) || wild[1] != RankOf(card) ||
            wild[2] != WildFlagOf(card) || wild[3] != CardIdOf(card)) {
            return Fault(ClaimStatus::WildRecordCard, p, record);
        }
        // A wild card never stands for a joker, and the record has four bits for the rank.
        if (rank < kLowestRank || rank > kTwoRank || (wild[0] >> 4) != rank) {
            return Fault(ClaimStatus::WildRecordRank, p, record);
        }
        ++record;
    }
    // Every record must have been consumed; with one record more than wild cards, this fails with
    // record pointing at the first unused one.
    if (record < claim.wildCount) {
        return Fault(ClaimStatus::WildRecordExtra, -1, record);
    }

    // The recogniser takes natural cards first, then wild cards, each group in hand order, as
    // the client selects them.
    std::array<int, kMaxCards> handOrder = at;
    // Sorting the hand positions restores hand order, so the recogniser sees the same selection
    // whatever order the positions were claimed in.
    std::sort(handOrder.begin(), handOrder.begin() + count);
    std::array<CardCode, kMaxCards> selection{};
    std::size_t selected = 0;
    for (const bool wild : {false, true}) {
        for (int p = 0; p < count; ++p) {
            const CardCode card =
                context.hand[static_cast<std::size_t>(handOrder[static_cast<std::size_t>(p)])];
            if (IsWild(card) == wild) {
                selection[selected++] = card;
            }
        }
    }
    ReadingTable table;
    RecognisePlay({context.kindToBeat, context.wildCardCount, context.wildRank},
                  std::span<const CardCode>(selection.data(), selected), table);
    // Sorted once so IsAmongReadings can compare it directly with each sorted reading.
    RankRow mine = claim.ranks;
    std::sort(mine.begin(), mine.begin() + count);
    if (!IsAmongReadings(table, claim.kind, mine, count)) {
        return Fault(ClaimStatus::NotAReading);
    }

    // With no play to beat, being one of the recogniser's readings is enough.
    if (context.kindToBeat == PlayKind::None) {
        return {};
    }
    if (!BeatsPlay(std::span(mine.data(), static_cast<std::size_t>(count)), claim.kind,
                   context.ranksToBeat, context.kindToBeat)) {
        return Fault(ClaimStatus::DoesNotBeat);
    }
    return {};
}

PlayClaim ClaimFromPlayCards(const Reading &reading, const PlayCards &cards) {
    PlayClaim claim;
    // A failed assignment yields the default claim, whose count of 0 the check refuses as
    // CardCount.
    if (cards.status != PlayCardsStatus::Ok) {
        return claim;
    }
    claim.kind = KindOf(reading);
    claim.count = std::clamp<std::int16_t>(cards.count, 0, kMaxCards);
    claim.cardIds = cards.cardIds;
    std::copy_n(reading.begin() + kFirstRankEntry, claim.count, claim.ranks.begin());
    claim.wildCount = std::clamp<std::int16_t>(cards.wildCount, 0, kMaxWildCards);
    claim.wildRecords = cards.wildRecords;
    return claim;
}

PlayClaim ClaimFromWire(PlayKind kind, std::span<const std::uint8_t> cardIds,
                        std::span<const WildRecord> wildRecords, std::span<const CardCode> hand) {
    PlayClaim claim;
    claim.kind = kind;
    const std::size_t count = std::min(cardIds.size(), static_cast<std::size_t>(kMaxCards));
    const std::size_t wildCount =
        std::min(wildRecords.size(), static_cast<std::size_t>(kMaxWildCards));
    // count bounds the copying, while claim.count becomes kMaxCards + 1 for an oversized id list,
    // so the check reports CardCount instead of working on a trimmed list; wildCount does the same
    // against kMaxWildCards.
    claim.count = static_cast<std::int16_t>(std::min(cardIds.size(), std::size_t{kMaxCards + 1}));
    claim.wildCount =
        static_cast<std::int16_t>(std::min(wildRecords.size(), std::size_t{kMaxWildCards + 1}));
    std::copy_n(cardIds.begin(), count, claim.cardIds.begin());
    std::copy_n(wildRecords.begin(), wildCount, claim.wildRecords.begin());
    std::size_t record = 0;
    for (std::size_t p = 0; p < count; ++p) {
        // A card the hand does not hold keeps rank 0; the check then fails it as CardNotInHand.
        const int found = FindInHand(hand, claim.cardIds[p]);
        if (found < 0) {
            continue;
        }
        const CardCode card = hand[static_cast<std::size_t>(found)];
        if (!IsWild(card)) {
            claim.ranks[p] = static_cast<std::int16_t>(RankOf(card));
        } else if (record < wildCount) {
            // Each wild card takes its reading rank from the high nibble of the next record, in
            // position order, the same order the check consumes records in.
            claim.ranks[p] = static_cast<std::int16_t>(claim.wildRecords[record++][0] >> 4);
        }
    }
    return claim;
}

}  // namespace tw::rules
