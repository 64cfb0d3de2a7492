// Field helpers of the card value and the rank ordering of rank lists.
#include "card.h"

#include <bit>
#include <utility>

namespace tw::rules {

int HighBit(std::uint32_t value) {
    // bit_width gives 0 for 0 and 1 for 1, both of which map to 0; 8 has width 4, giving 3.
    return value <= 1 ? 0 : static_cast<int>(std::bit_width(value)) - 1;
}

std::uint16_t BitValue(int n) {
    // Any n outside 0..15 returns 0 instead of shifting past the 16-bit result.
    if (n < 0 || n > 15) {
        return 0;
    }
    return static_cast<std::uint16_t>(1U << n);
}

int SuitIndexOf(CardCode card) {
    return HighBit(static_cast<std::uint32_t>(SuitBitOf(card)));
}

int FaceIndexOf(CardCode card) {
    // A rank of 14 with suit bit 4 has suit index 2, giving face 14 + 32 = 46.
    return RankOf(card) + 16 * SuitIndexOf(card);
}

bool IsValidFaceIndex(int faceIndex) {
    if (faceIndex >= kLowestRank && faceIndex <= kCardBackFace) {
        return true;
    }
    // 46 splits into suit 2 and rank 14, which is valid; 50 splits into rank 2, which is below
    // kLowestRank.
    const int suit = faceIndex / 16;
    const int rank = faceIndex % 16;
    return suit >= 1 && suit <= 3 && rank >= kLowestRank && rank <= kTwoRank;
}

void SortRanksDescending(std::span<std::int16_t> ranks) {
    for (std::size_t i = 0; i + 1 < ranks.size(); ++i) {
        for (std::size_t j = i + 1; j < ranks.size(); ++j) {
            if (ranks[i] < ranks[j]) {
                std::swap(ranks[i], ranks[j]);
            }
        }
    }
}

std::uint32_t HandSortKey(CardCode card, bool wildApart) {
    // With wildApart, the WildFlag byte lifts wild cards above all naturals; both masks drop the
    // CardId byte.
    return wildApart ? (card & 0x00FFFFFFU) : (card & 0x0000FFFFU);
}

}  // namespace tw::rules
