// The picture lookup tables and loading a resource picture into an element.
#include "table/picture_tables.h"

#include "platform/pictures.h"

namespace tw::table {
namespace {

// Builds the picture lookup tables for a layout scale and puts resource pictures into elements.
// MakePictureTables fills card faces through FillCardFaces, then 20 fan ids per style, then
// consecutive id runs for buttons, bubbles, avatars and extras. Below scale 1.0, card faces and
// most tool buttons switch to their small set.
constexpr int kAce = 14;
constexpr int kTwo = 15;

void FillCardFaces(PictureTables &tables, double tableScale) {
    auto &faces = tables.CardFaceIds;
    faces = {};
    const bool large = tableScale >= 1.0;
    for (int suit = kDiamonds; suit <= kSpades; ++suit) {
        for (int rank = 3; rank <= kTwo; ++rank) {
            int id = FaceIndex(rank, suit);
            // At the large scale a face's id equals its face index: ace of clubs (14, 1) gives 30.
            // At the small scale the same card gives place 1, so 300 + 13 + 1 = 314.
            if (!large) {
                // The small set runs A, 2, 3 .. K within each suit.
                int place = rank <= 13 ? rank : rank - 13;
                id = 300 + 13 * suit + place;
            }
            faces[static_cast<std::size_t>(FaceIndex(rank, suit))] = id;
        }
    }
    faces[kSmallJokerRank] = large ? kSmallJokerRank : 353;
    faces[kBigJokerRank] = large ? kBigJokerRank : 354;
    faces[kCardBackIndex] = platform::kCardBackId;  // one back for both sets
    static_assert(FaceIndex(kAce, kSpades) == 62);
}

template <std::size_t N>
void FillRun(std::array<int, N> &table, int firstId) {
    // Entry i gets firstId + i; for example, OkButtonIds becomes 280, 281, 282.
    for (std::size_t i = 0; i < N; ++i) {
        table[i] = firstId + static_cast<int>(i);
    }
}

}  // namespace

PictureTables MakePictureTables(double tableScale) {
    PictureTables tables;
    FillCardFaces(tables, tableScale);
    for (int i = 0; i < 20; ++i) {
        tables.BackFanIds[static_cast<std::size_t>(i)] = platform::kFirstLightFan + i;
        tables.BackFanIds[static_cast<std::size_t>(20 + i)] = platform::kFirstDarkFan + i;
    }
    FillRun(tables.ToolButtonIds, 150);
    if (tableScale < 1.0) {
        // The send button (0, 1) has one size; the others have a small set.
        for (int i = 2; i < 20; ++i) {
            // This overwrites the ids set just before: entry 2 becomes 283, and entry 19 becomes
            // 300.
            tables.ToolButtonIds[static_cast<std::size_t>(i)] = i + 281;
        }
    }
    FillRun(tables.DialogButtonIds, 170);
    FillRun(tables.PlayButtonIds, 178);
    FillRun(tables.BidButtonIds, 212);
    FillRun(tables.BubbleIds, 218);
    FillRun(tables.AvatarIds, 240);
    FillRun(tables.OkButtonIds, 280);
    FillRun(tables.ExtraIds, 360);
    return tables;
}

bool LoadResourcePicture(platform::Element &element, int id) {
    if (!platform::ResourcePictureSize(id)) {
        return false;
    }
    element.Picture = id;
    return true;
}

}  // namespace tw::table
