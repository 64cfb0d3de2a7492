// The card counter's arithmetic.
#include "cards/card_counter.h"

namespace tw::cards {

namespace {

// The number of natural cards of each rank below the jokers.
constexpr int kSuits = 4;

// Only ranks from the lowest through the big joker are counted; cards of any other rank leave
// every count unchanged.
bool IsCountedRank(int rank) {
    return rank >= rules::kLowestRank && rank <= rules::kBigJokerRank;
}

std::size_t RankIndex(int rank) {
    return static_cast<std::size_t>(rank - rules::kLowestRank);
}

// The card id as a bit of the id sets, or nothing for an id out of range.
bool IdOf(rules::CardCode card, std::size_t &id) {
    // The id is written even when it is out of range, so callers must skip the card whenever this
    // returns false.
    id = static_cast<std::size_t>(rules::CardIdOf(card));
    return id < kCardIds;
}

// Counts stop at zero, so a card reported more often than the deck holds cannot drive an int8
// count negative.
void TakeOne(std::int8_t &count) {
    if (count > 0) {
        --count;
    }
}

}  // namespace

void CountDeal(CardCounter &counter, std::span<const rules::CardCode> hand,
               std::span<const rules::CardCode> wildCards) {
    // Resetting the whole counter also clears Seen and WildIds from the previous game before
    // anything is counted.
    counter = {};
    counter.Counting = true;
    for (int rank = rules::kLowestRank; rank <= rules::kBigJokerRank; ++rank) {
        // Fifteen ranks: one card for each joker and four for every other rank, 54 cards in all.
        counter.Unseen[RankIndex(rank)] =
            static_cast<std::int8_t>(rank >= rules::kSmallJokerRank ? 1 : kSuits);
    }
    for (rules::CardCode card : wildCards) {
        std::size_t id = 0;
        const int rank = rules::RankOf(card);
        // A bad id, an uncounted rank or a wild card listed twice is skipped, so each wild card
        // leaves its rank's natural count exactly once.
        if (!IdOf(card, id) || !IsCountedRank(rank) || counter.WildIds.test(id)) {
            continue;
        }
        // Only the first valid wild card sets WildRank.
        if (counter.WildRank == 0) {
            counter.WildRank = rank;
        }
        // A wild card is no longer one of its rank's natural cards.
        counter.WildIds.set(id);
        TakeOne(counter.Unseen[RankIndex(rank)]);
        ++counter.UnseenWild;
    }
    // The hand is counted only after the wild ids are known, so a wild card in the hand lowers
    // UnseenWild rather than its rank.
    CountSeen(counter, hand);
}

void CountSeen(CardCounter &counter, std::span<const rules::CardCode> cards) {
    if (!counter.Counting) {
        return;
    }
    for (rules::CardCode card : cards) {
        std::size_t id = 0;
        if (!IdOf(card, id) || counter.Seen.test(id)) {
            continue;
        }
        const int rank = rules::RankOf(card);
        // The wild test comes before the rank test, so a wild card is never taken from its rank's
        // natural count.
        if (counter.WildIds.test(id)) {
            counter.Seen.set(id);
            TakeOne(counter.UnseenWild);
        } else if (IsCountedRank(rank)) {
            counter.Seen.set(id);
            TakeOne(counter.Unseen[RankIndex(rank)]);
        }
    }
}

void CountRevealed(CardCounter &counter, std::span<const rules::CardCode> remaining) {
    if (!counter.Counting) {
        return;
    }
    // The counts are rebuilt from the revealed cards alone; Seen and WildIds are left as they
    // were.
    counter.Unseen = {};
    counter.UnseenWild = 0;
    // A local set, so a card listed twice in the reveal still counts once.
    std::bitset<kCardIds> counted;
    for (rules::CardCode card : remaining) {
        std::size_t id = 0;
        const int rank = rules::RankOf(card);
        if (!IdOf(card, id) || counted.test(id)) {
            continue;
        }
        if (counter.WildIds.test(id)) {
            counted.set(id);
            ++counter.UnseenWild;
        } else if (IsCountedRank(rank)) {
            counted.set(id);
            ++counter.Unseen[RankIndex(rank)];
        }
    }
}

int UnseenOfRank(const CardCounter &counter, int rank) {
    // A rank outside the counted range returns 0 instead of indexing the array.
    return IsCountedRank(rank) ? counter.Unseen[RankIndex(rank)] : 0;
}

bool IsCountedWild(const CardCounter &counter, rules::CardCode card) {
    std::size_t id = 0;
    return IdOf(card, id) && counter.WildIds.test(id);
}

}  // namespace tw::cards
