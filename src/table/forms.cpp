// Every element of every window exists from the start; pictures and
// placement come later from the layout.
#include "table/forms.h"

#include <array>
#include <cstdint>
#include <string>

#include "client/texts.h"
#include "platform/pictures.h"

namespace tw::table {
namespace {

using platform::ElementKind;
using platform::Form;

void AddArray(Form &form, const std::string &name, int count, ElementKind kind) {
    for (int i = 0; i < count; ++i) {
        form.Add(name, i, kind);
    }
}

void AddMainFormElements(Form &form) {
    form.Caption = kTableCaption;
    // Design-time pictures first, so that they lie under everything else.
    for (const char *name : {"Pic1", "Pic2", "pic3", "pic4"}) {
        form.Add(name, ElementKind::PictureBox);
    }
    for (const char *name : {"Pic2", "pic3", "pic4"}) {
        form(name).Visible = false;
    }
    for (const char *name : {"imgDinglan", "imgDilan", "imgAd2", "imgLocation", "Bird", "LaiZi",
                             "imgDifen", "imgBeishu", "imgDizhu", "Time_Img", "Words"}) {
        form.Add(name, ElementKind::Image);
    }
    for (const char *name :
         {"lblDifen", "lblBeishu", "Number", "Location", "Lbchat", "lblLastRound"}) {
        form.Add(name, ElementKind::Label);
    }
    AddArray(form, "Tou", 3, ElementKind::Image);
    AddArray(form, "Nid", 3, ElementKind::Label);
    AddArray(form, "Cash", 3, ElementKind::Label);
    AddArray(form, "Level", 3, ElementKind::Label);
    AddArray(form, "OK", 3, ElementKind::Image);
    AddArray(form, "CDjiaopai", 3, ElementKind::Image);
    AddArray(form, "shanImage", 2, ElementKind::Image);
    AddArray(form, "imgDipai", 3, ElementKind::Image);
    AddArray(form, "imgLaizi", 4, ElementKind::Image);
    AddArray(form, "imgLzkuang", 4, ElementKind::Image);
    AddArray(form, "cardImage1", 20, ElementKind::Image);
    AddArray(form, "cardImage2", 20, ElementKind::Image);
    AddArray(form, "cardImage0", 20, ElementKind::Image);
    AddArray(form, "Speak", 3, ElementKind::Image);
    AddArray(form, "CDjiaodizhu", 2, ElementKind::Image);
    AddArray(form, "btnJiaofen", 4, ElementKind::Image);
    AddArray(form, "CDOpration", 2, ElementKind::Image);
    AddArray(form, "Operation", 6, ElementKind::Image);
    AddArray(form, "AnNiu", 9, ElementKind::Image);
    AddArray(form, "Sysmsg", 2, ElementKind::ListBox);
    form.Add("Chat", ElementKind::TextBox).MaxLength = 100;
    form("Lbchat").Caption = texts::kShowChatHistory;
    form("Lbchat").Align = platform::TextAlign::Centre;
    form.Add("WebBrowser1", ElementKind::WebPane);
    form.Add("WebBrowser2", ElementKind::WebPane);
    // Auto-play: a button in the side buttons' colours and the sign at the
    // local seat while the client plays for it (plain words on a solid face).
    platform::Element &autoPlay = form.Add("AutoPlayButton", ElementKind::Label);
    autoPlay.FontSize = 10;
    autoPlay.FontBold = true;
    autoPlay.ForeColor = platform::kWhite;
    autoPlay.BackTransparent = false;
    autoPlay.Align = platform::TextAlign::Centre;
    platform::Element &autoPlaySign = form.Add("AutoPlaySign", ElementKind::Label);
    autoPlaySign.FontSize = 12;
    autoPlaySign.FontBold = true;
    autoPlaySign.ForeColor = 0xFFE14D;
    autoPlaySign.BackColor = 0x8E1B12;
    autoPlaySign.BackTransparent = false;
    autoPlaySign.Align = platform::TextAlign::Centre;
    autoPlaySign.Visible = false;
    autoPlaySign.Enabled = false;
    // The keys' help and its glass, shown by F2; they take no clicks.
    for (const char *name : {"imgKeyHelp", "KeyHelp"}) {
        platform::Element &help = form.Add(name, ElementKind::Label);
        help.Visible = false;
        help.Enabled = false;
    }
}

// The card counter: a dark glass face, its title, and a rank caption over a
// count in each of its sixteen cells. Hidden until switched on and a game is
// dealt; it takes no clicks, so nothing under it stops working.
void AddCardCounterElements(Form &form) {
    constexpr std::uint32_t kCounterGlass = 0x1C2624;
    platform::Element &face = form.Add("CounterFace", ElementKind::Label);
    face.BackColor = kCounterGlass;
    face.BackTransparent = false;
    form.Add("CounterTitle", ElementKind::Label);
    AddArray(form, "CounterRank", 16, ElementKind::Label);
    AddArray(form, "CounterCount", 16, ElementKind::Label);
    for (platform::Element &element : form.Elements()) {
        if (element.Name.rfind("Counter", 0) == 0) {
            element.Visible = false;
            element.Enabled = false;
        }
    }
}

// Light words on the dark glass of the dialog face.
constexpr std::uint32_t kDialogInk = 0xFFF2B0;
constexpr std::uint32_t kWarningInk = 0xFF9A5A;

// A dialog of the table: its size and the face it is drawn on, under every
// other element. The face takes no input, so a click on it reaches the
// dialog's body (a dialog dragged by its body keeps working).
void MakeDialog(Form &dialog, int width, int height) {
    // The dialogs are a little translucent over the table.
    constexpr int kDialogOpacity = 200;
    dialog.Opacity = kDialogOpacity;
    dialog.Width = width;
    dialog.Height = height;
    platform::Element &face = dialog.Add("imgFace", ElementKind::Image);
    face.Picture = platform::design::kDialogFace;
    face.Stretch = true;
    face.Enabled = false;
    face.Move(0, 0, width, height);
}

platform::Element &AddDialogText(Form &dialog, const std::string &name, int fontSize,
                                 std::uint32_t ink) {
    platform::Element &label = dialog.Add(name, ElementKind::Label);
    label.FontSize = fontSize;
    label.FontBold = true;
    label.ForeColor = ink;
    label.BackTransparent = true;
    label.Align = platform::TextAlign::Centre;
    return label;
}

// The score sheet: three columns of detail lines over three lines of final
// amounts, each column headed by its player's face and name. The window is
// dragged by its face and closed with its OK picture.
void AddScoreElements(Form &score) {
    MakeDialog(score, 497, 482);
    score.DragByBody = true;
    // Columns at 120, 2640 and 5160 twips, 2295, 2295 and 2175 twips wide.
    constexpr std::array<int, 3> kColumnLeft = {8, 176, 344};
    constexpr std::array<int, 3> kColumnWidth = {153, 153, 145};
    // Dark glass behind the lines, so that they read over the wood.
    constexpr std::uint32_t kListGlass = 0x1C2624;
    constexpr int kFaceSize = 40;
    for (std::size_t i = 0; i < kColumnLeft.size(); ++i) {
        const int index = static_cast<int>(i);
        const int left = kColumnLeft[i];
        const int width = kColumnWidth[i];
        platform::Element &face = score.Add("Tou", index, ElementKind::Image);
        face.Stretch = true;
        face.Move(left, 18, kFaceSize, kFaceSize);
        platform::Element &name = score.Add("ID", index, ElementKind::Label);
        name.FontSize = 10;
        name.FontBold = true;
        name.ForeColor = kDialogInk;
        name.Move(left + kFaceSize + 4, 28, width - kFaceSize - 4, 20);
    }
    for (int i = 0; i < 8; ++i) {
        const auto column = static_cast<std::size_t>(i % 4);
        platform::Element &list = score.Add("State", i, ElementKind::ListBox);
        // State(3) is never used: index 4 + v holds column v's totals.
        list.Visible = column < 3;
        if (column >= 3) {
            continue;
        }
        if (i < 4) {
            list.Move(kColumnLeft[column], 72, kColumnWidth[column], 254);
        } else {
            list.Move(kColumnLeft[column], 336, kColumnWidth[column], 98);
        }
        list.ForeColor = kDialogInk;
        list.BackColor = kListGlass;
        list.BackTransparent = false;
    }
    score.Add("Image1", ElementKind::Image).Move(213, 444, 70, 29);
}

// The records of the table: a column of game numbers beside one column per
// player, headed by the player's face, name and running total, with that
// player's result of each game; the OK picture below closes the window,
// which is dragged by its face.
void AddHeroElements(Form &hero) {
    hero.Caption = texts::kRecordsTitle;
    MakeDialog(hero, 400, 442);
    hero.DragByBody = true;
    hero.Left = 600;
    hero.Top = 160;
    constexpr int kMargin = 14;
    constexpr int kNumberWidth = 62;
    constexpr int kColumnWidth = 98;
    constexpr int kColumnStep = 102;
    constexpr int kFirstColumn = kMargin + kNumberWidth + 8;
    constexpr int kFaceSize = 36;
    constexpr int kListTop = 96;
    constexpr int kListHeight = 300;
    // Dark glass behind the lines, as on the score sheet.
    constexpr std::uint32_t kListGlass = 0x1C2624;
    auto addLabel = [&hero](const std::string &name, int index,
                            std::uint32_t ink) -> platform::Element & {
        platform::Element &label = hero.Add(name, index, ElementKind::Label);
        label.FontSize = 10;
        label.FontBold = true;
        label.ForeColor = ink;
        label.Align = platform::TextAlign::Centre;
        return label;
    };
    auto addList = [&hero](const std::string &name, int index, int left, int width) {
        platform::Element &list = hero.Add(name, index, ElementKind::ListBox);
        list.ForeColor = kDialogInk;
        list.BackColor = kListGlass;
        list.BackTransparent = false;
        list.Move(left, kListTop, width, kListHeight);
    };
    for (int i = 0; i < 3; ++i) {
        const int left = kFirstColumn + i * kColumnStep;
        platform::Element &face = hero.Add("Tou", i, ElementKind::Image);
        face.Stretch = true;
        face.Move(left + (kColumnWidth - kFaceSize) / 2, 12, kFaceSize, kFaceSize);
        addLabel("ID", i, kDialogInk).Move(left, 52, kColumnWidth, 18);
    }
    for (int i = 0; i < 3; ++i) {
        addList("Grade", i, kFirstColumn + i * kColumnStep, kColumnWidth);
    }
    for (int i = 0; i < 3; ++i) {
        addLabel("sunScore", i, kWarningInk)
            .Move(kFirstColumn + i * kColumnStep, 72, kColumnWidth, 18);
    }
    addList("Num", -1, kMargin, kNumberWidth);
    platform::Element &heading = addLabel("lblNum", -1, kWarningInk);
    heading.Caption = texts::kRecordsGameColumn;
    heading.Move(kMargin, 72, kNumberWidth, 18);
    hero.Add("Image1", ElementKind::Image).Move(165, 404, 70, 29);
    constexpr int kButtonWidth = 110;
    auto addButton = [&hero](const std::string &name, const char *caption, std::uint32_t back,
                             int left) {
        platform::Element &button = hero.Add(name, ElementKind::Label);
        button.Caption = caption;
        button.FontSize = 10;
        button.FontBold = true;
        button.ForeColor = platform::kWhite;
        button.BackColor = back;
        button.BackTransparent = false;
        button.Align = platform::TextAlign::Centre;
        button.Visible = false;
        button.Move(left, 404, kButtonWidth, 29);
    };
    // Replays the last game from its log; shown while games are logged.
    addButton("ReplayButton", texts::kReplayButton, 0x2E5E8C, kMargin);
    // Opens the statistics of every sitting; shown where the program has
    // that window.
    addButton("StatisticsButton", texts::kStatisticsButton, 0x8C5A2E,
              hero.Width - kMargin - kButtonWidth);
}

// The choice among readings of wild cards: a heading, a page of up to four
// readings in the labels' column (the second page, readings 4..9, stands in the
// same place), and the page switch and cancel below; and the illegal-play
// notice, whose whole face is the label that closes it.
void AddPlayDialogElements(Forms &forms) {
    Form &select = forms.frmSelect;
    select.Caption = "Form1";
    constexpr int kRowHeight = 24;
    constexpr int kRowStep = kRowHeight * 6 / 5;
    constexpr int kFirstRow = 44;
    constexpr int kPageRows = 6;
    constexpr int kFooterTop = kFirstRow + kPageRows * kRowStep + 6;
    MakeDialog(select, 240, kFooterTop + 40);
    AddDialogText(select, "lbTitle", 10, kWarningInk).Move(20, 14, 200, 20);
    select("lbTitle").Caption = texts::kChooseReading;
    for (int k = 0; k < 10; ++k) {
        platform::Element &reading = select.Add("lbSelect", k, ElementKind::Label);
        reading.FontSize = 11;
        reading.FontBold = true;
        reading.ForeColor = kDialogInk;
        reading.BackTransparent = true;
        reading.Align = platform::TextAlign::Centre;
        reading.Move(20, kFirstRow + (k % 4) * kRowStep, 200, kRowHeight);
        reading.Visible = false;
        reading.Enabled = false;
    }
    AddDialogText(select, "lbNext", 10, kWarningInk).Move(20, kFooterTop, 90, 22);
    select("lbNext").Caption = texts::kNextPage;
    AddDialogText(select, "lbCancel", 10, kWarningInk).Move(130, kFooterTop, 90, 22);
    select("lbCancel").Caption = texts::kCancelChoice;

    Form &notice = forms.ChuPai;
    notice.Caption = texts::kIllegalPlayTitle;
    MakeDialog(notice, 260, 90);
    platform::Element &label = AddDialogText(notice, "Label1", 11, kWarningInk);
    label.Move(10, 10, 240, 70);
    label.Caption = texts::kIllegalPlay;
}

void AddDialogElements(Forms &forms) {
    Form &exit = forms.frmExit;
    MakeDialog(exit, 300, 140);
    AddDialogText(exit, "Label1", 11, kDialogInk).Move(30, 25, 240, 20);
    AddDialogText(exit, "Label2", 10, kWarningInk).Move(30, 55, 240, 20);
    exit.Add("pbCloseMe", ElementKind::Image).Move(60, 90, 65, 30);
    exit.Add("pbCancel", ElementKind::Image).Move(175, 90, 65, 30);

    Form &notice = forms.frmOtherExit;
    MakeDialog(notice, 320, 150);
    notice.DragByBody = true;
    AddDialogText(notice, "Label1", 10, kDialogInk).Move(20, 25, 280, 60);
    notice.Add("imgOK", ElementKind::Image).Move(70, 105, 70, 30);
    notice.Add("imgCancel", ElementKind::Image).Move(180, 105, 70, 30);

    AddPlayDialogElements(forms);
}

// The chat history: a heading, the close label beside it and the list of
// display lines below, light on dark glass like the score sheet.
void AddTalkElements(Form &talk) {
    constexpr std::uint32_t kHistoryGlass = 0x1C2624;
    talk.Caption = texts::kChatTitle;
    // Short enough that, placed over the table, it leaves the ticker in view.
    MakeDialog(talk, 380, 180);
    AddDialogText(talk, "lbTitle", 10, kDialogInk).Move(12, 8, 120, 20);
    talk("lbTitle").Align = platform::TextAlign::Left;
    talk("lbTitle").Caption = texts::kChatTitle;
    platform::Element &close = AddDialogText(talk, "Label1", 10, kWarningInk);
    close.Move(316, 8, 52, 20);
    close.Caption = texts::kCloseChat;
    platform::Element &history = talk.Add("Text1", ElementKind::ListBox);
    history.Move(10, 34, 360, 136);
    history.FontSize = 9;
    history.ForeColor = kDialogInk;
    history.BackColor = kHistoryGlass;
    history.BackTransparent = false;
}

// The sound settings: a caption and a switch per row (the sounds, the felt
// and the card counter), OK and Cancel below.
// The switches and buttons get their size, place and pictures when the
// dialog is first shown.
void AddSettingsElements(Form &settings) {
    settings.Caption = texts::kSoundSettings;
    MakeDialog(settings, 220, 373);
    settings("imgFace").Picture = platform::design::kSettingsFace;
    settings.DragByBody = true;
    constexpr int kRows = 6;
    for (int i = 0; i < kRows; ++i) {
        platform::Element &caption = settings.Add("Image1", i, ElementKind::Image);
        caption.Picture = platform::design::kSettingsCaption + i;
        caption.Move(16, 40 + 43 * i, 91, 35);
        caption.Enabled = false;  // a press on a caption drags the dialog
    }
    AddArray(settings, "Command2", kRows, ElementKind::Image);
    AddArray(settings, "Command1", 2, ElementKind::Image);
}

// The player card: a caption and a value on each of nine lines, over the
// translucent dialog face.
void AddPlayerCardElements(Form &card) {
    constexpr int kLines = 9;
    constexpr int kLineStep = 22;
    constexpr int kFirstLine = 14;
    constexpr int kWidth = 280;
    constexpr int kHeight = kFirstLine * 2 + kLines * kLineStep - 2;
    MakeDialog(card, kWidth, kHeight);
    // It pops up over the table window while the pointer rests on a face.
    card.Topmost = true;
    // Every line stands on the dark glass, not only the upper ones.
    constexpr std::uint32_t kGlass = 0x1C2624;
    platform::Element &glass = card.Add("imgGlass", ElementKind::Label);
    glass.BackTransparent = false;
    glass.BackColor = kGlass;
    glass.Enabled = false;
    glass.Move(8, 8, kWidth - 16, kHeight - 16);
    auto addLabel = [&card](const char *name, int index, std::uint32_t ink) -> platform::Element & {
        platform::Element &label = card.Add(name, index, ElementKind::Label);
        label.FontSize = 12;
        label.FontBold = true;
        label.ForeColor = ink;
        label.BackTransparent = true;
        return label;
    };
    for (int i = 0; i < kLines; ++i) {
        const int top = kFirstLine + i * kLineStep;
        platform::Element &caption = addLabel("Label", i, kWarningInk);
        caption.Caption = texts::kCardLines[i];
        caption.Move(16, top, 84, 20);
        addLabel("Inf", i, kDialogInk).Move(108, top, 160, 20);
    }
}

}  // namespace

Forms::Forms() {
    AddMainFormElements(MainForm);
    AddCardCounterElements(MainForm);
    AddHeroElements(Hero);
    AddScoreElements(Score);
    AddTalkElements(Talk);
    AddDialogElements(*this);
    AddPlayerCardElements(Information);
    AddSettingsElements(VosSet);
}

void ShowNotice(platform::Element &list, const std::string &text) {
    list.Lines = {text};
    list.TopIndex = 0;
}

}  // namespace tw::table
