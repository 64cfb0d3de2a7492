// The ten lookup tables from a role and an index to a picture resource id,
// and the one operation that puts a resource picture into an element.
#pragma once

#include <array>
#include <cstddef>

#include "cards/rules/card.h"
#include "platform/form.h"

namespace tw::table {

// Each entry is a resource id; 0 marks an entry that no picture fills.
struct PictureTables {
    std::array<int, 64> CardFaceIds{};    // by face index: rank + 16 x suit
    std::array<int, 40> BackFanIds{};     // style x 20 + cards - 1
    std::array<int, 20> ToolButtonIds{};  // AnNiu pictures, normal and highlighted
    std::array<int, 8> DialogButtonIds{};
    std::array<int, 15> PlayButtonIds{};
    std::array<int, 6> BidButtonIds{};
    std::array<int, 21> BubbleIds{};
    std::array<int, 20> AvatarIds{};
    std::array<int, 3> OkButtonIds{};
    std::array<int, 26> ExtraIds{};  // kick, landlord, give-up buttons, kick bubbles
};

// Card suits in face-index order.
inline constexpr int kDiamonds = 0;
inline constexpr int kClubs = 1;
inline constexpr int kHearts = 2;
inline constexpr int kSpades = 3;
using rules::kBigJokerRank;
using rules::kSmallJokerRank;
inline constexpr int kCardBackIndex = rules::kCardBackFace;  // CardFaceIds entry of the card back

// The face index of a card: rank (3..15, 16 and 17 for the jokers) + 16 x suit.
constexpr int FaceIndex(int rank, int suit) {
    return rank + 16 * suit;
}

// The tables for a layout scale: large pictures at 1.0, small ones below.
PictureTables MakePictureTables(double tableScale);

// The entry at `index`, or 0 when the index lies outside the table.
template <std::size_t N>
int PictureId(const std::array<int, N> &table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return 0;
    }
    return table[static_cast<std::size_t>(index)];
}

// Puts resource picture `id` into the element. False, and the element keeps
// its picture, when no such resource exists.
bool LoadResourcePicture(platform::Element &element, int id);

// The same for a table entry; an index outside the table or an empty entry
// counts as a missing resource.
template <std::size_t N>
bool LoadTablePicture(platform::Element &element, const std::array<int, N> &table, int index) {
    return LoadResourcePicture(element, PictureId(table, index));
}

}  // namespace tw::table
