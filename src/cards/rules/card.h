// The card value, its fields, the rank scale and the small helpers on card and kind masks.
#pragma once

#include <cstdint>
#include <span>

namespace tw::rules {

// Bits 0..7 SuitBit, 8..15 Rank, 16..23 WildFlag, 24..31 CardId (top bit clear).
using CardCode = std::uint32_t;

// The most cards a hand or a selection can hold (17 dealt + 3 bottom cards).
inline constexpr int kMaxCards = 20;

inline constexpr int kLowestRank = 3;
inline constexpr int kAceRank = 14;
inline constexpr int kTwoRank = 15;
inline constexpr int kSmallJokerRank = 16;
inline constexpr int kBigJokerRank = 17;

// The face index of the card back in the suit-0 row of the face pictures.
inline constexpr int kCardBackFace = 18;

constexpr CardCode MakeCard(int cardId, int wildFlag, int rank, int suitBit) {
    return (static_cast<CardCode>(cardId & 0x7F) << 24) |
           (static_cast<CardCode>(wildFlag & 0xFF) << 16) |
           (static_cast<CardCode>(rank & 0xFF) << 8) | static_cast<CardCode>(suitBit & 0xFF);
}

constexpr int SuitBitOf(CardCode card) {
    return static_cast<int>(card & 0xFF);
}
constexpr int RankOf(CardCode card) {
    return static_cast<int>((card >> 8) & 0xFF);
}
constexpr int WildFlagOf(CardCode card) {
    return static_cast<int>((card >> 16) & 0xFF);
}
constexpr int CardIdOf(CardCode card) {
    return static_cast<int>((card >> 24) & 0xFF);
}
constexpr bool IsWild(CardCode card) {
    return (WildFlagOf(card) & 0x0F) == 1;
}
constexpr bool IsNatural(CardCode card) {
    return (WildFlagOf(card) & 0x0F) == 0;
}

// Index of the highest set bit: 0 for 0 and 1, 1 for 2, 2 for 4, 3 for 8.
int HighBit(std::uint32_t value);

// 2^n for n in 0..15; 0 for any other n, so that a kind outside the mask sets no bit.
std::uint16_t BitValue(int n);

int SuitIndexOf(CardCode card);
int FaceIndexOf(CardCode card);

// True for 3..18 (18 = card back) in suit 0 and 3..15 + 16 * s for suits 1..3.
bool IsValidFaceIndex(int faceIndex);

// Highest first, by the exchange sort the comparison rules are written with.
void SortRanksDescending(std::span<std::int16_t> ranks);

// With wildApart: WildFlag, Rank and SuitBit; without: Rank and SuitBit. Never the CardId.
std::uint32_t HandSortKey(CardCode card, bool wildApart);

}  // namespace tw::rules
