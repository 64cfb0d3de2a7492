// The cards and wild records of an outgoing play.
#include "play_message.h"

namespace tw::rules {
namespace {

// Keeps only the low eight bits of value.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

PlayCards AssignPlayCards(const Reading &reading, std::span<const CardCode> selected) {
    PlayCards play;
    // An empty selection keeps the default status NoCards.
    if (selected.empty()) {
        return play;
    }
    if (selected.size() > static_cast<std::size_t>(kMaxCards)) {
        play.status = PlayCardsStatus::TooManyCards;
        return play;
    }
    play.kind = reading[0];
    play.count = static_cast<std::int16_t>(selected.size());
    // used has one bit per selection index already taken, so no selected card fills two positions.
    std::uint32_t used = 0;
    for (int p = 0; p < play.count; ++p) {
        const int rank = reading[static_cast<std::size_t>(kFirstRankEntry + p)];
        int chosen = -1;
        int nextWild = -1;
        // Scans in selection order and stops at the first unused card of the exact rank,
        // remembering the first unused wild card as a fallback. For example, with rank 9 wanted
        // and a selection of a wild card of own rank 5 followed by a natural 9, the wild card is
        // remembered and the 9 is taken.
        for (std::size_t i = 0; i < selected.size() && chosen < 0; ++i) {
            if ((used & (1U << i)) != 0) {
                continue;
            }
            if (RankOf(selected[i]) == rank) {
                chosen = static_cast<int>(i);
            } else if (nextWild < 0 && IsWild(selected[i])) {
                nextWild = static_cast<int>(i);
            }
        }
        if (chosen < 0) {
            chosen = nextWild;
        }
        if (chosen < 0) {
            play.status = PlayCardsStatus::CardMissing;
            return play;
        }
        used |= 1U << chosen;
        const CardCode card = selected[static_cast<std::size_t>(chosen)];
        play.cardIds[static_cast<std::size_t>(p)] = Byte(CardIdOf(card));
        play.selected[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(chosen);
        // Natural cards need no record; each wild card, whether chosen by its own rank or as the
        // fallback, gets the next record.
        if (!IsWild(card)) {
            continue;
        }
        if (play.wildCount >= kMaxWildCards) {
            play.status = PlayCardsStatus::TooManyWildCards;
            return play;
        }
        if (rank < kLowestRank || rank > kTwoRank) {
            play.status = PlayCardsStatus::WildReadingOffScale;
            return play;
        }
        // The receiver reads the suit from the low four bits of the first byte.
        play.wildRecords[static_cast<std::size_t>(play.wildCount++)] = {
            Byte(rank * 16 + (SuitBitOf(card) & 0x0F)), Byte(RankOf(card)), Byte(WildFlagOf(card)),
            Byte(CardIdOf(card))};
    }
    // Ok is set only once every position has found a card.
    play.status = PlayCardsStatus::Ok;
    return play;
}

}  // namespace tw::rules
