// The Qt view of a form: what it draws, which element input reaches, text
// boxes, keys and window properties, under the offscreen platform.
#include "platform/qt/form_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "qt_test_support.h"

namespace tw::platform::qt {
namespace {

using platform::Element;
using platform::ElementKind;
using platform::MouseButton;
using tw::testing::PaintCounter;

// Picture ids known to the source lambda in View(); kMissing has no case there, so the source
// returns a null QPixmap for it, and kSplit's two halves let a test tell which end of a stretched
// or extended picture is showing.
constexpr int kRed = 1;
constexpr int kBlue = 2;
constexpr int kSplit = 3;  // green on the left half, yellow on the right
constexpr int kMissing = 99;

// Every picture is square and one colour; a size of 20 at (10, 10) covers widget pixels 10 to 29
// at zoom 1, which is what the pixel and click coordinates in the tests count on.
QPixmap SolidPicture(QColor colour, int size) {
    QPixmap picture(size, size);
    picture.fill(colour);
    return picture;
}

// One call recorded by a form mouse handler; Click records only event and element, so button, x
// and y keep their defaults for it.
struct MouseCall {
    std::string event;
    const Element *element = nullptr;
    MouseButton button = MouseButton::None;
    int x = 0;
    int y = 0;
};

// Holds the model form, a view built on first use, and recorders that the form's event handlers
// fill; a test arranges elements on the model, then uses View() or Render() and checks the
// recorders or the image.
class FormViewTest : public ::testing::Test {
public:
    FormViewTest() { Fresh(); }

    // A new form and view, so that each row of a table starts from nothing.
    void Fresh() {
        // The view is dropped before the form it was built on is replaced further down, and every
        // recorder is emptied so no call from an earlier table row is counted.
        view.reset();
        calls.clear();
        changed.clear();
        keyDowns.clear();
        keyPresses.clear();
        unloads = 0;
        resizes = 0;
        // A 200 x 150 form with a black background, so any pixel that no element covers reads as
        // black in the pixel checks.
        model = std::make_unique<platform::Form>("MainForm");
        platform::Form &form = *model;
        form.Caption = "qorvu";
        form.Width = 200;
        form.Height = 150;
        form.Visible = true;
        form.BackColor = 0x000000;
        // Each handler captures this, so whatever row or test raises an event, the call lands in
        // this fixture's recorders.
        form.Events.Click = [this](Element &element) { calls.push_back({"Click", &element}); };
        form.Events.MouseDown = [this](Element &element, MouseButton button, int, int x, int y) {
            calls.push_back({"MouseDown", &element, button, x, y});
        };
        form.Events.MouseUp = [this](Element &element, MouseButton button, int, int x, int y) {
            calls.push_back({"MouseUp", &element, button, x, y});
        };
        form.Events.Change = [this](Element &element) { changed.push_back(&element); };
        form.Events.KeyDown = [this](int code, int shift) { keyDowns.push_back({code, shift}); };
        form.Events.KeyPress = [this](int ascii) { keyPresses.push_back(ascii); };
        form.Events.Unload = [this] { ++unloads; };
        form.Events.Resize = [this] { ++resizes; };
    }

    // Built lazily, so a row can change the model first; a row that calls View().SetZoom creates
    // the view at that point, and Fresh() later discards it.
    FormView &View() {
        if (!view) {
            // Maps a picture id to a pixmap; kSplit is a 20 x 20 yellow square whose left ten
            // columns are painted green.
            view = std::make_unique<FormView>(*model, [](int id) {
                switch (id) {
                    case kRed:
                        return SolidPicture(Qt::red, 20);
                    case kBlue:
                        return SolidPicture(Qt::blue, 20);
                    case kSplit: {
                        QPixmap picture = SolidPicture(Qt::yellow, 20);
                        QPainter(&picture).fillRect(0, 0, 10, 20, Qt::green);
                        return picture;
                    }
                    default:
                        return QPixmap();
                }
            });
        }
        return *view;
    }

    // Sync first, so the grabbed image shows the model's current state and not what the view last
    // took from it.
    QImage Render() {
        View().Sync();
        return View().grab().toImage();
    }

    // A 20 x 20 image element, the size of every picture, so without Stretch the element and its
    // picture match; each call adds on top of earlier ones in z-order.
    Element &Picture(const std::string &name, int picture, int left, int top) {
        Element &element = model->Add(name, ElementKind::Image);
        element.Picture = picture;
        element.Move(left, top, 20, 20);
        return element;
    }

    // White 14-point text on a 180 x 30 box at (10, 10), so ink stands out against the black form.
    Element &Label(const std::string &name, const std::string &caption) {
        Element &element = model->Add(name, ElementKind::Label);
        element.Caption = caption;
        element.Move(10, 10, 180, 30);
        element.FontSize = 14;
        element.ForeColor = 0xFFFFFF;
        return element;
    }

    // The element is always named "Chat", so a form can hold only one text box made this way.
    Element &TextBox() {
        Element &element = model->Add("Chat", ElementKind::TextBox);
        element.Move(10, 100, 150, 24);
        return element;
    }

    // The number of columns of the area in which some pixel is not black.
    static int InkColumns(const QImage &image, QRect area) {
        int columns = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                if (image.pixelColor(x, y) != QColor(Qt::black)) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    }

    std::unique_ptr<platform::Form> model;
    std::unique_ptr<FormView> view;
    std::vector<MouseCall> calls;
    std::vector<const Element *> changed;
    std::vector<std::pair<int, int>> keyDowns;
    std::vector<int> keyPresses;
    int unloads = 0;
    int resizes = 0;
};

// Each row starts from a fresh form, arranges it, renders it and reads one widget pixel.
TEST_F(FormViewTest, DrawsPicturesAsTheModelSays) {
    struct Row {
        const char *name;
        std::function<void(FormViewTest &)> arrange;
        QPoint at;  // widget pixel
        QColor expected;
    };
    const std::vector<Row> rows = {
        {"a picture at its place",
         [](FormViewTest &t) { t.Picture("a", kRed, 10, 10); },
         {15, 15},
         Qt::red},
        {"without Stretch the picture keeps its own size",
         [](FormViewTest &t) { t.Picture("a", kRed, 10, 10).Move(10, 10, 60, 60); },
         {40, 40},
         Qt::black},
        {"Stretch scales the picture to the element",
         [](FormViewTest &t) {
             // Without Stretch the 20 x 20 picture covers only 10 to 29, so (40, 40) stays black;
             // with Stretch it fills the 60 x 60 element up to pixel 69, so (65, 65) turns red.
             Element &a = t.Picture("a", kRed, 10, 10);
             a.Move(10, 10, 60, 60);
             a.Stretch = true;
         },
         {65, 65},
         Qt::red},
        {"a hidden element is not drawn",
         [](FormViewTest &t) { t.Picture("a", kRed, 10, 10).Visible = false; },
         {15, 15},
         Qt::black},
        {"a picture the source does not know draws nothing",
         [](FormViewTest &t) { t.Picture("a", kMissing, 10, 10); },
         {15, 15},
         Qt::black},
        {"the later z-order is drawn on top",
         [](FormViewTest &t) {
             // a covers 10 to 29 and b covers 20 to 39, so (25, 25) lies in both and shows
             // whichever is drawn last.
             t.Picture("a", kRed, 10, 10);
             t.Picture("b", kBlue, 20, 20);
         },
         {25, 25},
         Qt::blue},
        {"BringToFront puts an element on top",
         [](FormViewTest &t) {
             // Without BringToFront b, added later, would be on top at (25, 25); the red pixel
             // shows that a now is.
             Element &a = t.Picture("a", kRed, 10, 10);
             t.Picture("b", kBlue, 20, 20);
             t.model->BringToFront(a);
         },
         {25, 25},
         Qt::red},
        {"a picture box clips its picture",
         [](FormViewTest &t) {
             // The 20 x 20 picture would reach pixel 29, but the box is 5 x 5, so (20, 20) stays
             // black only if the picture is clipped to the box.
             Element &box = t.model->Add("box", ElementKind::PictureBox);
             box.Picture = kRed;
             box.Move(10, 10, 5, 5);
         },
         {20, 20},
         Qt::black},
        {"zoom scales positions and pictures",
         [](FormViewTest &t) {
             // At zoom 2 the picture starts at 20 and spans 40 pixels, so it covers 20 to 59; (58,
             // 58) is red only if both position and size are scaled.
             t.Picture("a", kRed, 10, 10);
             t.View().SetZoom(2.0);
         },
         {58, 58},
         Qt::red},
        {"an opaque element fills its back colour",
         [](FormViewTest &t) {
             // The label is empty, so the green at (100, 20), inside its 180 x 30 box, can only
             // come from its back colour.
             Element &label = t.Label("l", "");
             label.BackTransparent = false;
             label.BackColor = 0x00FF00;
         },
         {100, 20},
         Qt::green},
        {"the form's back colour fills the rest",
         [](FormViewTest &t) { t.model->BackColor = 0x0000FF; },
         {5, 5},
         Qt::blue},
    };
    // Fresh() gives every row its own form and view, so one row's elements or zoom never leak into
    // the next.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        row.arrange(*this);
        QImage image = Render();
        EXPECT_EQ(image.pixelColor(row.at), row.expected);
    }
}

TEST_F(FormViewTest, LabelsAndListsShowTextLiterallyInTheirColour) {
    Element &plain = Label("plain", "x");
    Element &markup = Label("markup", "<b>x</b>");
    markup.Top = 60;
    Element &list = model->Add("list", ElementKind::ListBox);
    list.Move(10, 100, 180, 40);
    list.FontSize = 14;
    list.ForeColor = 0xFFFFFF;
    list.Lines = {"<i>y</i>"};
    QImage image = Render();

    // Areas match the three elements' boxes, so each count measures only that element's text.
    int plainInk = InkColumns(image, QRect(10, 10, 180, 30));
    int markupInk = InkColumns(image, QRect(10, 60, 180, 30));
    int listInk = InkColumns(image, QRect(10, 100, 180, 40));
    EXPECT_GT(plainInk, 0);
    // Interpreted markup would show a single bold "x"; the literal text is eight characters.
    EXPECT_GT(markupInk, 4 * plainInk);
    // The list line is also eight literal characters, so the same ratio shows it is not read as
    // markup either.
    EXPECT_GT(listInk, 4 * plainInk);
    // Rows 45 to 54 lie between the first label (ending at 40) and the markup label (starting at
    // 60), so any ink there was drawn outside a label's box.
    EXPECT_EQ(InkColumns(image, QRect(0, 45, 200, 10)), 0) << "text leaks out of its label";

    plain.ForeColor = 0xFF0000;
    image = Render();
    bool red = false;
    // Scans the 30 x 30 corner where the "x" is drawn; the red and green thresholds allow for
    // antialiased edges blending into black.
    for (int x = 10; x < 40 && !red; ++x) {
        for (int y = 10; y < 40 && !red; ++y) {
            red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 60;
        }
    }
    EXPECT_TRUE(red) << "label ignores ForeColor";
}

// The caption is too wide for 120 pixels, so a wrapping label would start a second line.
TEST_F(FormViewTest, AOneLineLabelCutsALongCaptionInsteadOfShowingHalfASecondLine) {
    Element &label = Label("place", "Brelholt 一号桌 Brelholt 二号桌 Brelholt 三号桌");
    label.Move(10, 10, 120, 30);
    const QImage image = Render();
    // Rows 10 to 31 hold the first 14-point line; more than 60 inked columns shows it was drawn.
    EXPECT_GT(InkColumns(image, QRect(10, 10, 120, 22)), 60) << "the first line is drawn";
    // Rows 34 to 39 are where a wrapped second line would begin inside the 30-pixel-high box; they
    // must stay black.
    EXPECT_EQ(InkColumns(image, QRect(10, 34, 120, 6)), 0) << "the top of a second line shows";
}

// Each row places a at 10 to 29 and b at 25 to 44, clicks one widget pixel, and names the element
// that must get the events and the model point reported.
TEST_F(FormViewTest, MouseInputReachesTheTopmostEnabledElement) {
    struct Row {
        const char *name;
        std::function<void(FormViewTest &)> arrange;
        QPoint click;          // widget pixel
        const char *expected;  // element name, or "" for none
        QPoint model;
    };
    const std::vector<Row> rows = {
        {"a single element", [](FormViewTest &) {}, {15, 15}, "a", {15, 15}},
        {"the background is no element", [](FormViewTest &) {}, {150, 120}, "", {}},
        {"the higher z-order wins", [](FormViewTest &) {}, {27, 27}, "b", {27, 27}},
        {"a disabled element lets the click through",
         [](FormViewTest &t) { (*t.model)("b").Enabled = false; },
         {27, 27},
         "a",
         {27, 27}},
        {"a hidden element lets the click through",
         [](FormViewTest &t) { (*t.model)("b").Visible = false; },
         {27, 27},
         "a",
         {27, 27}},
        {"an image without Stretch is as large as its picture",
         [](FormViewTest &t) { (*t.model)("a").Move(10, 10, 0, 0); },
         {15, 15},
         "a",
         {15, 15}},
        {"coordinates are mapped back through the zoom",
         [](FormViewTest &t) { t.View().SetZoom(2.0); },
         {31, 31},
         "a",
         {15, 15}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        // a and b overlap in 25 to 29, so a click at (27, 27) tests which one wins.
        Picture("a", kRed, 10, 10);
        Picture("b", kBlue, 25, 25);
        row.arrange(*this);
        View().Sync();
        QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, row.click);
        // An empty expected name means the click hits no element, and no handler may be called.
        if (std::string(row.expected).empty()) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        // A left click on an element gives exactly three calls, in the order MouseDown, MouseUp,
        // Click, all for the same element.
        ASSERT_EQ(calls.size(), 3u);
        const Element &target = (*model)(row.expected);
        EXPECT_EQ(calls[0].event, "MouseDown");
        EXPECT_EQ(calls[1].event, "MouseUp");
        EXPECT_EQ(calls[2].event, "Click");
        for (const MouseCall &call : calls) {
            EXPECT_EQ(call.element, &target) << call.event;
        }
        EXPECT_EQ(calls[0].button, MouseButton::Left);
        // Points are form coordinates, not relative to the element; with zoom 2 the click at 31
        // maps to 31 / 2 = 15.5, reported as 15.
        EXPECT_EQ(QPoint(calls[0].x, calls[0].y), row.model);
    }
}

TEST_F(FormViewTest, AButtonKeepsItsElementUntilReleased) {
    // a covers 10 to 29 and b 60 to 79, so the two points below hit different elements.
    Element &a = Picture("a", kRed, 10, 10);
    Element &b = Picture("b", kBlue, 60, 10);
    View().Sync();

    // Pressed on a, released on b: a gets both halves and there is no click.
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(65, 15));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].element, &a);
    EXPECT_EQ(calls[1].event, "MouseUp");
    EXPECT_EQ(calls[1].element, &a);
    // The release reports the pointer's own position, (65, 15), although the event goes to a.
    EXPECT_EQ(QPoint(calls[1].x, calls[1].y), QPoint(65, 15));

    // The right button reports its button and makes no click.
    calls.clear();
    // A right click gives only MouseDown and MouseUp; Click is not raised for it.
    QTest::mouseClick(&View(), Qt::RightButton, Qt::NoModifier, QPoint(65, 15));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].element, &b);
    EXPECT_EQ(calls[0].button, MouseButton::Right);
    EXPECT_EQ(calls[1].button, MouseButton::Right);
}

// The handler disables the form and syncs during the press, so the view no longer takes the
// release; the delay of 0 sends the release right after the press.
TEST_F(FormViewTest, APressWhoseReleaseTheWindowNeverSawHoldsNoElement) {
    Element &a = Picture("a", kRed, 10, 10);
    Element &b = Picture("b", kBlue, 60, 10);
    // A right press on a that disables the window, as a play that opens a
    // dialog does: the release goes nowhere.
    model->Events.MouseDown = [this](Element &element, MouseButton button, int, int x, int y) {
        calls.push_back({"MouseDown", &element, button, x, y});
        model->Enabled = false;
        View().Sync();
    };
    View().Sync();
    QTest::mouseClick(&View(), Qt::RightButton, Qt::NoModifier, QPoint(15, 15), 0);
    // Only MouseDown was recorded: the release reached no element.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].element, &a);

    // Enabled again, a left click on b is b's click.
    model->Events.MouseDown = nullptr;
    model->Enabled = true;
    View().Sync();
    calls.clear();
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(65, 15));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].event, "MouseUp");
    EXPECT_EQ(calls[0].element, &b);
    EXPECT_EQ(calls[1].event, "Click");
    EXPECT_EQ(calls[1].element, &b);
}

TEST_F(FormViewTest, MovesReportTheElementUnderThePointerOrTheForm) {
    Element &a = Picture("a", kRed, 10, 10);
    std::vector<std::pair<const Element *, QPoint>> moves;
    // Unlike the other handlers, MouseMove gets a pointer, null when the pointer is over no
    // element.
    model->Events.MouseMove = [&](Element *element, MouseButton, int, int x, int y) {
        moves.push_back({element, QPoint(x, y)});
    };
    View().Sync();
    QTest::mouseMove(&View(), QPoint(15, 16));
    QTest::mouseMove(&View(), QPoint(150, 100));
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].first, &a);
    EXPECT_EQ(moves[0].second, QPoint(15, 16));
    // (150, 100) is outside a's 10 to 29 square, so the form itself is reported as null.
    EXPECT_EQ(moves[1].first, nullptr);
}

// The widget is a QLineEdit placed at the element's box; its text is the caption as typed, with no
// markup read.
TEST_F(FormViewTest, TextBoxesAreLineEditsInStepWithTheModel) {
    Element &chat = TextBox();
    chat.Caption = "<b>x</b>";
    View().Sync();
    QLineEdit *edit = View().TextBoxWidget(chat);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString("<b>x</b>"));
    EXPECT_EQ(edit->geometry(), QRect(10, 100, 150, 24));

    // Typing writes the caption and raises Change once per edit.
    edit->clear();
    edit->setFocus();
    // "h" and "i" are two edits, hence two Change calls, the last one for chat.
    QTest::keyClicks(edit, "hi");
    EXPECT_EQ(chat.Caption, "hi");
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[1], &chat);

    // Text committed by an input method (Chinese) arrives the same way.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("你好"));
    // A whole commit is one edit: two characters still raise Change only once, bringing the count
    // to three.
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(chat.Caption, "hi你好");
    EXPECT_EQ(changed.size(), 3u);

    // The logic's changes reach the widget without raising Change.
    chat.Caption = "清空";
    chat.Visible = false;
    View().Sync();
    EXPECT_EQ(edit->text(), QString::fromUtf8("清空"));
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(changed.size(), 3u);
}

TEST_F(FormViewTest, KeysArriveAsVirtualKeysAndCharacters) {
    struct Row {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int keyDown;
        int shift;
        // -1 means no character: the event carries empty text and no KeyPress may follow.
        int keyPress;  // -1: none
    };
    const std::vector<Row> rows = {
        {"F1, the boss key", Qt::Key_F1, Qt::NoModifier, 112, 0, -1},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 27, 0, 27},
        {"Return", Qt::Key_Return, Qt::NoModifier, 13, 0, 13},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 8, 0, 8},
        {"a letter with Shift", Qt::Key_A, Qt::ShiftModifier, 65, 1, 'A'},
        {"C with Alt", Qt::Key_C, Qt::AltModifier, 67, 4, -1},
        {"a digit with Control", Qt::Key_7, Qt::ControlModifier, 55, 2, -1},
        {"Alt alone (Qt adds its own modifier)", Qt::Key_Alt, Qt::NoModifier, 18, 4, -1},
    };
    // Focus on the view so the events below reach its key handling.
    View().Sync();
    View().setFocus();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        keyDowns.clear();
        keyPresses.clear();
        QString text;
        if (row.keyPress >= 0) {
            text = QString(QChar(row.keyPress));
        }
        // The text given to the event is what KeyPress reports, so rows without a character send
        // empty text.
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, text);
        QApplication::sendEvent(&View(), &press);
        ASSERT_EQ(keyDowns.size(), 1u);
        // The shift values in the rows are 1 for Shift, 2 for Control and 4 for Alt; the Alt-alone
        // row expects 4 though it is sent with no modifier.
        EXPECT_EQ(keyDowns[0], std::make_pair(row.keyDown, row.shift));
        if (row.keyPress >= 0) {
            EXPECT_EQ(keyPresses, std::vector<int>{row.keyPress});
        } else {
            EXPECT_TRUE(keyPresses.empty());
        }
    }
}

TEST_F(FormViewTest, KeysInATextBoxReachTheFormOnce) {
    Element &chat = TextBox();
    View().Sync();
    View().show();
    QLineEdit *edit = View().TextBoxWidget(chat);
    ASSERT_NE(edit, nullptr);
    // The line edit holds focus, so each key goes to it first and the form must still see it
    // exactly once.
    edit->setFocus();
    // Enter (accepted by nothing) and Escape (ignored by the line edit and
    // passed on to the window) must each be seen exactly once.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_F1);
    // F1 gives a KeyDown but no KeyPress, as it carries no text.
    std::vector<std::pair<int, int>> expected = {{13, 0}, {27, 0}, {112, 0}};
    EXPECT_EQ(keyDowns, expected);
    EXPECT_EQ(keyPresses, (std::vector<int>{13, 27}));
}

TEST_F(FormViewTest, ClosingTheWindowAsksTheLogic) {
    View().Sync();
    // close() returns false: the view refuses the close, raises Unload once and stays visible,
    // leaving the decision to the logic.
    ASSERT_TRUE(View().isVisible());
    EXPECT_FALSE(View().close());
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(View().isVisible());
}

TEST_F(FormViewTest, WindowPropertiesFollowTheModel) {
    model->Caption = "<b>聊天</b>";
    model->Left = 30;
    model->Top = 40;
    model->Width = 120;
    model->Height = 90;
    model->Topmost = true;
    model->Opacity = 200;
    // Zoom 0.5 halves the geometry: (30, 40, 120, 90) becomes (15, 20, 60, 45); opacity 200 on a 0
    // to 255 scale is about 0.784.
    View().SetZoom(0.5);
    View().Sync();
    EXPECT_EQ(View().windowTitle(), QString::fromUtf8("<b>聊天</b>"));
    EXPECT_EQ(View().geometry(), QRect(15, 20, 60, 45));
    EXPECT_TRUE(View().windowFlags() & Qt::WindowStaysOnTopHint);
    // Changing window flags on a shown Qt widget hides it, so the view has to show it again after
    // setting the stays-on-top hint.
    EXPECT_TRUE(View().isVisible()) << "a topmost change must not leave the window hidden";
    EXPECT_NEAR(View().windowOpacity(), 200.0 / 255.0, 0.01);

    // Both are applied by the next Sync, like the properties above.
    model->Enabled = false;
    model->Visible = false;
    View().Sync();
    EXPECT_FALSE(View().isEnabled());
    EXPECT_FALSE(View().isVisible());
}

TEST_F(FormViewTest, StateChangesByTheUserUpdateTheModelAndRaiseResize) {
    View().Sync();
    // The user (through the window manager) minimises the window.
    View().setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(model->State, platform::WindowState::Minimised);
    EXPECT_EQ(resizes, 1);

    // The logic restores it: no Resize for its own change.
    model->State = platform::WindowState::Normal;
    View().Sync();
    EXPECT_FALSE(View().windowState() & Qt::WindowMinimized);
    EXPECT_EQ(resizes, 1);
}

TEST_F(FormViewTest, AFailingHandlerDoesNotEscapeIntoQt) {
    Picture("a", kRed, 10, 10);
    // The handler throws from inside Qt's mouse event; the test expects the view to catch it and
    // write its message to stderr.
    model->Events.Click = [](Element &) { throw std::out_of_range("no element Pic9(-1)"); };
    View().Sync();
    ::testing::internal::CaptureStderr();
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    // Stderr is captured only around the click, so the message found must come from that handler.
    std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("no element Pic9(-1)"), std::string::npos) << output;
}

// What the logic writes through the form's accessors during an event shows
// after the look that follows it; a look after which nothing that shows has
// changed paints nothing.
TEST_F(FormViewTest, ALookShowsWhatTheLogicWroteAndPaintsNothingElse) {
    Picture("a", kRed, 10, 10);
    TextBox();
    View().Sync();
    View().show();
    // Waits until the window is exposed, so paint events actually occur and can be counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View()));
    // Counts paints of the view; reset before every row.
    PaintCounter counter(View());
    platform::Form &form = *model;
    struct Row {
        const char *name;
        std::function<void()> write;
        // nullopt lets a row skip the paint check where either outcome is acceptable.
        std::optional<bool> paints;  // unset: either way
        std::function<bool()> shown;
    };
    const std::vector<Row> rows = {
        {"nothing", [] {}, false, nullptr},
        {"a picture read and not changed", [&] { (void)form("a").Picture; }, false, nullptr},
        {"the same picture written", [&] { form("a").Picture = kRed; }, false, nullptr},
        {"a new picture", [&] { form("a").Picture = kBlue; }, true,
         [&] { return View().grab().toImage().pixelColor(15, 15) == QColor(Qt::blue); }},
        {"a hidden element", [&] { form("a").Visible = false; }, true,
         [&] { return View().grab().toImage().pixelColor(15, 15) == QColor(Qt::black); }},
        {"the felt's colour", [&] { form.BackColor = 0x0000FF; }, true,
         [&] { return View().grab().toImage().pixelColor(50, 50) == QColor(Qt::blue); }},
        {"a text box's text", [&] { form("Chat").Caption = "你好"; }, std::nullopt,
         [&] { return View().TextBoxWidget(form("Chat"))->text() == QString::fromUtf8("你好"); }},
        {"the caption", [&] { form.Caption = "Talk"; }, false,
         [&] { return View().windowTitle() == "Talk"; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Pending events are handled before the count is zeroed, so paints from an earlier row are
        // not counted against this one.
        QCoreApplication::processEvents();
        counter.paints = 0;
        row.write();
        // Look applies what the row wrote; processEvents then runs any paint it queued, so the
        // count is complete before it is checked.
        View().Look();
        QCoreApplication::processEvents();
        if (row.paints.has_value()) {
            EXPECT_EQ(counter.paints > 0, *row.paints) << counter.paints << " paints";
        }
        if (row.shown) {
            EXPECT_TRUE(row.shown());
        }
    }
}

// The small 800 x 600 table on a 1920 x 1080 screen: the window covers the
// logical screen (1067 x 600 at zoom 1.8, 1921 screen pixels wide once
// rounded) and the table's origin lies 133.5 logical pixels (240 screen
// pixels) to the right. The felt fills the window, the bar runs on to both
// side edges, and everything else keeps the model's own coordinates for
// drawing and input.
TEST_F(FormViewTest, ATableCentredOnAWideScreen) {
    using Span = FormView::Span;
    // 1067 x 600 at zoom 1.8 is 1920.6 x 1080, which the test expects rounded to a 1921-pixel-wide
    // image.
    model->Width = 1067;
    model->Height = 600;
    Element &felt = model->Add("felt", ElementKind::PictureBox);
    felt.Picture = kBlue;
    felt.Move(0, 0, 800, 600);
    Element &bar = Picture("bar", kSplit, 0, 0);
    bar.Move(0, 0, 800, 75);
    bar.Stretch = true;
    Element &card = Picture("card", kRed, 101, 151);
    // The text box sits at (10, 100, 150, 24) in model coordinates and is checked against its
    // scaled place below.
    Element &chat = TextBox();
    View().SetZoom(1.8);
    // The origin is in logical pixels: 133.5 x 1.8 = 240.3, which becomes the 240 screen pixels
    // that TableOrigin reports.
    View().SetTableOrigin(133.5, 0);
    // Fill stretches the felt across the whole window, left and right strips included; Extend
    // keeps the bar's own picture on the table and repeats its edge columns into the strips.
    View().SpanWindow("felt", Span::Fill);
    View().SpanWindow("bar", Span::Extend);
    EXPECT_EQ(View().TableOrigin(), QPoint(240, 0));

    const QImage image = Render();
    EXPECT_EQ(image.size(), QSize(1921, 1080));
    struct Pixel {
        const char *name;
        QPoint at;
        QColor colour;
    };
    // The card at (101, 151) scales to 181.8 and 271.8, drawn at 182 and 272 after the origin
    // shift; +2 lands inside it and -3 lands on the felt.
    const Pixel pixels[] = {
        {"the card at its model place plus the origin", {240 + 182 + 2, 272 + 2}, Qt::red},
        {"nothing of the card left of it", {240 + 182 - 3, 274}, Qt::blue},
        {"the felt in the left strip", {10, 500}, Qt::blue},
        {"the felt in the right strip", {1910, 500}, Qt::blue},
        {"the bar's left column in the left strip", {5, 60}, Qt::green},
        {"the bar's right column in the right strip", {1915, 60}, Qt::yellow},
        {"the bar's own picture at the table's left", {245, 60}, Qt::green},
        {"the bar's own picture at the table's right", {1675, 60}, Qt::yellow},
    };
    for (const Pixel &pixel : pixels) {
        SCOPED_TRACE(pixel.name);
        EXPECT_EQ(image.pixelColor(pixel.at), pixel.colour);
    }
    // (10, 100, 150, 24) times 1.8 gives (18, 180, 270, 43.2); the 240 origin moves the left edge
    // and 43.2 becomes 43.
    EXPECT_EQ(View().TextBoxWidget(chat)->geometry(), QRect(240 + 18, 180, 270, 43));

    struct Click {
        const char *name;
        QPoint at;  // widget pixel
        const Element *element;
        QPoint model;
    };
    // Mapping back rounds down: (429 - 240) / 1.8 = 105 and 279 / 1.8 = 155; (457 - 240) / 1.8 =
    // 120.6 gives 120; (10 - 240) / 1.8 = -127.8 gives -128, so points left of the table come out
    // negative.
    const Click clicks[] = {
        {"the card", {240 + 189, 279}, &card, {105, 155}},
        {"the card's last column", {240 + 217, 279}, &card, {120, 155}},
        {"the felt left of the table", {10, 500}, &felt, {-128, 277}},
        {"the felt right of the table", {1900, 500}, &felt, {922, 277}},
        {"the bar right of the table", {1900, 20}, &bar, {922, 11}},
    };
    for (const Click &click : clicks) {
        SCOPED_TRACE(click.name);
        calls.clear();
        // The first call of each click must be the MouseDown, which carries the element and the
        // model point checked below.
        QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, click.at);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].element, click.element);
        EXPECT_EQ(QPoint(calls[0].x, calls[0].y), click.model);
    }
}

TEST(VirtualKeyTest, MapsQtKeysToVirtualKeyCodes) {
    struct Row {
        int qtKey;
        int code;
    };
    // Return and Enter share one code, and Key_MediaPlay, a key with no code here, maps to 0.
    for (Row row : {Row{Qt::Key_F1, 112}, Row{Qt::Key_F12, 123}, Row{Qt::Key_Escape, 27},
                    Row{Qt::Key_Return, 13}, Row{Qt::Key_Enter, 13}, Row{Qt::Key_Backspace, 8},
                    Row{Qt::Key_Space, 32}, Row{Qt::Key_A, 65}, Row{Qt::Key_Z, 90},
                    Row{Qt::Key_0, 48}, Row{Qt::Key_9, 57}, Row{Qt::Key_Alt, 18},
                    Row{Qt::Key_Left, 37}, Row{Qt::Key_Down, 40}, Row{Qt::Key_MediaPlay, 0}}) {
        EXPECT_EQ(VirtualKeyOf(row.qtKey), row.code) << row.qtKey;
    }
}

}  // namespace
}  // namespace tw::platform::qt
