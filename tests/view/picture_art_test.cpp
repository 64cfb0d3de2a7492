// The table's pictures: every id at its size and resolution, the missing
// ids, faces that differ, and the zoomed view drawing and hit-testing them.
#include "platform/qt/art/picture_art.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/pictures.h"
#include "platform/qt/form_view.h"
#include "table/forms.h"

namespace tw::platform::qt::art {
namespace {

std::vector<int> EveryPictureId() {
    std::vector<int> ids;
    for (int id = 0; id < 400; ++id) {
        if (ResourcePictureSize(id)) {
            ids.push_back(id);
        }
    }
    for (int id = design::kFirst; id <= design::kLast; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// The share of pixels that are not fully transparent.
double Coverage(const QImage &image) {
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return covered / static_cast<double>(image.width() * image.height());
}

TEST(PictureArtTest, EveryPictureHasItsSizeAtEveryResolution) {
    for (double ratio : {1.0, 1.8}) {
        PictureArt art(ratio);
        for (int id : EveryPictureId()) {
            SCOPED_TRACE("id " + std::to_string(id) + " ratio " + std::to_string(ratio));
            const PictureSize size = *PictureSizeOf(id);
            const QImage image = art.Render(id);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(size.Width, size.Height));
            EXPECT_EQ(image.width(), static_cast<int>(std::ceil(size.Width * ratio)));
            // Everything but the frame around a wild card covers much of its box.
            EXPECT_GT(Coverage(image), id == design::kWildFrame ? 0.05 : 0.3);
        }
    }
}

TEST(PictureArtTest, IdsOutsideTheSetHaveNoPicture) {
    PictureArt art;
    for (int id : {0, 1, 2, 32, 64, 129, 200, 239, 355, 362, 367, 372, 377, 380, 385, 999,
                   design::kLast + 1}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(art.Render(id).isNull());
    }
}

TEST(PictureArtTest, NoTwoPicturesOfOneKindLookTheSame) {
    PictureArt art;
    struct Range {
        const char *name;
        std::vector<int> ids;
    };
    auto run = [](int first, int last) {
        std::vector<int> ids;
        for (int id = first; id <= last; ++id) {
            if (ResourcePictureSize(id)) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    const Range ranges[] = {{"large faces", run(3, 63)},     {"small faces", run(301, 354)},
                            {"tool buttons", run(150, 169)}, {"small tool buttons", run(283, 300)},
                            {"play buttons", run(178, 192)}, {"bubbles", run(218, 238)},
                            {"faces", run(240, 259)},        {"ready signs", run(280, 282)}};
    for (const Range &range : ranges) {
        SCOPED_TRACE(range.name);
        std::map<qint64, int> seen;
        for (int id : range.ids) {
            const qint64 key =
                art.Render(id).cacheKey() == 0
                    ? 0
                    : qHash(QByteArray(reinterpret_cast<const char *>(art.Render(id).constBits()),
                                       static_cast<int>(art.Render(id).sizeInBytes())));
            const auto [where, fresh] = seen.emplace(key, id);
            EXPECT_TRUE(fresh) << id << " looks like " << where->second;
        }
    }
}

TEST(PictureArtTest, TheTwoJokersDifferClearly) {
    PictureArt art;
    for (auto [small, big] : {std::pair{16, 17}, std::pair{353, 354}}) {
        SCOPED_TRACE(small);
        const QImage a = art.Render(small);
        const QImage b = art.Render(big);
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(differing, a.width() * a.height() / 3);
    }
}

// The view draws the table in logical pixels zoomed to the screen: pictures
// made for the zoom keep their logical size, and input maps back.
class ZoomedViewTest : public ::testing::Test {
protected:
    ZoomedViewTest() {
        form.Width = 400;
        form.Height = 300;
        form.Visible = true;
        Element &card = form.Add("card", ElementKind::Image);
        card.Picture = 62;           // the ace of spades, 92 x 122
        card.Move(101, 51, 10, 10);  // off the screen pixels at this zoom  // an image that does
                                     // not stretch takes its picture's size
        Element &button = form.Add("button", ElementKind::Image);
        button.Picture = 178;
        button.Stretch = true;
        button.Move(250, 200, 60, 40);
        form.Events.MouseDown = [this](Element &element, MouseButton, int, int x, int y) {
            downs.push_back({element.Name, x, y});
        };
    }

    struct Down {
        std::string name;
        int x, y;
        friend bool operator==(const Down &, const Down &) = default;
    };

    Form form{"MainForm"};
    PictureArt art{kZoom};
    FormView view{form, [this](int id) { return art.Picture(id); }};
    std::vector<Down> downs;
    static constexpr double kZoom = 1.8;
};

TEST_F(ZoomedViewTest, TheWindowAndItsInputAreZoomedUniformly) {
    view.SetZoom(kZoom);
    view.Sync();
    EXPECT_EQ(view.size(), QSize(720, 540));
    struct Row {
        const char *name;
        QPoint screen;
        Down wanted;  // empty name: nothing is hit
    };
    const Row rows[] = {
        {"card's top left", {182, 92}, {"card", 101, 51}},
        // The card is 92 x 122 logical pixels, not its element's 10 x 10.
        {"card's far corner", {int(192 * kZoom) + 1, int(172 * kZoom) + 1}, {"card", 192, 172}},
        {"just past the card", {int(193 * kZoom) + 1, 100}, {"", 0, 0}},
        {"stretched button", {int(309 * kZoom) + 1, int(239 * kZoom) + 1}, {"button", 309, 239}},
        {"just past the button", {int(310 * kZoom) + 1, int(220 * kZoom)}, {"", 0, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        downs.clear();
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, row.screen);
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, row.screen);
        if (std::string(row.wanted.name).empty()) {
            EXPECT_TRUE(downs.empty());
        } else {
            ASSERT_EQ(downs.size(), 1u);
            EXPECT_EQ(downs[0], row.wanted);
        }
    }
}

TEST_F(ZoomedViewTest, PicturesAreCopiedPixelForPixel) {
    view.SetZoom(kZoom);
    view.Sync();
    const QImage shown = view.grab().toImage();
    const QImage card = art.Render(62);
    // The card starts on the screen pixel nearest to its logical place and
    // matches the picture made at the zoom exactly, without resampling.
    const QPoint origin(static_cast<int>(std::lround(101 * kZoom)),
                        static_cast<int>(std::lround(51 * kZoom)));
    int differing = 0;
    for (int y = 10; y < card.height() - 10; y += 3) {
        for (int x = 10; x < card.width() - 10; x += 3) {
            if (qAlpha(card.pixel(x, y)) == 255 &&
                shown.pixel(origin + QPoint(x, y)) != card.pixel(x, y)) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// On a wide screen the two bars run on from the centred table to the
// screen's edges in the colours of their own outer columns, at the zoom a
// 1920 x 1080 screen gets (whose pictures are rounded up to whole pixels).
TEST(WideScreenTest, TheBarsRunOnToTheScreenEdges) {
    constexpr double kZoom = 1.8;
    Form form{"MainForm"};
    form.Width = 1067;
    form.Height = 600;
    form.Visible = true;
    form.BackColor = 0xFF00FF;  // shows wherever nothing is drawn
    Element &top = form.Add("imgDinglan", ElementKind::Image);
    top.Picture = design::kTopBar;
    top.Stretch = true;
    top.Move(0, 0, 800, 75);
    Element &bottom = form.Add("imgDilan", ElementKind::Image);
    bottom.Picture = design::kBottomBar;
    bottom.Stretch = true;
    bottom.Move(0, 509, 800, 91);
    PictureArt art(kZoom);
    FormView view(form, [&art](int id) { return art.Picture(id); });
    view.SetZoom(kZoom);
    view.SetTableOrigin(133.5, 0);
    view.SpanWindow("imgDinglan", FormView::Span::Extend);
    view.SpanWindow("imgDilan", FormView::Span::Extend);
    view.Sync();
    const QImage shown = view.grab().toImage();

    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
               std::abs(a.blue() - b.blue()) <= 12;
    };
    // Rows of both bars clear of their gold trims and grain lines; there the
    // wood is the same at both ends of a bar. The table's edges lie at
    // screen x 240 and 1680.
    for (int y : {18, 48, 938, 992, 1046}) {
        SCOPED_TRACE(y);
        const QColor wood = shown.pixelColor(241, y);
        for (int x : {5, 200, 1679, 1700, 1915}) {
            SCOPED_TRACE(x);
            EXPECT_TRUE(near(shown.pixelColor(x, y), wood));
        }
    }
    // Between the bars nothing is extended.
    EXPECT_EQ(shown.pixelColor(100, 500), QColor(0xFF, 0x00, 0xFF));
}

// The small dialogs over the table as a player sees them: a face of their
// own, and their words readable on it.
TEST(DialogLookTest, TheDialogsShowTheirWordsOnTheirFace) {
    table::Forms forms;
    struct Row {
        Form *dialog;
        const char *label;
        std::vector<const char *> buttons;
    };
    const Row rows[] = {{&forms.frmExit, "Label1", {"pbCloseMe", "pbCancel"}},
                        {&forms.frmExit, "Label2", {}},
                        {&forms.frmOtherExit, "Label1", {"imgOK", "imgCancel"}}};
    PictureArt art;
    for (const Row &row : rows) {
        Form &dialog = *row.dialog;
        SCOPED_TRACE(dialog.Name + " " + row.label);
        Element &label = dialog(row.label);
        label.Caption = "您真的要退出吗？";
        int picture = 170;
        for (const char *button : row.buttons) {
            dialog(button).Picture = picture;
            picture += 2;
        }
        dialog.Visible = true;
        FormView view(dialog, [&art](int id) { return art.Picture(id); });
        view.Sync();
        const QImage shown = view.grab().toImage();

        // The face: nothing of the dialog is left bare black.
        int black = 0;
        for (int y = 0; y < shown.height(); y += 4) {
            for (int x = 0; x < shown.width(); x += 4) {
                black += shown.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
            }
        }
        EXPECT_EQ(black, 0);
        // The words: light strokes on a dark ground inside the label.
        int light = 0;
        int dark = 0;
        for (int y = label.Top; y < label.Top + label.Height; ++y) {
            for (int x = label.Left; x < label.Left + label.Width; ++x) {
                const int lightness = shown.pixelColor(x, y).lightness();
                light += lightness > 170 ? 1 : 0;
                dark += lightness < 70 ? 1 : 0;
            }
        }
        EXPECT_GT(light, 40) << "no readable words";
        EXPECT_GT(dark, label.Width * label.Height / 2) << "the words have no dark ground";
        // The face takes no clicks: the dialog's body (and dragging by it)
        // stays where it was.
        EXPECT_FALSE(dialog("imgFace").Enabled);
    }
}

}  // namespace
}  // namespace tw::platform::qt::art
