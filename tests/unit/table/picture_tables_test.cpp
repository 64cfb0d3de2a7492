// The picture lookup tables for both layout scales and loading resources.
#include "table/picture_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pictures.h"
#include "table/table_state.h"

namespace tw::table {
namespace {

// Ranks as FaceIndex takes them, counting up from three, with the ace at 14 and the two above it
// at 15.
constexpr int kAce = 14;
constexpr int kTwo = 15;

TEST(PictureTablesTest, CardFacesFollowTheLayoutScale) {
    const PictureTables large = MakePictureTables(kLargeScale);
    const PictureTables small = MakePictureTables(kSmallScale);
    struct Row {
        const char *name;
        int face;
        int largeId;
        int smallId;
    };
    // In the large set each suit's faces sit sixteen ids apart: three of diamonds 3, three of
    // clubs 19, king of clubs 13 + 16 = 29, two of hearts 15 + 32 = 47, ace of spades 14 + 48 =
    // 62. The jokers 16 and 17 and the back 18 fill the diamond row. The small ids follow no such
    // step.
    const Row rows[] = {
        {"three of diamonds", FaceIndex(3, kDiamonds), 3, 303},
        {"two of diamonds", FaceIndex(kTwo, kDiamonds), 15, 302},
        {"ace of diamonds", FaceIndex(kAce, kDiamonds), 14, 301},
        {"small joker", kSmallJokerRank, 16, 353},
        {"big joker", kBigJokerRank, 17, 354},
        {"card back is shared", kCardBackIndex, 18, 18},
        {"three of clubs", FaceIndex(3, kClubs), 19, 316},
        {"king of clubs", FaceIndex(13, kClubs), 29, 326},
        {"two of hearts", FaceIndex(kTwo, kHearts), 47, 328},
        {"ace of spades", FaceIndex(kAce, kSpades), 62, 340},
        {"king of spades", FaceIndex(13, kSpades), 61, 352},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The same face is looked up in the table built for each scale.
        EXPECT_EQ(PictureId(large.CardFaceIds, row.face), row.largeId);
        EXPECT_EQ(PictureId(small.CardFaceIds, row.face), row.smallId);
    }
}

TEST(PictureTablesTest, FacesNoCardHasStayEmpty) {
    for (double scale : {kLargeScale, kSmallScale}) {
        const PictureTables tables = MakePictureTables(scale);
        // Faces that no card has map to id 0 at both scales.
        for (int face : {0, 1, 2, 32, 33, 34, 48, 49, 50}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + " face " + std::to_string(face));
            EXPECT_EQ(PictureId(tables.CardFaceIds, face), 0);
        }
    }
}

TEST(PictureTablesTest, EveryCardFaceOfTheDeckIsAResourceOfItsSetSize) {
    for (double scale : {kLargeScale, kSmallScale}) {
        const PictureTables tables = MakePictureTables(scale);
        // A scale below 1 takes the small card size, so each face at that scale must be a resource
        // of that size.
        const platform::PictureSize wanted =
            scale < 1 ? platform::kSmallCard : platform::kLargeCard;
        std::vector<int> seen;
        // 4 suits times 13 ranks, three to two, gives 52 ids per scale.
        for (int suit = kDiamonds; suit <= kSpades; ++suit) {
            for (int rank = 3; rank <= kTwo; ++rank) {
                const int id = PictureId(tables.CardFaceIds, FaceIndex(rank, suit));
                SCOPED_TRACE(std::to_string(id));
                EXPECT_EQ(platform::ResourcePictureSize(id), wanted);
                seen.push_back(id);
            }
        }
        // After sorting, adjacent_find returns end only if no id appears twice.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end())
            << "two cards share a face";
    }
}

TEST(PictureTablesTest, ToolButtonsHaveALargeAndASmallSet) {
    const PictureTables large = MakePictureTables(kLargeScale);
    const PictureTables small = MakePictureTables(kSmallScale);
    // Entry 1 is shared by both sets, while entries 2 and 19 differ.
    EXPECT_EQ(large.ToolButtonIds[1], 151);
    EXPECT_EQ(small.ToolButtonIds[1], 151);
    EXPECT_EQ(large.ToolButtonIds[2], 152);
    EXPECT_EQ(small.ToolButtonIds[2], 283);
    EXPECT_EQ(large.ToolButtonIds[19], 169);
    EXPECT_EQ(small.ToolButtonIds[19], 300);
}

TEST(PictureTablesTest, FixedTablesAndTheirEnds) {
    const PictureTables tables = MakePictureTables(kLargeScale);
    struct Row {
        const char *name;
        int first;
        int last;
        int firstId;
        int lastId;
    };
    const Row rows[] = {
        {"BackFanIds", tables.BackFanIds[0], tables.BackFanIds[39], 130, 279},
        {"DialogButtonIds", tables.DialogButtonIds[0], tables.DialogButtonIds[7], 170, 177},
        {"PlayButtonIds", tables.PlayButtonIds[0], tables.PlayButtonIds[14], 178, 192},
        {"BidButtonIds", tables.BidButtonIds[0], tables.BidButtonIds[5], 212, 217},
        {"BubbleIds", tables.BubbleIds[0], tables.BubbleIds[20], 218, 238},
        {"AvatarIds", tables.AvatarIds[0], tables.AvatarIds[19], 240, 259},
        {"OkButtonIds", tables.OkButtonIds[0], tables.OkButtonIds[2], 280, 282},
        {"ExtraIds", tables.ExtraIds[0], tables.ExtraIds[25], 360, 385},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.first, row.firstId);
        EXPECT_EQ(row.last, row.lastId);
    }
    // One card and twenty cards in both styles.
    EXPECT_EQ(tables.BackFanIds[0], 130);
    EXPECT_EQ(tables.BackFanIds[19], 149);
    EXPECT_EQ(tables.BackFanIds[20], 260);
    EXPECT_EQ(tables.BackFanIds[39], 279);
}

TEST(PictureTablesTest, TheResourceSetHasItsStatedIds) {
    int count = 0;
    // Scans a range that includes negative ids and counts every id that has a size.
    for (int id = -5; id < 2000; ++id) {
        count += platform::ResourcePictureSize(id) ? 1 : 0;
    }
    EXPECT_EQ(count, 268);
    // Ids inside the scanned range that must have no size.
    for (int id : {0,   1,   2,   32,  34,  48,  50,
                   64,  129, 193, 211, 239, 355, 359,
                   362, 367, 372, 377, 380, 385, platform::design::kGreenTable}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(platform::ResourcePictureSize(id).has_value());
    }
}

TEST(PictureTablesTest, LoadingAMissingResourceLeavesTheElementAsItWas) {
    platform::Element element;
    // Each row resets the picture to 240 first, so a failed load shows as an unchanged 240.
    element.Picture = 240;
    const PictureTables tables = MakePictureTables(kLargeScale);
    struct Row {
        const char *name;
        bool loaded;
        int index;
    };
    // Higher kick levels ask for entries that exist in the table but not as
    // resources; indexes outside a table and empty entries fail the same way.
    const Row rows[] = {{"kick level 2", false, 2},
                        {"kick level 7", false, 7},
                        {"kick bubble", true, 18},
                        {"past the end", false, 26},
                        {"before the start", false, -1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        element.Picture = 240;
        EXPECT_EQ(LoadTablePicture(element, tables.ExtraIds, row.index), row.loaded);
        EXPECT_EQ(element.Picture, row.loaded ? 360 + row.index : 240);
    }
    // Entry 0 of CardFaceIds is empty, so the load fails and the picture stays 240.
    EXPECT_FALSE(LoadTablePicture(element, tables.CardFaceIds, 0));
    EXPECT_EQ(element.Picture, 240);
    // kGreenTable is not a resource, so loading it fails, while 354 loads and replaces the
    // picture.
    EXPECT_FALSE(LoadResourcePicture(element, platform::design::kGreenTable));
    EXPECT_TRUE(LoadResourcePicture(element, 354));
    EXPECT_EQ(element.Picture, 354);
}

}  // namespace
}  // namespace tw::table
