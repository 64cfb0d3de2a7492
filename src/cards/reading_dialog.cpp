// The choice among the readings of the raised cards.
#include "cards/reading_dialog.h"

#include <algorithm>

#include "cards/play_submission.h"
#include "cards/rules/reading_caption.h"
#include "client/client.h"
#include "client/texts.h"

namespace tw::cards {

namespace {

// Clamps the stored count to 0..kReadingLabels, so a larger table never addresses a label past
// lbSelect(9) and a negative count shows no labels.
int ReadingCount(const Client &client) {
    return std::clamp<int>(client.cards.plays.Submission.Readings.count, 0, kReadingLabels);
}

// Shows the labels of one page and hides the other page's.
void ShowPage(Client &client, int page) {
    platform::Form &dialog = client.forms.frmSelect;
    const int count = ReadingCount(client);
    for (int k = 0; k < kReadingLabels; ++k) {
        platform::Element &label = dialog("lbSelect", k);
        // Page 0 holds labels 0..3 and page 1 holds labels 4..9; with 6 readings, page 0 shows
        // 0..3 and page 1 shows 4 and 5.
        const bool onPage = page == 0 ? k < kReadingsPerPage : k >= kReadingsPerPage;
        label.Visible = onPage && k < count;
        label.Enabled = label.Visible;
    }
}

// The second page stands in the place of the first, one step per label.
void PlaceLabels(platform::Form &dialog) {
    const platform::Element &first = dialog("lbSelect", 0);
    // Rows are 1.2 label heights apart: a height of 250 gives a step of 300, so lbSelect(5), in
    // row 1, sits 300 below lbSelect(0).
    const int step = first.Height * 6 / 5;
    for (int k = 1; k < kReadingLabels; ++k) {
        const int row = k < kReadingsPerPage ? k : k - kReadingsPerPage;
        dialog("lbSelect", k).Move(first.Left, first.Top + row * step, first.Width, first.Height);
    }
}

}  // namespace

void OpenReadingDialog(Client &client) {
    platform::Form &dialog = client.forms.frmSelect;
    const platform::Form &main = client.forms.MainForm;
    platform::CentreOver(dialog, main);
    dialog.Topmost = true;
    PlaceLabels(dialog);

    const PlaySubmissionState &submission = client.cards.plays.Submission;
    const int count = ReadingCount(client);
    for (int k = 0; k < kReadingLabels; ++k) {
        // Labels beyond the count are emptied, so captions from an earlier opening do not linger.
        dialog("lbSelect", k).Caption =
            k < count ? rules::ReadingCaption(submission.Readings.rows[static_cast<std::size_t>(k)],
                                              submission.Selected.Count)
                      : std::string();
    }
    ShowPage(client, 0);
    platform::Element &next = dialog("lbNext");
    next.Caption = texts::kNextPage;
    // The page button appears only when a second page has something on it, from five readings up.
    next.Visible = count > kReadingsPerPage;
    next.Enabled = count > kReadingsPerPage;

    // The table window stays disabled until UnloadReadingDialog enables it again.
    client.forms.MainForm.Enabled = false;
    dialog.Visible = true;
}

void UnloadReadingDialog(Client &client) {
    client.forms.frmSelect.Visible = false;
    client.forms.MainForm.Enabled = true;
}

void lbSelect_Click(Client &client, int k) {
    // The dialog is unloaded first, so the table window is enabled again whether the play is sent
    // or refused.
    UnloadReadingDialog(client);
    client.forms.Score.Visible = false;
    client.forms.Hero.Visible = false;
    // The readings were made from the cards raised when the play was asked
    // for; cards raised differently now are not what the player chose.
    if (CollectRaisedCards(client) != client.cards.plays.Submission.Selected) {
        ShowChuPai(client);
        return;
    }
    SendReading(client, k);
}

void lbNext_Click(Client &client) {
    platform::Element &next = client.forms.frmSelect("lbNext");
    // The button's caption is the only record of which page is up, so the captions must stay in
    // step with ShowPage.
    if (next.Caption == texts::kNextPage) {
        next.Caption = texts::kPreviousPage;
        ShowPage(client, 1);
    } else {
        next.Caption = texts::kNextPage;
        ShowPage(client, 0);
    }
}

void lbCancel_Click(Client &client) {
    UnloadReadingDialog(client);
}

void WireReadingDialog(Client &client) {
    platform::Form &dialog = client.forms.frmSelect;
    dialog.OnClick("lbSelect",
                   [&client](platform::Element &label) { lbSelect_Click(client, label.Index); });
    dialog.OnClick("lbNext", [&client](platform::Element &) { lbNext_Click(client); });
    dialog.OnClick("lbCancel", [&client](platform::Element &) { lbCancel_Click(client); });
    dialog.Events.Click = [&dialog](platform::Element &element) { dialog.RouteClick(element); };
    // Closing the window counts as a cancel, so the table window is enabled again.
    dialog.Events.Unload = [&client] { lbCancel_Click(client); };
}

}  // namespace tw::cards
