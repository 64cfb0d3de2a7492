// The table window's layout: the view zoom and layout scale, the design-time
// look, the start-up placement and the elements that move during a game.
#include "table/layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/client.h"
#include "client/texts.h"
#include "platform/pictures.h"
#include "table/picture_tables.h"

namespace tw::table {
namespace {

using platform::Element;
using platform::Form;

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
constexpr int kSmallTableWidth = 800;
constexpr int kSmallTableHeight = 600;

// PlayButtonIds entry of the pass button's normal look.
constexpr int kPassButtonPicture = 6;

constexpr std::uint32_t kNameInk = 0xFFFFFF;
constexpr std::uint32_t kGoldInk = 0xFFD75A;
constexpr std::uint32_t kLevelInk = 0xBFE8C8;
constexpr std::uint32_t kValueInk = 0xFFE680;
constexpr std::uint32_t kClockInk = 0x00FF00;
constexpr std::uint32_t kNoticeInk = 0xFFF2B0;

// Design units to pixels of the layout.
class Scaler {
public:
    explicit Scaler(double scale) : scale_(scale) {}
    int operator()(double designUnits) const {
        return static_cast<int>(std::lround(designUnits * scale_));
    }
    void Place(Element &element, double left, double top, double width, double height) const {
        element.Move((*this)(left), (*this)(top), (*this)(width), (*this)(height));
    }
    void Place(Element &element, double left, double top) const {
        element.Move((*this)(left), (*this)(top));
    }
    bool Small() const { return scale_ < 1.0; }

private:
    double scale_;
};

void SetPicture(Element &element, int id) {
    element.Picture = id;
    if (auto size = platform::PictureSizeOf(id)) {
        element.Width = size->Width;
        element.Height = size->Height;
    }
}

void StyleLabel(Element &label, int fontSize, std::uint32_t ink, bool bold = false) {
    label.FontSize = fontSize;
    label.ForeColor = ink;
    label.FontBold = bold;
    label.BackTransparent = true;
}

// The pictures, design places and looks MainForm is drawn with before any
// code has run: the start of every layout.
void ApplyDesignLook(Form &form) {
    namespace design = platform::design;
    Element &pic1 = form("Pic1");
    SetPicture(pic1, design::kGreenTable);
    pic1.Move(0, 0);
    SetPicture(form("Pic2"), design::kSmallTable);
    SetPicture(form("pic3"), design::kGreenTable);
    SetPicture(form("pic4"), design::kBlueTable);

    struct Still {
        const char *name;
        int picture;
        int left;
        int top;
    };
    for (const Still &still :
         {Still{"imgDinglan", design::kTopBar, 0, 0}, Still{"imgDilan", design::kBottomBar, 0, 651},
          Still{"imgAd2", design::kBanner, 360, 8},
          Still{"imgLocation", design::kPlacePanel, 740, 654},
          Still{"imgDifen", design::kBaseScorePanel, 8, 568},
          Still{"imgBeishu", design::kMultiplierPanel, 8, 608},
          Still{"imgDizhu", design::kLandlordFigure, 130, 610},
          Still{"Bird", design::kMascot, 936, 680},
          Still{"Time_Img", design::kClockPanel, 920, 257},
          Still{"LaiZi", design::kWildPanel, 932, 90}}) {
        Element &element = form(still.name);
        SetPicture(element, still.picture);
        element.Move(still.left, still.top);
    }
    for (int v = 0; v < 3; ++v) {
        SetPicture(form("OK", v), design::kOkSign);
        SetPicture(form("Speak", v), design::kEmptyBubble + v);
    }
    for (int i = 0; i < 4; ++i) {
        SetPicture(form("imgLzkuang", i), design::kWildFrame);
    }
    // The local player never gets a bubble; its element keeps this place.
    form("Speak", 0).Move(344, 40, 81, 81);
    form("Words").Move(360, 56, 49, 49);

    // Images the layout sizes show their pictures scaled to the element.
    for (const char *name : {"imgDinglan", "imgDilan", "imgAd2", "imgLocation", "imgDifen",
                             "imgBeishu", "Bird", "Time_Img", "LaiZi"}) {
        form(name).Stretch = true;
    }
    for (Element &element : form.Elements()) {
        for (const char *name :
             {"Tou", "AnNiu", "Operation", "CDjiaodizhu", "CDOpration", "imgDipai", "cardImage0",
              "cardImage1", "cardImage2", "shanImage", "btnJiaofen", "imgLaizi", "imgLzkuang"}) {
            if (element.Name == name) {
                element.Stretch = true;
            }
        }
    }

    for (const char *name :
         {"imgDizhu", "Time_Img", "Number", "Speak", "WebBrowser1", "WebBrowser2"}) {
        for (Element &element : form.Elements()) {
            if (element.Name == name) {
                element.Visible = false;
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        form("imgLaizi", i).Visible = false;
    }
    for (int i = 0; i < 2; ++i) {
        form("CDjiaodizhu", i).Visible = false;
    }

    for (int v = 0; v < 3; ++v) {
        form("Nid", v).Move(0, 0, 150, 18);
        StyleLabel(form("Nid", v), 9, kNameInk, true);
        form("Cash", v).Move(0, 0, 150, 18);
        StyleLabel(form("Cash", v), 9, kGoldInk);
        form("Level", v).Move(0, 0, 150, 18);
        StyleLabel(form("Level", v), 9, kLevelInk);
    }
    form("Location").Move(818, 665, 108, 20);
    StyleLabel(form("Location"), 9, kNameInk, true);
    for (const char *name : {"lblDifen", "lblBeishu"}) {
        StyleLabel(form(name), 12, kValueInk, true);
        form(name).Align = platform::TextAlign::Centre;
    }
    StyleLabel(form("Number"), 14, kClockInk, true);
    form("Number").Align = platform::TextAlign::Centre;
    StyleLabel(form("Lbchat"), 9, kNameInk);
    for (int i = 0; i < 2; ++i) {
        Element &list = form("Sysmsg", i);
        list.FontSize = 9;
        list.ForeColor = kNoticeInk;
        list.BackTransparent = true;
    }
    Element &chat = form("Chat");
    chat.FontSize = 10;
    chat.ForeColor = platform::kBlack;
    chat.BackColor = platform::kWhite;
    chat.BackTransparent = false;
}

// A value a placement row leaves as it is: the signs keep the size of their
// pictures, and the cards get their places from the hand display.
constexpr double kKeep = -1;

// The step from one element of a row to the next; a row longer than perLine
// goes on in a new line, down below its first element.
struct Pitch {
    double across = 0;  // design units, scaled once so that the row stays evenly spaced
    double widths = 0;  // of the element's scaled width, rounded to pixels
    int pixels = 0;     // not scaled
    double down = 0;    // design units
    int perLine = 0;    // 0: one line
};

// One element, or a run of a control array, in design units: the first
// element stands at left, top and every element has the given size.
struct Placement {
    const char *name;
    int first;  // -1 (with last -1) for an element outside a control array
    int last;
    double left, top, width, height;
    Pitch pitch = {};
};

// The controls whose start-up place and size are fixed in design units.
constexpr Placement kPlacements[] = {
    // The wild-card panel stands between the widest fan of the right-hand
    // opponent (700 + 230) and the table's right edge; its bottom meets the
    // turn clock of that seat (Top 235).
    {"LaiZi", -1, -1, 932, 90, 90, 145},
    {"Tou", 0, 0, 10, 668, 85, 90},
    {"Tou", 1, 1, 7, 15, 70, 62},
    {"Tou", 2, 2, 693, 15, 70, 62},
    // The send button, then the other tool buttons in two lines of four.
    {"AnNiu", 0, 0, 573, 730, 50, 30},
    {"AnNiu", 1, 8, 648, 699, 60, 30, {.across = 70, .down = 32, .perLine = 4}},
    {"OK", 0, 0, 460, 610, kKeep, kKeep},
    {"OK", 1, 1, 60, 280, kKeep, kKeep},
    {"OK", 2, 2, 910, 280, kKeep, kKeep},
    {"Operation", 0, 2, 400, 470, 60, 40, {.widths = 1.3}},
    // Auto-play's sign stands on the felt left of the local hand, clear of
    // the longest hand and the stakes.
    {"AutoPlaySign", -1, -1, 100, 612, 90, 28},
    // Call / give up and kick / decline: each pair side by side in the row
    // of the play buttons, and so are the bids.
    {"CDjiaodizhu", 0, 0, 411, 470, 60, 40},
    {"CDjiaodizhu", 1, 1, 489, 470, 60, 40},
    {"CDOpration", 0, 0, 411, 470, 60, 40},
    {"CDOpration", 1, 1, 489, 470, 60, 40},
    {"btnJiaofen", 0, 3, 360, 470, 60, 40, {.widths = 1.2}},
    {"CDjiaopai", 0, 0, 90, 550, kKeep, kKeep},
    {"CDjiaopai", 1, 1, 20, 350, kKeep, kKeep},
    {"CDjiaopai", 2, 2, 930, 350, kKeep, kKeep},
    // The three bottom cards stand 10 pixels apart at either scale.
    {"imgDipai", 0, 2, 380, 110, 75, 100, {.widths = 1, .pixels = 10}},
    {"cardImage0", 0, 19, kKeep, kKeep, 90, 120},
    {"cardImage1", 0, 19, kKeep, kKeep, 80, 108},
    {"cardImage2", 0, 19, kKeep, kKeep, 80, 108},
    {"imgLzkuang", 0, 3, kKeep, kKeep, 80, 108},
    // Says that the cards on the table are the previous trick's while they
    // are: between the bottom cards and the opponents' plays.
    {"lblLastRound", -1, -1, 412, 236, 200, 28},
    {"imgBeishu", -1, -1, 8, 608, 80, 40},
    {"lblBeishu", -1, -1, 45, 616, 36, 28},
    {"imgDifen", -1, -1, 8, 568, 80, 40},
    {"lblDifen", -1, -1, 40, 576, 36, 28},
    {"Lbchat", -1, -1, 594, 695, 25, 33},
    {"Chat", -1, -1, 312, 732, 250, 33},
    {"Bird", -1, -1, 936, 680, 82, 80},
    {"imgAd2", -1, -1, 360, 8, 300, 75},
    {"Number", -1, -1, kKeep, kKeep, 24, 24},  // its place follows the clock
};

void ApplyPlacements(Form &form, const Scaler &s) {
    for (const Placement &row : kPlacements) {
        const Pitch &pitch = row.pitch;
        for (int i = row.first; i <= row.last; ++i) {
            Element &element = form(row.name, i);
            if (row.width != kKeep) {
                element.Width = s(row.width);
                element.Height = s(row.height);
            }
            if (row.left == kKeep) {
                continue;
            }
            const int n = i - row.first;
            const int column = pitch.perLine > 0 ? n % pitch.perLine : n;
            const int line = pitch.perLine > 0 ? n / pitch.perLine : 0;
            const int step = s(pitch.across) +
                             static_cast<int>(std::lround(pitch.widths * element.Width)) +
                             pitch.pixels;
            element.Move(s(row.left) + column * step, s(row.top) + line * s(pitch.down));
        }
    }
}

// The card counter stands on the felt at the left, in the gap between the
// left-hand seat's plays and bubbles (down to y 388) and the stakes panels and
// the local kick marker (from y 550), and left of the local hand and its plays
// (from x 267).
void PlaceCardCounter(Form &form, const Scaler &s) {
    constexpr int kLeft = 8;
    constexpr int kTop = 410;
    constexpr int kColumns = 8;
    constexpr int kColumnWidth = 28;
    constexpr int kBlockHeight = 38;
    constexpr int kCells = 16;
    s.Place(form("CounterFace"), kLeft, kTop, kColumns * kColumnWidth + 2 * 6, 104);
    Element &title = form("CounterTitle");
    s.Place(title, kLeft + 6, kTop + 3, kColumns * kColumnWidth, 18);
    StyleLabel(title, s.Small() ? 8 : 9, kGoldInk, true);
    for (int cell = 0; cell < kCells; ++cell) {
        const int left = kLeft + 6 + (cell % kColumns) * kColumnWidth;
        const int top = kTop + 24 + (cell / kColumns) * kBlockHeight;
        Element &rank = form("CounterRank", cell);
        s.Place(rank, left, top, kColumnWidth, 16);
        StyleLabel(rank, s.Small() ? 7 : 9, kLevelInk);
        Element &count = form("CounterCount", cell);
        s.Place(count, left, top + 16, kColumnWidth, 18);
        StyleLabel(count, s.Small() ? 9 : 11, kValueInk, true);
        for (Element *label : {&rank, &count}) {
            label->Align = platform::TextAlign::Centre;
        }
    }
}

}  // namespace

ViewGeometry ViewGeometryFor(platform::ScreenSize screen) {
    ViewGeometry geometry;
    if (screen.Width <= 0 || screen.Height <= 0) {
        geometry.LogicalScreen = screen;
        geometry.Table = {kSmallTableWidth, kSmallTableHeight};
        return geometry;
    }
    double zoom = screen.Width * 3 == screen.Height * 4
                      ? screen.Width / static_cast<double>(kDesignWidth)
                      : std::min(screen.Width / static_cast<double>(kSmallTableWidth),
                                 screen.Height / static_cast<double>(kSmallTableHeight));
    geometry.Zoom = std::max(1.0, zoom);
    geometry.LogicalScreen = {static_cast<int>(std::lround(screen.Width / geometry.Zoom)),
                              static_cast<int>(std::lround(screen.Height / geometry.Zoom))};
    geometry.Table = TableScaleFor(geometry.LogicalScreen) == kLargeScale
                         ? platform::ScreenSize{kDesignWidth, kDesignHeight}
                         : platform::ScreenSize{kSmallTableWidth, kSmallTableHeight};
    geometry.TableLeft = std::max(0, geometry.LogicalScreen.Width - geometry.Table.Width) / 2.0;
    geometry.TableTop = std::max(0, geometry.LogicalScreen.Height - geometry.Table.Height) / 2.0;
    return geometry;
}

double TableScaleFor(platform::ScreenSize logicalScreen) {
    return logicalScreen.Width == kDesignWidth && logicalScreen.Height == kDesignHeight
               ? kLargeScale
               : kSmallScale;
}

void ChooseTableScale(Client &client) {
    ViewGeometry geometry = ViewGeometryFor(client.services.desktop.Screen());
    client.table.Zoom = geometry.Zoom;
    client.table.LogicalScreen = geometry.LogicalScreen;
    client.table.TableScale = TableScaleFor(geometry.LogicalScreen);
    Form &main = client.forms.MainForm;
    main.Left = 0;
    main.Top = 0;
    main.Width = geometry.LogicalScreen.Width;
    main.Height = geometry.LogicalScreen.Height;
}

void SetUpTable(Client &client) {
    const Scaler s(client.table.TableScale);
    client.table.Pictures = MakePictureTables(client.table.TableScale);
    Form &form = client.forms.MainForm;
    ApplyDesignLook(form);

    Element &pic1 = form("Pic1");
    Element &top = form("imgDinglan");
    Element &bottom = form("imgDilan");
    pic1.Width = s(kDesignWidth);
    pic1.Height = s(kDesignHeight);
    if (s.Small()) {
        pic1.Picture = form("Pic2").Picture;
        pic1.ZOrder = 0;  // behind everything, even elements added before it
        for (int i = 0; i < 2; ++i) {
            form("Sysmsg", i).FontSize = 8;
        }
        bottom.Width = kSmallTableWidth;
        bottom.Height = s(117);
        top.Width = kSmallTableWidth;
        top.Height = s(96);
    }
    bottom.Top = pic1.Height - bottom.Height;
    top.Top = 0;
    // The place panel stands between the end of a full hand (20 cards reach
    // x 733) and the mascot (x 936), above the tool buttons; its text
    // follows the panel's caption.
    Element &panel = form("imgLocation");
    s.Place(panel, 740, 654, 190, 41);
    Element &location = form("Location");
    s.Place(location, 818, 665, 108, 20);
    if (s.Small()) {
        location.FontSize -= 2;
    }
}

void PlaceTableControls(Client &client) {
    const Scaler s(client.table.TableScale);
    Form &form = client.forms.MainForm;
    const PictureTables &pictures = client.table.Pictures;
    ApplyPlacements(form, s);

    // What follows is placed from the scale or from another element.

    // The side buttons, with auto-play's at their head, stack up from the
    // place panel at the table's right edge; on a wide screen the view
    // centres the table, and the buttons with it.
    const int locationTop = form("imgLocation").Top;
    const int tableWidth = form("Pic1").Width;
    for (int step = 1; step <= 4; ++step) {
        Element &button = step < 4 ? form("Operation", step + 2) : form("AutoPlayButton");
        button.Width = s(62);
        button.Height = s(25);
        button.Left = tableWidth - button.Width - 10;
        button.Top = locationTop - (button.Height + s(5)) * step;
    }
    // "取消托管" fits the small button only in a smaller type.
    form("AutoPlayButton").FontSize = s.Small() ? 8 : 10;

    // The opponents' fans hang from the top bar, whose height is its
    // picture's on the large table.
    const int barHeight = form("imgDinglan").Height;
    form("shanImage", 0).Move(s(30), barHeight, s(200), s(200));
    form("shanImage", 1).Move(s(700), barHeight, s(200), s(200));

    // The wild cards lie on the panel's bed, fanned a little tighter than a
    // hand so that four fit.
    const Element &laiZi = form("LaiZi");
    for (int i = 0; i < 4; ++i) {
        Element &wild = form("imgLaizi", i);
        wild.Width = s(50);
        wild.Height = s(75);
        wild.Move(laiZi.Left + s(5) + i * static_cast<int>(std::lround(0.2 * wild.Width)),
                  laiZi.Top + s(64));
    }

    // The large table keeps the notice lines' own 13 pixels; the small one
    // scales them and stacks the second under the first.
    for (int i = 0; i < 2; ++i) {
        Element &list = form("Sysmsg", i);
        list.Left = s(312);
        list.Width = s(281);
        if (s.Small()) {
            list.Height = static_cast<int>(std::lround((s(26) + 4) / 2.0));
            list.Top = i == 0 ? s(696) - 2 : form("Sysmsg", 0).Top + form("Sysmsg", 0).Height;
        } else {
            list.Height = 13;
            list.Top = i == 0 ? 696 : 709;
        }
    }
    PlaceCardCounter(form, s);

    // The web panes cover the mascot and the banner.
    const Element &bird = form("Bird");
    const Element &banner = form("imgAd2");
    form("WebBrowser1").Move(bird.Left + s(2), bird.Top + s(2), s(82), s(80));
    form("WebBrowser2").Move(banner.Left, banner.Top, s(300), s(75));

    // The turn clock waits under the wild-card panel.
    form("Time_Img").Move(laiZi.Left, laiZi.Top + laiZi.Height + s(20), s(81), s(38));
    if (s.Small()) {
        // Two digits in bold must fit the small clock's window on one line.
        form("Number").FontSize = 11;
    }
    PlaceTurnClock(client, -1);
    // Bubbles take the size of the picture they show.
    PlaceSpeechBubble(client, 1);
    PlaceSpeechBubble(client, 2);

    // Names, coins and levels follow the table picture, not the scale.
    const Element &pic1 = form("Pic1");
    struct SeatLabels {
        double left;
        double tops[3];
    };
    const SeatLabels seats[3] = {
        {0.173, {0.91, 0.941, 0.968}}, {0.163, {0.02, 0.055, 0.08}}, {0.83, {0.02, 0.055, 0.08}}};
    for (int v = 0; v < 3; ++v) {
        const char *names[3] = {"Nid", "Cash", "Level"};
        for (int row = 0; row < 3; ++row) {
            Element &label = form(names[row], v);
            label.Move(static_cast<int>(std::lround(seats[v].left * pic1.Width)),
                       static_cast<int>(std::lround(seats[v].tops[row] * pic1.Height)));
            label.Visible = true;
            if (s.Small() && row > 0) {
                label.FontSize = 8;
            }
        }
    }

    for (int k = 0; k <= 8; ++k) {
        Element &button = form("AnNiu", k);
        button.Visible = true;
        form.BringToFront(button);
        LoadTablePicture(button, pictures.ToolButtonIds, k <= 2 ? 2 * k : 2 * k + 2);
    }
    // A call prompt that brings no pictures of its own still shows these.
    for (int k = 0; k < 2; ++k) {
        LoadTablePicture(form("CDjiaodizhu", k), pictures.ExtraIds, 2 * k + 8);
    }
    // 10, 20 and 30 points carry their own pictures; the pass is the play
    // buttons' pass.
    for (int i = 0; i < 3; ++i) {
        LoadTablePicture(form("btnJiaofen", i), pictures.BidButtonIds, 2 * i);
    }
    LoadTablePicture(form("btnJiaofen", 3), pictures.PlayButtonIds, kPassButtonPicture);

    Element &lastRound = form("lblLastRound");
    StyleLabel(lastRound, s.Small() ? 11 : 14, kValueInk, true);
    lastRound.Align = platform::TextAlign::Centre;
    lastRound.Caption = texts::kLastRoundTag;
    lastRound.Visible = false;

    form("Tou", 1).Visible = true;
    form("Tou", 2).Visible = true;
    auto hide = [&form](const char *name, int count, bool disable = false) {
        for (int i = 0; i < count; ++i) {
            form(name, i).Visible = false;
            if (disable) {
                form(name, i).Enabled = false;
            }
        }
    };
    hide("OK", 3);
    hide("Operation", 6, true);
    hide("btnJiaofen", 4, true);
    hide("CDOpration", 2);
    hide("CDjiaopai", 3);
    hide("imgDipai", 3);
    hide("cardImage0", 20);
    hide("cardImage1", 20);
    hide("cardImage2", 20);
    hide("shanImage", 2);
    form("Speak", 1).Visible = false;
    form("Speak", 2).Visible = false;
    hide("imgLzkuang", 4);
}

void PlaceTurnClock(Client &client, int viewPos) {
    const Scaler s(client.table.TableScale);
    Form &form = client.forms.MainForm;
    Element &clock = form("Time_Img");
    const Element &laiZi = form("LaiZi");
    switch (viewPos) {
        case 0:
            s.Place(clock, 800, 550);
            break;
        case 1:
            s.Place(clock, 0, 235);
            break;
        case 2:
            clock.Move(laiZi.Left, s(235));
            break;
        default:
            break;  // the clock stays where it is; its seconds follow it
    }
    // The seconds sit on the clock face; the small picture needs them a
    // little further right.
    form("Number").Move(clock.Left + s(48) + (s.Small() ? 2 : 0), clock.Top + s(5));
}

void PlaceSpeechBubble(Client &client, int viewPos) {
    if (viewPos < 1 || viewPos > 2) {
        return;
    }
    const Scaler s(client.table.TableScale);
    Element &bubble = client.forms.MainForm("Speak", viewPos);
    if (viewPos == 1) {
        s.Place(bubble, 8, 280);
        return;
    }
    // Bubbles show their pictures at the pictures' own size.
    const auto size = platform::PictureSizeOf(bubble.Picture);
    const int width = size ? size->Width : bubble.Width;
    bubble.Move(s(1020) - width, s(280));
}

void PlaceLandlordMarker(Client &client, int viewPos) {
    const Scaler s(client.table.TableScale);
    Element &marker = client.forms.MainForm("imgDizhu");
    static constexpr int kPlaces[3][2] = {{130, 610}, {250, 100}, {650, 100}};
    if (viewPos < 0 || viewPos > 2) {
        return;
    }
    s.Place(marker, kPlaces[viewPos][0], kPlaces[viewPos][1]);
}

void ShowBackFan(Client &client, int viewPos, int cardCount, int style) {
    if (viewPos < 1 || viewPos > 2 || cardCount < 1 || cardCount > 20 || style < 0 || style > 1) {
        return;
    }
    Element &fan = client.forms.MainForm("shanImage", viewPos - 1);
    const int id = PictureId(client.table.Pictures.BackFanIds, style * 20 + cardCount - 1);
    if (!LoadResourcePicture(fan, id)) {
        return;
    }
    const Scaler s(client.table.TableScale);
    const platform::PictureSize size = *platform::ResourcePictureSize(id);
    fan.Width = s(size.Width);
    fan.Height = s(size.Height);
}

}  // namespace tw::table
