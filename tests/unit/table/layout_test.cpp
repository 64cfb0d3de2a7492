// The view zoom and layout scale, the start-up placement of every table
// control at both scales, and the elements that move during a game.
#include "table/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "cards/card_counter_panel.h"
#include "cards/hand_display.h"
#include "cards/play_submission.h"
#include "cards/rules/card.h"
#include "client/client.h"
#include "fake_world.h"
#include "game/landlord.h"
#include "game/table_lifecycle.h"
#include "platform/pictures.h"

namespace tw::table {
namespace {

using platform::Element;

// Plain rectangle with defaulted equality, so a whole placement compares in one EXPECT_EQ and the
// stream operator below lets gtest print both sides when they differ.
struct Rect {
    int Left, Top, Width, Height;
    friend bool operator==(const Rect &, const Rect &) = default;
};

// Prints as "(left, top, width, height)", so a failed rectangle comparison shows all four values
// in the message.
std::ostream &operator<<(std::ostream &out, const Rect &r) {
    return out << "(" << r.Left << ", " << r.Top << ", " << r.Width << ", " << r.Height << ")";
}

// Copies only the four placement fields of an element, so picture, visibility and the rest play no
// part when rectangles are compared.
Rect RectOf(const Element &e) {
    return {e.Left, e.Top, e.Width, e.Height};
}

// Fixture that is both a gtest test and the fake world, so Services() and desktop come from
// FakeWorld and each test lays out its own client.
class LayoutTest : public ::testing::Test, public fakes::FakeWorld {
protected:
    // A client laid out as the start-up does on a screen of this size.
    Client &LaidOut(int width, int height) {
        // The screen size is set before the client is built, so the scale choice sees it. The
        // calls then run in the start-up's order: scale, table set-up, control placement.
        desktop.screen = {width, height};
        // Assigning a new client destroys the previous one. Any Element reference taken before a
        // later LaidOut belongs to the discarded client and must be fetched again with At.
        client = std::make_unique<Client>(Services());
        ChooseTableScale(*client);
        SetUpTable(*client);
        PlaceTableControls(*client);
        return *client;
    }
    // Index -1, the default, names a single element. Indexes from 0 name a member of a control
    // array, as in At("AnNiu", 3).
    Element &At(const std::string &name, int index = -1) {
        return client->forms.MainForm(name, index);
    }

    // Null until the first LaidOut. At and every test body dereference it, so LaidOut must run
    // first.
    std::unique_ptr<Client> client;
};

// Checks ViewGeometryFor on its own, without a client, over screens of every shape.
TEST(ViewGeometryTest, ZoomFillsTheScreenWithTheTableAndCentresIt) {
    struct Row {
        int width, height;
        double zoom;
        int logicalWidth, logicalHeight;
        double scale;
        double tableLeft, tableTop;  // logical pixels
        int screenLeft;              // the same in screen pixels
    };
    // Worked row: 1920x1080 zooms by 1080 / 600 = 1.8, so the small table fills the height. The
    // logical width is 1920 / 1.8 = 1066.7, rounded to 1067. The table stands (1067 - 800) / 2 =
    // 133.5 logical pixels in. A tall 1280x1024 zooms by 1280 / 800 = 1.6, giving a logical height
    // of 640 and a top offset of (640 - 600) / 2 = 20.
    const Row rows[] = {
        {1024, 768, 1.0, 1024, 768, kLargeScale, 0, 0, 0},  // the table's own screen
        {2048, 1536, 2.0, 1024, 768, kLargeScale, 0, 0,
         0},  // any 4:3 screen: the large table zoomed
        {1600, 1200, 1.5625, 1024, 768, kLargeScale, 0, 0, 0},
        {1280, 960, 1.25, 1024, 768, kLargeScale, 0, 0, 0},
        {800, 600, 1.0, 800, 600, kSmallScale, 0, 0, 0},  // never zoomed down
        {640, 480, 1.0, 640, 480, kSmallScale, 0, 0, 0},  // smaller than the table: no offset
        // Wide: the small table fills the height and stands centred.
        {1920, 1080, 1.8, 1067, 600, kSmallScale, 133.5, 0, 240},
        {2560, 1440, 2.4, 1067, 600, kSmallScale, 133.5, 0, 320},
        {1366, 768, 1.28, 1067, 600, kSmallScale, 133.5, 0, 171},
        {1280, 1024, 1.6, 800, 640, kSmallScale, 0, 20, 0},  // tall: it fills the width
        {1024, 600, 1.0, 1024, 600, kSmallScale, 112, 0, 112},
    };
    for (const Row &row : rows) {
        // Names the screen, so a failure inside the loop says which row it came from.
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        const ViewGeometry geometry = ViewGeometryFor({row.width, row.height});
        EXPECT_DOUBLE_EQ(geometry.Zoom, row.zoom);
        EXPECT_EQ(geometry.LogicalScreen.Width, row.logicalWidth);
        EXPECT_EQ(geometry.LogicalScreen.Height, row.logicalHeight);
        // The scale is judged from the logical screen, not the physical one: 2048x1536 maps back
        // to 1024x768 and gets the large table.
        EXPECT_EQ(TableScaleFor(geometry.LogicalScreen), row.scale);
        // The table is 1024 logical pixels wide at the large scale and 800 at the small one.
        EXPECT_EQ(geometry.Table.Width, row.scale == kLargeScale ? 1024 : 800);
        EXPECT_DOUBLE_EQ(geometry.TableLeft, row.tableLeft);
        EXPECT_DOUBLE_EQ(geometry.TableTop, row.tableTop);
        // The screen offset is the logical offset times the zoom, rounded to nearest: 1366x768
        // gives 133.5 * 1.28 = 170.88, so 171.
        EXPECT_EQ(std::lround(geometry.TableLeft * geometry.Zoom), row.screenLeft);
    }
}

TEST_F(LayoutTest, TheWindowCoversTheLogicalScreen) {
    LaidOut(1920, 1080);
    const platform::Form &main = client->forms.MainForm;
    // The main form spans the whole logical screen, 1067 wide, not just the 800-wide table. The
    // view, not the form, centres the table.
    EXPECT_EQ(Rect(main.Left, main.Top, main.Width, main.Height), Rect(0, 0, 1067, 600));
    EXPECT_DOUBLE_EQ(client->table.Zoom, 1.8);
    EXPECT_EQ(client->table.TableScale, kSmallScale);
}

// Every placed element at both scales; the small layout on a 1280 x 1024
// screen (logical 800 x 640), the large one on 1024 x 768.
TEST_F(LayoutTest, StartUpPlacementAtBothScales) {
    struct Row {
        const char *name;
        int index;
        Rect large;
        Rect small;
    };
    // Most small values are the large ones times 800 / 1024 = 0.78125, rounded: imgDilan's top 651
    // becomes 508.6, so 509, and its height 117 becomes 91.4, so 91. The OK buttons and Speak(1)
    // and Speak(2) scale their place but keep their size. Operation(3) to (5) and AutoPlayButton
    // stand 10 pixels from the table's right edge: 1024 - 62 - 10 = 952 and 800 - 48 - 10 = 742.
    const Row rows[] = {
        {"Pic1", -1, {0, 0, 1024, 768}, {0, 0, 800, 600}},
        {"imgDinglan", -1, {0, 0, 1024, 96}, {0, 0, 800, 75}},
        {"imgDilan", -1, {0, 651, 1024, 117}, {0, 509, 800, 91}},
        {"imgLocation", -1, {740, 654, 190, 41}, {578, 511, 148, 32}},
        {"Location", -1, {818, 665, 108, 20}, {639, 520, 84, 16}},
        {"LaiZi", -1, {932, 90, 90, 145}, {728, 70, 70, 113}},
        {"Tou", 0, {10, 668, 85, 90}, {8, 522, 66, 70}},
        {"Tou", 1, {7, 15, 70, 62}, {5, 12, 55, 48}},
        {"Tou", 2, {693, 15, 70, 62}, {541, 12, 55, 48}},
        {"AnNiu", 0, {573, 730, 50, 30}, {448, 570, 39, 23}},
        {"AnNiu", 1, {648, 699, 60, 30}, {506, 546, 47, 23}},
        {"AnNiu", 2, {718, 699, 60, 30}, {561, 546, 47, 23}},
        {"AnNiu", 3, {788, 699, 60, 30}, {616, 546, 47, 23}},
        {"AnNiu", 4, {858, 699, 60, 30}, {671, 546, 47, 23}},
        {"AnNiu", 5, {648, 731, 60, 30}, {506, 571, 47, 23}},
        {"AnNiu", 6, {718, 731, 60, 30}, {561, 571, 47, 23}},
        {"AnNiu", 8, {858, 731, 60, 30}, {671, 571, 47, 23}},
        {"OK", 0, {460, 610, 70, 29}, {359, 477, 70, 29}},
        {"OK", 1, {60, 280, 70, 29}, {47, 219, 70, 29}},
        {"OK", 2, {910, 280, 70, 29}, {711, 219, 70, 29}},
        {"Operation", 0, {400, 470, 60, 40}, {313, 367, 47, 31}},
        {"Operation", 1, {478, 470, 60, 40}, {374, 367, 47, 31}},
        {"Operation", 2, {556, 470, 60, 40}, {435, 367, 47, 31}},
        {"Operation", 3, {952, 624, 62, 25}, {742, 487, 48, 20}},
        {"Operation", 4, {952, 594, 62, 25}, {742, 463, 48, 20}},
        {"Operation", 5, {952, 564, 62, 25}, {742, 439, 48, 20}},
        {"AutoPlayButton", -1, {952, 534, 62, 25}, {742, 415, 48, 20}},
        {"AutoPlaySign", -1, {100, 612, 90, 28}, {78, 478, 70, 22}},
        {"CDjiaodizhu", 0, {411, 470, 60, 40}, {321, 367, 47, 31}},
        {"CDjiaodizhu", 1, {489, 470, 60, 40}, {382, 367, 47, 31}},
        {"CDOpration", 0, {411, 470, 60, 40}, {321, 367, 47, 31}},
        {"CDOpration", 1, {489, 470, 60, 40}, {382, 367, 47, 31}},
        {"CDjiaopai", 0, {90, 550, 0, 0}, {70, 430, 0, 0}},
        {"CDjiaopai", 2, {930, 350, 0, 0}, {727, 273, 0, 0}},
        {"imgDipai", 0, {380, 110, 75, 100}, {297, 86, 59, 78}},
        {"imgDipai", 1, {465, 110, 75, 100}, {366, 86, 59, 78}},
        {"imgDipai", 2, {550, 110, 75, 100}, {435, 86, 59, 78}},
        {"shanImage", 0, {30, 96, 200, 200}, {23, 75, 156, 156}},
        {"shanImage", 1, {700, 96, 200, 200}, {547, 75, 156, 156}},
        {"btnJiaofen", 0, {360, 470, 60, 40}, {281, 367, 47, 31}},
        {"btnJiaofen", 1, {432, 470, 60, 40}, {337, 367, 47, 31}},
        {"btnJiaofen", 2, {504, 470, 60, 40}, {393, 367, 47, 31}},
        {"btnJiaofen", 3, {576, 470, 60, 40}, {449, 367, 47, 31}},
        {"Speak", 0, {344, 40, 81, 81}, {344, 40, 81, 81}},
        {"Speak", 1, {8, 280, 84, 84}, {6, 219, 84, 84}},
        {"Speak", 2, {936, 280, 84, 84}, {713, 219, 84, 84}},
        {"Words", -1, {360, 56, 49, 49}, {360, 56, 49, 49}},
        {"lblLastRound", -1, {412, 236, 200, 28}, {322, 184, 156, 22}},
        {"imgLaizi", 0, {937, 154, 50, 75}, {732, 120, 39, 59}},
        {"imgLaizi", 1, {947, 154, 50, 75}, {740, 120, 39, 59}},
        {"imgLaizi", 2, {957, 154, 50, 75}, {748, 120, 39, 59}},
        {"imgLaizi", 3, {967, 154, 50, 75}, {756, 120, 39, 59}},
        {"imgBeishu", -1, {8, 608, 80, 40}, {6, 475, 63, 31}},
        {"lblBeishu", -1, {45, 616, 36, 28}, {35, 481, 28, 22}},
        {"imgDifen", -1, {8, 568, 80, 40}, {6, 444, 63, 31}},
        {"lblDifen", -1, {40, 576, 36, 28}, {31, 450, 28, 22}},
        {"Lbchat", -1, {594, 695, 25, 33}, {464, 543, 20, 26}},
        {"Sysmsg", 0, {312, 696, 281, 13}, {244, 542, 220, 12}},
        {"Sysmsg", 1, {312, 709, 281, 13}, {244, 554, 220, 12}},
        {"Chat", -1, {312, 732, 250, 33}, {244, 572, 195, 26}},
        {"Bird", -1, {936, 680, 82, 80}, {731, 531, 64, 63}},
        {"imgAd2", -1, {360, 8, 300, 75}, {281, 6, 234, 59}},
        {"WebBrowser1", -1, {938, 682, 82, 80}, {733, 533, 64, 63}},
        {"WebBrowser2", -1, {360, 8, 300, 75}, {281, 6, 234, 59}},
        {"Time_Img", -1, {932, 255, 81, 38}, {728, 199, 63, 30}},
        {"Number", -1, {980, 260, 24, 24}, {768, 203, 19, 19}},
        {"imgDizhu", -1, {130, 610, 50, 59}, {130, 610, 50, 59}},
    };
    // Each pass builds a fresh client. 1024x768 gives the large table at zoom 1, and 1280x1024
    // gives the small one on a logical 800x640 screen.
    for (bool large : {true, false}) {
        LaidOut(large ? 1024 : 1280, large ? 768 : 1024);
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(large ? "large " : "small ") + row.name + "(" +
                         std::to_string(row.index) + ")");
            // At(name, -1) reaches the single elements, and the other indexes reach array members.
            EXPECT_EQ(RectOf(At(row.name, row.index)), large ? row.large : row.small);
        }
    }
}

// Checks card images by size only, labels by place only, and a few fonts and the table picture, at
// both scales.
TEST_F(LayoutTest, CardSizesAndLabelsFollowTheirOwnRules) {
    struct Row {
        const char *name;
        int index;
        int large[2];
        int small[2];
    };
    // Cards by size only (their places belong to the hand and play display);
    // labels by place only, from the size of the table picture.
    const Row sizes[] = {{"cardImage0", 0, {90, 120}, {70, 94}},
                         {"cardImage0", 19, {90, 120}, {70, 94}},
                         {"cardImage1", 5, {80, 108}, {63, 84}},
                         {"cardImage2", 19, {80, 108}, {63, 84}},
                         {"imgLzkuang", 3, {80, 108}, {63, 84}}};
    // Label places scale like the other controls: Nid(0) at 177, 699 becomes 138.3, 546.1, so 138,
    // 546.
    const Row places[] = {{"Nid", 0, {177, 699}, {138, 546}},   {"Cash", 0, {177, 723}, {138, 565}},
                          {"Level", 0, {177, 743}, {138, 581}}, {"Nid", 1, {167, 15}, {130, 12}},
                          {"Level", 1, {167, 61}, {130, 48}},   {"Cash", 2, {850, 42}, {664, 33}}};
    for (bool large : {true, false}) {
        LaidOut(large ? 1024 : 1280, large ? 768 : 1024);
        // Card sizes follow the same factor: 90 x 120 becomes 70.3 x 93.75, checked as 70 x 94. 80
        // x 108 becomes 62.5 x 84.4, checked as 63 x 84.
        for (const Row &row : sizes) {
            SCOPED_TRACE(std::string(large ? "large " : "small ") + row.name);
            const int *want = large ? row.large : row.small;
            EXPECT_EQ(At(row.name, row.index).Width, want[0]);
            EXPECT_EQ(At(row.name, row.index).Height, want[1]);
        }
        for (const Row &row : places) {
            SCOPED_TRACE(std::string(large ? "large " : "small ") + row.name);
            const int *want = large ? row.large : row.small;
            EXPECT_EQ(At(row.name, row.index).Left, want[0]);
            EXPECT_EQ(At(row.name, row.index).Top, want[1]);
        }
        // At the small scale, fonts drop by one point, and Location's font drops by two.
        EXPECT_EQ(At("Sysmsg", 0).FontSize, large ? 9 : 8);
        EXPECT_EQ(At("Cash", 1).FontSize, large ? 9 : 8);
        EXPECT_EQ(At("Location").FontSize, large ? 9 : 7);
        // Pic1 carries a different picture at each scale.
        EXPECT_EQ(At("Pic1").Picture,
                  large ? platform::design::kGreenTable : platform::design::kSmallTable);
    }
}

// On a wide screen the side buttons keep their place within the table instead of following the
// wider form.
TEST_F(LayoutTest, OnAWideScreenTheSideButtonsStandAtTheTablesRightEdge) {
    // The window covers the wide screen; the view centres the table in it,
    // and these buttons with it.
    LaidOut(1920, 1080);
    EXPECT_EQ(client->forms.MainForm.Width, 1067);
    for (int i = 3; i <= 5; ++i) {
        SCOPED_TRACE(i);
        // Measured in logical table pixels: the table's 800 minus the button's 48 minus a 10-pixel
        // margin gives 742. This matches the 800x640 layout, although the form is 1067 wide.
        EXPECT_EQ(At("Operation", i).Left, 800 - 48 - 10);
    }
}

TEST_F(LayoutTest, CallAndBidButtonsHaveTheirPicturesBeforeAnyPrompt) {
    for (bool large : {true, false}) {
        // Here the small scale is reached on the wide 1920x1080 screen, not on 1280x1024.
        LaidOut(large ? 1024 : 1920, large ? 768 : 1080);
        EXPECT_EQ(At("CDjiaodizhu", 0).Picture, 368);
        EXPECT_EQ(At("CDjiaodizhu", 1).Picture, 370);
        // The call buttons carry their pictures but stay hidden until a prompt shows them.
        EXPECT_FALSE(At("CDjiaodizhu", 0).Visible);
        // 10, 20, 30 points and the pass: a prompt only shows them.
        const int bids[4] = {212, 214, 216, 184};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(At("btnJiaofen", i).Picture, bids[i]);
        }
    }
}

// Uses strict comparisons, so two rectangles that only share an edge, one ending at 100 and the
// next starting at 100, do not count as overlapping.
bool Overlap(const Element &a, const Element &b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

// Uses inclusive bounds, so an element flush with an edge of the outer one still counts as inside.
bool Inside(const Element &inner, const Element &outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top &&
           inner.Left + inner.Width <= outer.Left + outer.Width &&
           inner.Top + inner.Height <= outer.Top + outer.Height;
}

// The fullest table a player sees: twenty cards in the local hand with the
// last one raised, twenty dark backs in each opponent's fan, four wild cards
// and the turn clock at the right-hand seat. The panels stand inside the
// table and clear of everything they used to cover or run under.
TEST_F(LayoutTest, AFullTableLeavesThePanelsAndButtonPairsClear) {
    for (bool large : {true, false}) {
        SCOPED_TRACE(large ? "large" : "small");
        LaidOut(large ? 1024 : 1920, large ? 768 : 1080);
        // Starts from a reset table. The local hand record is then filled in directly instead of
        // being dealt.
        game::ResetTable(*client);
        game::HandRecord &hand = client->game.seats.Hands[0];
        hand.CardCount = 20;
        for (int k = 0; k < 20; ++k) {
            // Each card's Slot equals its position. Its image starts at HandTop, so it reads as
            // lowered before LayOutHand places it.
            hand.Cards[static_cast<std::size_t>(k)].Slot = static_cast<std::int16_t>(k);
            At("cardImage0", k).Top = client->game.HandTop;
        }
        cards::LayOutHand(*client);
        // Raises card 19, the one the pairs below test against the place panel.
        cards::RaiseCard(*client, 19);
        for (int viewPos : {1, 2}) {
            // Style 1 gives the dark backs, twenty cards for each opponent at view positions 1 and
            // 2.
            ShowBackFan(*client, viewPos, 20, 1);
        }
        // Puts the turn clock at the right-hand seat, view position 2, before any checks.
        PlaceTurnClock(*client, 2);

        const Element &table = At("Pic1");
        for (const char *name : {"LaiZi", "imgLocation", "Location", "Bird", "Operation"}) {
            SCOPED_TRACE(name);
            // Of the Operation array only member 3 is checked for lying inside the table.
            EXPECT_TRUE(Inside(At(name, std::string(name) == "Operation" ? 3 : -1), table));
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(Inside(At("imgLaizi", i), At("LaiZi"))) << i;
        }
        EXPECT_TRUE(Inside(At("Location"), At("imgLocation")));

        struct Pair {
            const char *a;
            int aIndex;
            const char *b;
            int bIndex;
        };
        // Each pair must not overlap. Index -1 marks a single element. The last two pairs check
        // that each pair of call or play buttons stands apart.
        const Pair clear[] = {
            {"imgLocation", -1, "cardImage0", 19},
            {"imgLocation", -1, "cardImage0", 18},
            {"imgLocation", -1, "Bird", -1},
            {"imgLocation", -1, "AnNiu", 1},
            {"imgLocation", -1, "AnNiu", 4},
            {"imgLocation", -1, "Operation", 3},
            {"imgLocation", -1, "Time_Img", -1},
            {"LaiZi", -1, "shanImage", 1},
            {"LaiZi", -1, "Time_Img", -1},
            {"LaiZi", -1, "Nid", 2},
            {"LaiZi", -1, "Level", 2},
            {"shanImage", 1, "Time_Img", -1},
            {"CDjiaodizhu", 0, "CDjiaodizhu", 1},
            {"CDOpration", 0, "CDOpration", 1},
        };
        for (const Pair &pair : clear) {
            SCOPED_TRACE(std::string(pair.a) + " / " + pair.b + "(" + std::to_string(pair.bIndex) +
                         ")");
            EXPECT_FALSE(Overlap(At(pair.a, pair.aIndex), At(pair.b, pair.bIndex)));
        }
        // The clock of the local seat and its place on the table.
        PlaceTurnClock(*client, 0);
        EXPECT_FALSE(Overlap(At("imgLocation"), At("Time_Img")));
        EXPECT_FALSE(Overlap(At("cardImage0", 19), At("Time_Img")));
    }
}

// Every size of the local hand, raised and lowered, on the screens players
// have: the cards and the play buttons stay clear of the place panel, the
// clock, the card counter, the wild-card panel and the tool buttons. The
// landlord's twenty come two ways: laid out as twenty, or as seventeen dealt
// with the three bottom cards added.
TEST_F(LayoutTest, TheHandAndItsButtonsStayClearOfThePanelsAtEverySize) {
    // From 800x600, small and unzoomed, up to 3840x2160. The wide screens all get the small table
    // centred.
    const std::pair<int, int> screens[] = {
        {800, 600}, {1024, 768}, {1366, 768}, {1920, 1080}, {3840, 2160}};
    // Panels the local hand must avoid. AnNiu covers all nine tool buttons, 0 to 8.
    const std::vector<std::pair<const char *, int>> panels = {
        {"imgLocation", -1}, {"Location", -1},       {"Time_Img", -1}, {"Number", -1},
        {"CounterFace", -1}, {"AutoPlayButton", -1}, {"LaiZi", -1},    {"Bird", -1},
        {"AnNiu", 0},        {"AnNiu", 1},           {"AnNiu", 2},     {"AnNiu", 3},
        {"AnNiu", 4},        {"AnNiu", 5},           {"AnNiu", 6},     {"AnNiu", 7},
        {"AnNiu", 8}};
    struct Hand {
        int dealt;
        bool bottom;  // the three bottom cards are added to the dealt ones
    };
    // Twenty-one hand shapes: 1 to 20 cards laid out directly, then 17 dealt with the 3 bottom
    // cards added.
    std::vector<Hand> hands;
    for (int n = 1; n <= 20; ++n) {
        hands.push_back({n, false});
    }
    hands.push_back({17, true});
    // 5 screens times 21 shapes times 2 raise states gives 210 layouts, each on a fresh client.
    for (const auto &[width, height] : screens) {
        for (const Hand &shape : hands) {
            for (bool raised : {false, true}) {
                const std::string where = std::to_string(width) + "x" + std::to_string(height) +
                                          ", " + std::to_string(shape.dealt) +
                                          (shape.bottom ? " + 3 bottom" : "") + " cards, " +
                                          (raised ? "raised" : "lowered");
                SCOPED_TRACE(where);
                LaidOut(width, height);
                game::ResetTable(*client);
                // Turns the card counter on, so CounterFace takes part in the check whenever it is
                // visible.
                cards::SetCardCounterOn(*client, true);
                game::HandRecord &hand = client->game.seats.Hands[0];
                hand.CardCount = static_cast<std::int16_t>(shape.dealt);
                for (int k = 0; k < shape.dealt; ++k) {
                    game::CardSlot &card = hand.Cards[static_cast<std::size_t>(k)];
                    card.Slot = static_cast<std::int16_t>(k);
                    // The third argument starts at 3 and steps up every four cards. The fourth
                    // cycles through 1, 2, 4, 8: card 5 gets 4 and 2, and card 19 gets 7 and 8.
                    card.Code = rules::MakeCard(k, 0, 3 + k / 4, 1 << (k % 4));
                    At("cardImage0", k).Top = client->game.HandTop;
                }
                cards::LayOutHand(*client);
                if (shape.bottom) {
                    game::AddBottomCards(
                        *client, 0,
                        {rules::MakeCard(48, 0, 15, 1), rules::MakeCard(49, 0, 15, 2),
                         rules::MakeCard(50, 0, 15, 4)});
                    // ASSERT ends the whole test, not just this shape, if adding the bottom cards
                    // does not reach twenty. The later loops index by CardCount.
                    ASSERT_EQ(hand.CardCount, 20);
                }
                for (int k = 0; k < hand.CardCount; ++k) {
                    // A card counts as raised when its top is above HandTop. RaiseCard is called
                    // only where a card's state differs from the wanted one.
                    const bool up = At("cardImage0", k).Top < client->game.HandTop;
                    if (up != raised) {
                        cards::RaiseCard(*client, k);
                    }
                }
                // Opens the play prompt, so its Operation buttons can show and join the hand's own
                // elements.
                cards::OpenPlayPrompt(*client, false);

                // Collects the hand's own elements: every card image, then each play button the
                // prompt made visible.
                std::vector<std::pair<std::string, const Element *>> own;
                for (int k = 0; k < hand.CardCount; ++k) {
                    own.emplace_back("cardImage0(" + std::to_string(k) + ")", &At("cardImage0", k));
                }
                for (const auto &[name, element] : own) {
                    // The first hidden card ends the whole test.
                    ASSERT_TRUE(element->Visible) << name;
                }
                // The play prompt's buttons (the prompt shows those it uses).
                for (int i = 0; i < 6; ++i) {
                    if (At("Operation", i).Visible) {
                        own.emplace_back("Operation(" + std::to_string(i) + ")",
                                         &At("Operation", i));
                    }
                }
                for (const auto &[name, element] : own) {
                    for (const auto &[panel, index] : panels) {
                        const Element &other = At(panel, index);
                        // A hidden panel never fails the check. The message prints both
                        // rectangles, so the collision can be read off directly.
                        EXPECT_FALSE(other.Visible && Overlap(*element, other))
                            << name << " " << RectOf(*element) << " and " << panel << "(" << index
                            << ") " << RectOf(other);
                    }
                }
            }
        }
    }
}

TEST_F(LayoutTest, OnlyTheControlsOfATableWithoutAGameAreShown) {
    LaidOut(1024, 768);
    struct Group {
        const char *name;
        int count;
        bool visible;
    };
    // Count is how many members of each array, from index 0, must have the given visibility.
    const Group groups[] = {
        {"AnNiu", 9, true},        {"Nid", 3, true},          {"Cash", 3, true},
        {"Level", 3, true},        {"OK", 3, false},          {"Operation", 6, false},
        {"btnJiaofen", 4, false},  {"CDOpration", 2, false},  {"CDjiaopai", 3, false},
        {"imgDipai", 3, false},    {"cardImage0", 20, false}, {"cardImage1", 20, false},
        {"cardImage2", 20, false}, {"shanImage", 2, false},   {"imgLzkuang", 4, false},
        {"Speak", 3, false},       {"imgLaizi", 4, false},
    };
    for (const Group &group : groups) {
        for (int i = 0; i < group.count; ++i) {
            SCOPED_TRACE(std::string(group.name) + "(" + std::to_string(i) + ")");
            EXPECT_EQ(At(group.name, i).Visible, group.visible);
        }
    }
    // The two opponent avatars show even without a game.
    EXPECT_TRUE(At("Tou", 1).Visible);
    EXPECT_TRUE(At("Tou", 2).Visible);
    EXPECT_FALSE(At("imgDizhu").Visible);
    // Operation(0) and btnJiaofen(3) are not only hidden but also disabled.
    EXPECT_FALSE(At("Operation", 0).Enabled);
    EXPECT_FALSE(At("btnJiaofen", 3).Enabled);
    // The tool buttons show their normal looks, in front of everything.
    const int normal[9] = {150, 152, 154, 158, 160, 162, 164, 166, 168};
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(At("AnNiu", k).Picture, normal[k]);
        // Each tool button's ZOrder must exceed Bird's.
        EXPECT_GT(At("AnNiu", k).ZOrder, At("Bird").ZOrder);
    }
    // Laid out again at the small scale: tool button 3 takes another picture, while button 0 keeps
    // 150.
    LaidOut(1280, 1024);
    EXPECT_EQ(At("AnNiu", 3).Picture, 289);
    EXPECT_EQ(At("AnNiu", 0).Picture, 150);
    // The table picture lies behind Pic2.
    EXPECT_LT(At("Pic1").ZOrder, At("Pic2").ZOrder);
}

TEST_F(LayoutTest, TheClockAndTheLandlordMarkerMoveToTheirSeat) {
    struct Row {
        int viewPos;
        Rect clockLarge, clockSmall;
        int markerLarge[2], markerSmall[2];
    };
    // The small values scale the large ones: the local clock at 800, 550 becomes 625, 429.7, so
    // 625, 430, and the marker at 130, 610 becomes 101.6, 476.6, so 102, 477.
    const Row rows[] = {
        {0, {800, 550, 81, 38}, {625, 430, 63, 30}, {130, 610}, {102, 477}},
        {1, {0, 235, 81, 38}, {0, 184, 63, 30}, {250, 100}, {195, 78}},
        {2, {932, 235, 81, 38}, {728, 184, 63, 30}, {650, 100}, {508, 78}},
    };
    for (bool large : {true, false}) {
        LaidOut(large ? 1024 : 1280, large ? 768 : 1024);
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(large ? "large " : "small ") + std::to_string(row.viewPos));
            // Each row moves the same clock and marker in turn, so every row's checks see only
            // that seat's placement.
            PlaceTurnClock(*client, row.viewPos);
            const Rect face = large ? row.clockLarge : row.clockSmall;
            EXPECT_EQ(RectOf(At("Time_Img")), face);
            // The seconds keep their place on the clock face.
            EXPECT_EQ(At("Number").Left, face.Left + (large ? 48 : 38 + 2));
            // The seconds sit 48 and 5 pixels into the face at the large scale, and 40 and 4 at
            // the small one.
            EXPECT_EQ(At("Number").Top, face.Top + (large ? 5 : 4));
            PlaceLandlordMarker(*client, row.viewPos);
            const int *marker = large ? row.markerLarge : row.markerSmall;
            EXPECT_EQ(At("imgDizhu").Left, marker[0]);
            EXPECT_EQ(At("imgDizhu").Top, marker[1]);
        }
    }
}

// Bubbles keep their pictures' own size; the right-hand seat's bubble ends
// at the same place whatever its width, inside the table.
TEST_F(LayoutTest, SpeechBubblesStandInsideTheTable) {
    struct Row {
        const char *name;
        int viewPos, picture;
        int largeLeft, smallLeft;
    };
    // The two right-hand bubbles carry different pictures and stand at different lefts. The
    // left-hand bubble stays 8 pixels in, or 6 at the small scale.
    const Row rows[] = {
        {"right-hand kick bubble", 2, 379, 805, 582},
        {"right-hand pass bubble", 2, 238, 936, 713},
        {"left-hand kick bubble", 1, 378, 8, 6},
    };
    for (bool large : {true, false}) {
        LaidOut(large ? 1024 : 1920, large ? 768 : 1080);
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(large ? "large " : "small ") + row.name);
            Element &bubble = At("Speak", row.viewPos);
            // ASSERT ends the test if the picture fails to load, because the size lookup below
            // dereferences its result.
            ASSERT_TRUE(LoadResourcePicture(bubble, row.picture));
            PlaceSpeechBubble(*client, row.viewPos);
            const platform::PictureSize size = *platform::PictureSizeOf(row.picture);
            EXPECT_EQ(bubble.Left, large ? row.largeLeft : row.smallLeft);
            // The top scales the large 280: 280 * 0.78125 = 218.75, so 219.
            EXPECT_EQ(bubble.Top, large ? 280 : 219);
            // The bubble's right edge, left plus the picture's own width, must not pass the table
            // picture's width.
            EXPECT_LE(bubble.Left + size.Width, At("Pic1").Width);
        }
    }
}

TEST_F(LayoutTest, BackFansTakeThePictureAndItsScaledSize) {
    struct Row {
        const char *name;
        int viewPos, cards, style;
        int picture;
        Rect large, small;  // only width and height are checked
    };
    // The picture is 130 plus the count minus 1 in style 0, and 260 plus the count minus 1 in
    // style 1, so nine dark cards give 268. Sizes scale as elsewhere: 78 x 103 becomes 60.9 x
    // 80.5, checked as 61 x 80.
    const Row rows[] = {
        {"one light card", 1, 1, 0, 130, {0, 0, 78, 103}, {0, 0, 61, 80}},
        {"twenty light cards", 2, 20, 0, 149, {0, 0, 215, 148}, {0, 0, 168, 116}},
        {"one dark card", 1, 1, 1, 260, {0, 0, 78, 103}, {0, 0, 61, 80}},
        {"nine dark cards", 2, 9, 1, 268, {0, 0, 196, 136}, {0, 0, 153, 106}},
        {"twenty dark cards", 1, 20, 1, 279, {0, 0, 230, 169}, {0, 0, 180, 132}},
    };
    for (bool large : {true, false}) {
        LaidOut(large ? 1024 : 1280, large ? 768 : 1024);
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(large ? "large " : "small ") + row.name);
            ShowBackFan(*client, row.viewPos, row.cards, row.style);
            // The fan for view position 1 is shanImage(0), and position 2 is shanImage(1).
            const Element &fan = At("shanImage", row.viewPos - 1);
            const Rect want = large ? row.large : row.small;
            EXPECT_EQ(fan.Picture, row.picture);
            EXPECT_EQ(fan.Width, want.Width);
            EXPECT_EQ(fan.Height, want.Height);
        }
        // Counts outside 1..20 leave the fan as it was.
        const Rect before = RectOf(At("shanImage", 0));
        for (int cards : {0, 21, -1}) {
            ShowBackFan(*client, 1, cards, 0);
            EXPECT_EQ(RectOf(At("shanImage", 0)), before);
            // 279 is what the last row, twenty dark cards at view position 1, left on
            // shanImage(0). So counts of 0, 21 and -1 change neither its size nor its picture.
            EXPECT_EQ(At("shanImage", 0).Picture, 279);
        }
    }
    // The style switches from 0 to 1 between 9999 and 10000.
    EXPECT_EQ(BackFanStyle(9999), 0);
    EXPECT_EQ(BackFanStyle(10000), 1);
}

}  // namespace
}  // namespace tw::table
