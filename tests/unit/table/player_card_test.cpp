// The player card over a face.
#include "table/player_card.h"

#include "client/texts.h"
#include "table_input_fixture.h"

namespace tw::testing {
namespace {

class PlayerCardTest : public TableInputFixture {
protected:
    // The Information form is the player card; every check in these tests reads it.
    platform::Form &Card() { return client->forms.Information; }
    // Reads the "Inf" captions from index 0 up to kPlayerCardLines, so a test can compare the
    // whole card at once; the first test expects nine lines.
    std::vector<std::string> Values() {
        std::vector<std::string> values;
        for (int i = 0; i < table::kPlayerCardLines; ++i) {
            values.push_back(Card()("Inf", i).Caption);
        }
        return values;
    }
    // Gives every seat the same figures, so rows differ only in nickname, gender and position.
    // Seat 1 gets Gender 0 and the others 1, which the card shows as kFemale and kMale. Making the
    // seat's "Tou" face visible is part of seating a player, because a visible face with no player
    // behind it shows no card.
    void Seat(int viewPos, const std::string &nickname) {
        game::PlayerInfo &player = client->game.seats.Players[static_cast<std::size_t>(viewPos)];
        player.Nickname = nickname;
        player.Gender = viewPos == 1 ? 0 : 1;
        player.Residence = "北京";
        player.Points = 1250;
        player.Credit = 98.5;
        player.Logins = 31;
        player.Drops = 2;
        player.Wins = 17;
        player.Losses = 12;
        Main("Tou", viewPos).Visible = true;
    }
};

// The expected positions are the fractions truncated: 0.42 * 768 = 322.56 gives 322, 0.11 * 768 =
// 84.48 gives 84, and 2/3 * 1024 = 682.67 gives 682.
TEST_F(PlayerCardTest, AFaceShowsItsPlayersCardBesideIt) {
    struct Row {
        int viewPos;
        int left;
        int top;
        const char *gender;
    };
    // The 1024 x 768 table: 0.42 and 0.11 of its height, two thirds of its width.
    const Row rows[] = {
        {0, 0, 322, texts::kMale}, {1, 0, 84, texts::kFemale}, {2, 682, 84, texts::kMale}};
    StartAndLogIn();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.viewPos);
        // Markup in the nickname must reach the card's first line unchanged.
        Seat(row.viewPos, "<b>玩家" + std::to_string(row.viewPos) + "</b>");
        MoveOver("Tou", row.viewPos);
        ASSERT_TRUE(Card().Visible);
        EXPECT_EQ(Card().Left, row.left);
        EXPECT_EQ(Card().Top, row.top);
        EXPECT_EQ(Values(), (std::vector<std::string>{
                                "<b>玩家" + std::to_string(row.viewPos) + "</b>", row.gender,
                                "北京", "1250", "98.5", "31", "2", "17", "12"}));
        // Moving onto the background hides the card, so each row starts with it hidden.
        MoveOver("Pic1");
        EXPECT_FALSE(Card().Visible);
    }
    EXPECT_EQ(Card()("Label", 1).Caption, "性    别");
    EXPECT_EQ(Card()("Label", 2).Caption, "所 在 地");
    EXPECT_EQ(Card().Opacity, 200);
}

// The tops are offset by the 20 pixels the table sits down the window. The left for seat 2 is two
// thirds of the 800 width, truncated from 533.3; 66 is 0.11 of the 600 height.
TEST_F(PlayerCardTest, OnTheSmallTableTheCardStandsOverTheCentredTable) {
    // 1280 x 1024: an 800 x 640 window with the 800 x 600 table 20 down.
    desktop.screen = {1280, 1024};
    StartAndLogIn();
    ASSERT_LT(client->table.TableScale, 1.0);
    Seat(0, "南");
    MoveOver("Tou", 0);
    EXPECT_EQ(Card().Left, 0);
    EXPECT_EQ(Card().Top, 20 + 180);
    MoveOver("Pic1");
    Seat(2, "西");
    MoveOver("Tou", 2);
    EXPECT_EQ(Card().Left, 533);
    EXPECT_EQ(Card().Top, 20 + 66);
}

// Seat 1's face is visible but no player is seated there, so hovering it must leave the card
// hidden.
TEST_F(PlayerCardTest, AnEmptySeatShowsNothingAndAShownCardIsKept) {
    StartAndLogIn();
    Main("Tou", 1).Visible = true;
    MoveOver("Tou", 1);
    EXPECT_FALSE(Card().Visible);

    Seat(1, "甲");
    Seat(2, "乙");
    // Going straight from one face to another keeps the first card, with its caption and its
    // position for seat 1.
    MoveOver("Tou", 1);
    MoveOver("Tou", 2);
    EXPECT_EQ(Card()("Inf", 0).Caption, "甲");
    EXPECT_EQ(Card().Top, 84);
    EXPECT_EQ(Card().Left, 0);
}

// The empty name stands for the form's own body. Each target is tried with a fresh card, shown
// again at the top of the loop.
TEST_F(PlayerCardTest, TheCardGoesOverTheBackgroundTheBarsAndByTheBossKey) {
    StartAndLogIn();
    Seat(1, "甲");
    for (const char *away : {"Pic1", "imgDilan", "imgDinglan", ""}) {
        SCOPED_TRACE(away);
        MoveOver("Tou", 1);
        ASSERT_TRUE(Card().Visible);
        MoveOver(away);
        EXPECT_FALSE(Card().Visible);
    }
    MoveOver("Tou", 1);
    // F1 is the boss key; it hides the card along with the rest of the table.
    Key(platform::key::F1);
    EXPECT_FALSE(Card().Visible);
}

}  // namespace
}  // namespace tw::testing
