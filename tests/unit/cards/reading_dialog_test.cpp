// The choice among the readings of the raised cards.
#include "cards/reading_dialog.h"

#include "cards/play_submission.h"
#include "turn_fixture.h"

namespace tw::testing {
namespace {

using ReadingTest = TurnFixture;

TEST_F(ReadingTest, TwoReadingsSendNothingUntilOneIsChosen) {
    Dealt();
    // 7, 7, 8 and the wild 9 give two readings: the wild as a 7 ("7778") or as an 8 ("7788").
    Hand({Card(16), Card(17), Card(20), kWildNine});
    MyTurn();
    Raise({0, 1, 2, 3});
    Click("Operation", 0);
    ASSERT_TRUE(client->forms.frmSelect.Visible);
    EXPECT_FALSE(client->forms.MainForm.Enabled);
    EXPECT_TRUE(client->forms.frmSelect.Topmost);
    const std::vector<std::string> offered = ShownReadings();
    EXPECT_EQ(offered, (std::vector<std::string>{"7778", "7788"}));
    // Two readings fit on one page, so there is no page button.
    EXPECT_FALSE(Dialog("lbNext").Visible);
    EXPECT_FALSE(Dialog("lbNext").Enabled);
    // Time passes while the dialog is open and nothing is sent; only a choice sends.
    Second(3);
    EXPECT_TRUE(SentPlays().empty());

    // Cancel: the cards stay raised and the same readings come again.
    ClickDialog("lbCancel");
    EXPECT_FALSE(client->forms.frmSelect.Visible);
    EXPECT_TRUE(client->forms.MainForm.Enabled);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(IsRaised(slot));
    }
    // The cards were kept raised, so clicking play again recognises them again and offers the same
    // two readings.
    Click("Operation", 0);
    EXPECT_EQ(ShownReadings(), offered);

    ClickDialog("lbSelect", 1);
    EXPECT_FALSE(client->forms.frmSelect.Visible);
    EXPECT_TRUE(client->forms.MainForm.Enabled);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    // The sent kind is the kind of the chosen row, row 1, taken from the same table.
    EXPECT_EQ(sent[0].Kind,
              rules::KindNumber(rules::KindOf(client->cards.plays.Submission.Readings.rows[1])));
    EXPECT_EQ(sent[0].Count, 4);
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 0);
}

TEST_F(ReadingTest, FiveReadingsTakeTwoPagesAndAChoiceOnPageTwoIsPlayed) {
    Dealt(4);
    // A 7 and four wild 9s: the straights from 3 to 7 up to 7 to J.
    Hand({Card(16), Card(24, true), kWildNine, Card(26, true), Card(27, true)});
    MyTurn();
    Raise({0, 1, 2, 3, 4});
    Click("Operation", 0);
    ASSERT_TRUE(client->forms.frmSelect.Visible);
    const rules::ReadingTable &readings = client->cards.plays.Submission.Readings;
    ASSERT_EQ(readings.count, 5);
    // The first page holds four readings. The fifth needs a second page, so lbNext is shown with
    // the next-page caption.
    EXPECT_EQ(ShownReadings().size(), 4u);
    EXPECT_TRUE(Dialog("lbNext").Visible);
    EXPECT_TRUE(Dialog("lbNext").Enabled);
    EXPECT_EQ(Dialog("lbNext").Caption, "下一页");

    ClickDialog("lbNext");
    EXPECT_EQ(Dialog("lbNext").Caption, "上一页");
    // Page two shows the readings left over after four: 5 - 4 = 1.
    EXPECT_EQ(ShownReadings().size(), static_cast<std::size_t>(readings.count - 4));
    // Page 2 stands where page 1 stood.
    EXPECT_EQ(Dialog("lbSelect", 4).Top, Dialog("lbSelect", 0).Top);
    EXPECT_FALSE(Dialog("lbSelect", 0).Visible);
    // The page button toggles. The second click goes back to page one and the third returns to
    // page two, where the choice is made.
    ClickDialog("lbNext");
    EXPECT_EQ(ShownReadings().size(), 4u);
    ClickDialog("lbNext");

    const int chosen = readings.count - 1;
    const int kind =
        rules::KindNumber(rules::KindOf(readings.rows[static_cast<std::size_t>(chosen)]));
    ClickDialog("lbSelect", chosen);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Kind, kind);
    EXPECT_EQ(sent[0].WildCount, 4);
    // All four wild cards are in the sent play, and the kind is a straight, kind 3.
    EXPECT_EQ(sent[0].Kind, 3);
}

// Ten readings, the most recognition leaves: the tenth has a label of its own
// on page 2, which shows readings 4..9.
TEST_F(ReadingTest, TenReadingsFillPageTwoWithSixLabels) {
    Dealt();
    Hand({Card(16), Card(17)});
    MyTurn();
    cards::PlaySubmissionState &submission = client->cards.plays.Submission;
    submission.Selected = cards::CollectRaisedCards(*client);
    // The table is filled by hand: each row has 1 at index 0 and the rank 3 + k at index 5, so the
    // rows read "3" to "Q".
    submission.Readings.count = 10;
    for (int k = 0; k < 10; ++k) {
        rules::Reading &row = submission.Readings.rows[static_cast<std::size_t>(k)];
        row = {};
        row[0] = 1;
        row[5] = static_cast<std::int16_t>(3 + k);
    }
    // Selected comes from CollectRaisedCards while nothing is raised. Its count is set to 1 here,
    // so the dialog does not open on an empty selection.
    submission.Selected.Count = 1;
    cards::OpenReadingDialog(*client);
    // Page one shows four labels and page two the other six, 7 to Q. A page two of four labels
    // would leave the tenth with nowhere to show.
    EXPECT_EQ(ShownReadings(), (std::vector<std::string>{"3", "4", "5", "6"}));
    ClickDialog("lbNext");
    EXPECT_EQ(ShownReadings(), (std::vector<std::string>{"7", "8", "9", "10", "J", "Q"}));
    // Labels 4 to 9 stack downward. The last ends above lbNext, and lbNext ends inside the form.
    for (int k = 5; k < 10; ++k) {
        EXPECT_GT(Dialog("lbSelect", k).Top, Dialog("lbSelect", k - 1).Top);
    }
    const platform::Element &last = Dialog("lbSelect", 9);
    EXPECT_LE(last.Top + last.Height, Dialog("lbNext").Top);
    EXPECT_LE(Dialog("lbNext").Top + Dialog("lbNext").Height, client->forms.frmSelect.Height);
}

TEST_F(ReadingTest, FourReadingsNeedNoSecondPage) {
    Dealt();
    Hand({Card(16)});
    MyTurn();
    cards::PlaySubmissionState &submission = client->cards.plays.Submission;
    // Four readings fill exactly one page, so lbNext stays hidden and disabled.
    submission.Readings.count = 4;
    submission.Selected.Count = 1;
    cards::OpenReadingDialog(*client);
    EXPECT_EQ(ShownReadings().size(), 4u);
    EXPECT_FALSE(Dialog("lbNext").Visible);
    EXPECT_FALSE(Dialog("lbNext").Enabled);
}

TEST_F(ReadingTest, AReadingThatDoesNotBeatTheTableShowsTheNoticeAfterTheDialogClosed) {
    Dealt();
    // 7, 7, 8, 8 and two wild cards read as 6..8 or 7..9 in pairs; only the
    // second beats 6..8.
    Hand({Card(16), Card(17), Card(20), Card(21), kWildNine, Card(26, true)});
    MyTurn(4, {6, 6, 7, 7, 8, 8});
    Raise({0, 1, 2, 3, 4, 5});
    Click("Operation", 0);
    ASSERT_TRUE(client->forms.frmSelect.Visible);
    EXPECT_EQ(ShownReadings(), (std::vector<std::string>{"667788", "778899"}));
    // The lower reading is chosen. The dialog closes and the table is enabled before the notice
    // appears, so the notice is not left behind a disabled table.
    ClickDialog("lbSelect", 0);
    EXPECT_FALSE(client->forms.frmSelect.Visible);
    EXPECT_TRUE(client->forms.MainForm.Enabled);
    EXPECT_TRUE(client->forms.ChuPai.Visible);
    EXPECT_TRUE(SentPlays().empty());
    EXPECT_TRUE(client->game.round.MyTurn);
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_TRUE(IsRaised(slot));
    }
    // The other reading goes out.
    Click("Operation", 0);
    ClickDialog("lbSelect", 1);
    ASSERT_EQ(SentPlays().size(), 1u);
}

// The readings belong to the cards raised when the play was asked for: when
// the raised cards have changed by the time one is chosen, nothing goes out.
TEST_F(ReadingTest, AChoiceForCardsNoLongerRaisedIsTurnedAway) {
    Dealt();
    Hand({Card(16), Card(17), Card(20), kWildNine, Card(40)});
    MyTurn();
    Raise({0, 1, 2, 3});
    Click("Operation", 0);
    ASSERT_TRUE(client->forms.frmSelect.Visible);
    const std::int16_t recognised = client->cards.plays.Submission.Readings.count;
    // Lifting card 4 above HandTop raises it. The raised set now differs from the set the readings
    // were made for.
    Main("cardImage0", 4).Top = client->game.HandTop - 10;
    ClickDialog("lbSelect", 0);
    EXPECT_TRUE(client->forms.ChuPai.Visible);
    EXPECT_TRUE(client->forms.MainForm.Enabled);
    EXPECT_TRUE(SentPlays().empty());
    // Turning the choice away does not recognise again: the reading count stays as it was.
    EXPECT_EQ(client->cards.plays.Submission.Readings.count, recognised);
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 5);
}

TEST_F(ReadingTest, ThePlayButtonDoesNotRecogniseAgainWhileTheDialogIsOpen) {
    Dealt();
    Hand({Card(16), Card(17), Card(20), kWildNine});
    MyTurn();
    Raise({0, 1, 2, 3});
    Click("Operation", 0);
    ASSERT_TRUE(client->forms.frmSelect.Visible);
    const rules::ReadingTable before = client->cards.plays.Submission.Readings;
    // Card 0 is lowered to HandTop while the dialog is open. The readings and the four selected
    // cards must not change.
    Main("cardImage0", 0).Top = client->game.HandTop;
    cards::RequestPlay(*client);
    EXPECT_EQ(client->cards.plays.Submission.Readings.count, before.count);
    EXPECT_EQ(client->cards.plays.Submission.Selected.Count, 4);
}

TEST_F(ReadingTest, TheClockRunningOutWhileChoosingLeavesNothingToSend) {
    Dealt();
    Hand({Card(16), Card(17), Card(20), Card(21), kWildNine, Card(26, true)});
    // The table holds pairs of 4 to 6, so the local seat is following and the time-out passes.
    MyTurn(4, {4, 4, 5, 5, 6, 6});
    Raise({0, 1, 2, 3, 4, 5});
    Click("Operation", 0);
    ASSERT_TRUE(client->forms.frmSelect.Visible);
    Second(client->game.clocks.TurnTime + 2);
    // The time-out closes the dialog and enables the table before it passes.
    EXPECT_FALSE(client->forms.frmSelect.Visible);
    EXPECT_TRUE(client->forms.MainForm.Enabled);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].IsPass);
    // A late choice (the dialog's label reached anyway) sends nothing.
    cards::lbSelect_Click(*client, 0);
    EXPECT_TRUE(SentPlays().empty());
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 6);
}

TEST_F(ReadingTest, ClosingTheDialogWindowEnablesTheTable) {
    Dealt();
    Hand({Card(16), Card(17), Card(20), kWildNine});
    MyTurn();
    Raise({0, 1, 2, 3});
    Click("Operation", 0);
    ASSERT_TRUE(client->forms.frmSelect.Visible);
    // Unloading the form closes it like a cancel: the table is enabled and nothing is sent.
    client->forms.frmSelect.Events.Unload();
    EXPECT_FALSE(client->forms.frmSelect.Visible);
    EXPECT_TRUE(client->forms.MainForm.Enabled);
    EXPECT_TRUE(SentPlays().empty());
}

}  // namespace
}  // namespace tw::testing
