// The hover looks of every button group of the table.
#include "game/prompts.h"
#include "table/picture_tables.h"
#include "table/tool_buttons.h"
#include "table_input_fixture.h"

namespace tw::testing {
namespace {

class ButtonLooksTest : public TableInputFixture {
protected:
    void SetUp() override {
        TableInputFixture::SetUp();
        StartAndLogIn();
    }
    int Tool(int entry) { return table::PictureId(client->table.Pictures.ToolButtonIds, entry); }
    int Play(int entry) { return table::PictureId(client->table.Pictures.PlayButtonIds, entry); }
    int Bid(int entry) { return table::PictureId(client->table.Pictures.BidButtonIds, entry); }
    int Extra(int entry) { return table::PictureId(client->table.Pictures.ExtraIds, entry); }
    int Picture(const std::string &name, int index) { return Main(name, index).Picture; }
    // A button of a prompt, shown and usable, with this picture.
    void ShowButton(const std::string &name, int index, int picture) {
        platform::Element &button = Main(name, index);
        button.Visible = true;
        button.Enabled = true;
        button.Picture = picture;
    }
};

TEST_F(ButtonLooksTest, ToolButtonsStayHighlightedUntilThePointerReachesTheBackground) {
    for (const char *background : {"Pic1", "imgDilan", ""}) {
        SCOPED_TRACE(background);
        MoveOver("AnNiu", 3);
        EXPECT_EQ(Picture("AnNiu", 3), Tool(9));
        // Straight on to the next button: both stay highlighted.
        MoveOver("AnNiu", 4);
        EXPECT_EQ(Picture("AnNiu", 3), Tool(9));
        EXPECT_EQ(Picture("AnNiu", 4), Tool(11));
        MoveOver("AnNiu", 0);
        EXPECT_EQ(Picture("AnNiu", 0), Tool(1));
        // The top bar is no background for the buttons.
        MoveOver("imgDinglan");
        EXPECT_EQ(Picture("AnNiu", 4), Tool(11));
        MoveOver(background);
        EXPECT_EQ(Picture("AnNiu", 0), Tool(0));
        EXPECT_EQ(Picture("AnNiu", 3), Tool(8));
        EXPECT_EQ(Picture("AnNiu", 4), Tool(10));
    }
}

TEST_F(ButtonLooksTest, TheStartButtonBecomesTheContinueButtonOnItsFirstHover) {
    EXPECT_EQ(Picture("AnNiu", 2), Tool(4));
    MoveOver("AnNiu", 2);
    EXPECT_EQ(Picture("AnNiu", 2), Tool(7));
    MoveOver("Pic1");
    EXPECT_EQ(Picture("AnNiu", 2), Tool(6));
    MoveOver("AnNiu", 2);
    EXPECT_EQ(Picture("AnNiu", 2), Tool(7));
}

TEST_F(ButtonLooksTest, EveryGroupHasItsNormalAndHighlightedPictures) {
    struct Row {
        const char *name;
        int index;
        int normal;
        int highlighted;
    };
    client->game.round.OfferedKick = 1;
    const Row rows[] = {
        {"Operation", 0, Play(0), Play(1)},       {"Operation", 1, Play(3), Play(4)},
        {"Operation", 2, Play(6), Play(7)},       {"Operation", 3, Play(9), Play(10)},
        {"Operation", 4, Play(11), Play(12)},     {"Operation", 5, Play(13), Play(14)},
        {"btnJiaofen", 0, Bid(0), Bid(1)},        {"btnJiaofen", 2, Bid(4), Bid(5)},
        {"btnJiaofen", 3, Play(6), Play(7)},      {"CDjiaodizhu", 0, Extra(8), Extra(9)},
        {"CDjiaodizhu", 1, Extra(10), Extra(11)}, {"CDOpration", 0, Extra(0), Extra(1)},
        {"CDOpration", 1, Play(6), Play(7)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.name) + "(" + std::to_string(row.index) + ")");
        ASSERT_NE(row.normal, 0);
        ShowButton(row.name, 0, Picture(row.name, 0));
        ShowButton(row.name, row.index, row.normal);
        MoveOver(row.name, row.index);
        EXPECT_EQ(Picture(row.name, row.index), row.highlighted);
        MoveOver("Pic1");
        EXPECT_EQ(Picture(row.name, row.index), row.normal);
    }
}

TEST_F(ButtonLooksTest, KickButtonsComeBackOnlyWhileAKickIsOffered) {
    client->game.round.OfferedKick = 1;
    ShowButton("CDOpration", 0, Extra(0));
    ShowButton("CDOpration", 1, Play(6));
    MoveOver("CDOpration", 0);
    MoveOver("CDOpration", 1);
    client->game.round.OfferedKick = 0;
    MoveOver("Pic1");
    EXPECT_EQ(Picture("CDOpration", 0), Extra(1));
    EXPECT_EQ(Picture("CDOpration", 1), Play(7));
    client->game.round.OfferedKick = 1;
    MoveOver("Pic1");
    EXPECT_EQ(Picture("CDOpration", 0), Extra(0));
    EXPECT_EQ(Picture("CDOpration", 1), Play(6));

    // Only the first level has pictures: the kick button keeps its own.
    client->game.round.OfferedKick = 2;
    MoveOver("CDOpration", 0);
    EXPECT_EQ(Picture("CDOpration", 0), Extra(0));
    MoveOver("Pic1");
    EXPECT_EQ(Picture("CDOpration", 0), Extra(0));

    // The call buttons come back only while they are shown.
    ShowButton("CDjiaodizhu", 0, Extra(8));
    MoveOver("CDjiaodizhu", 0);
    Main("CDjiaodizhu", 0).Visible = false;
    MoveOver("Pic1");
    EXPECT_EQ(Picture("CDjiaodizhu", 0), Extra(9));
    Main("CDjiaodizhu", 0).Visible = true;
    MoveOver("Pic1");
    EXPECT_EQ(Picture("CDjiaodizhu", 0), Extra(8));
}

// Other parts of the table put their own pictures into these buttons while
// the pointer may rest on them; the next move over the button highlights it
// again instead of trusting a stale flag.
TEST_F(ButtonLooksTest, AButtonGivenANewPictureUnderThePointerIsHighlightedAgain) {
    MoveOver("AnNiu", 1);
    table::LoadTablePicture(Main("AnNiu", 1), client->table.Pictures.ToolButtonIds, 2);
    MoveOver("AnNiu", 1);
    EXPECT_EQ(Picture("AnNiu", 1), Tool(3));

    client->game.seats.Hands[0].SeatBit = 1;
    game::SetContinueLocked(*client, false);
    MoveOver("AnNiu", 2);
    ClickTool(table::kContinueButton);
    EXPECT_EQ(Picture("AnNiu", 2), Tool(6));
    MoveOver("AnNiu", 2);
    EXPECT_EQ(Picture("AnNiu", 2), Tool(7));

    // A play prompt that opens under the pointer puts its normal pictures in.
    ShowButton("Operation", 0, Play(0));
    MoveOver("Operation", 0);
    Main("Operation", 0).Picture = Play(0);
    MoveOver("Operation", 0);
    EXPECT_EQ(Picture("Operation", 0), Play(1));
}

}  // namespace
}  // namespace tw::testing
