// Pictures the view draws scaled to their element (stretched ones and the
// window-wide bars): painted from a copy made at the element's size on the
// screen, they must look as drawn in place, and follow every change.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/qt/form_view.h"
#include "qt_test_support.h"

namespace tw::platform::qt {
namespace {

using platform::Element;
using platform::ElementKind;

constexpr double kZoom = 2.7;  // no whole number: every edge falls between pixels

// A picture with a different colour in every pixel, so that a copy from the
// wrong place, size or picture shows.
QPixmap Pattern(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(x, y,
                                QColor((x * 7 + seed) % 256, (y * 11) % 256,
                                       (x * y + seed * 3) % 256, x == 0 ? 128 : 255));
        }
    }
    return QPixmap::fromImage(image);
}

// The largest difference of a colour channel between two images of one size.
int LargestDifference(const QImage &a, const QImage &b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

TEST(ScaledPictureViewTest, ACopiedPictureLooksAsDrawnInPlaceAndFollowsChanges) {
    const QPixmap pictures[] = {{}, Pattern(37, 29, 1), Pattern(37, 29, 90)};
    platform::Form form("MainForm");
    form.Width = 120;
    form.Height = 80;
    form.Visible = true;
    form.BackColor = 0x000000;
    Element &stretched = form.Add("stretched", ElementKind::Image);
    stretched.Stretch = true;
    stretched.Picture = 1;
    stretched.Move(13, 7, 50, 33);
    FormView view(form, [&pictures](int id) { return pictures[id]; });
    view.SetZoom(kZoom);
    view.Sync();

    auto render = [&view] {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&image);
        return image;
    };
    // The element's picture drawn straight onto the window, as a paint
    // without copies would.
    auto inPlace = [&view, &stretched, &pictures] {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.scale(kZoom, kZoom);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(stretched.Left, stretched.Top, stretched.Width, stretched.Height),
                           pictures[stretched.Picture]);
        return image;
    };

    struct Step {
        const char *name;
        void (*change)(Element &);
    };
    const Step steps[] = {
        {"the first paint, which makes the copy", [](Element &) {}},
        {"a paint from the copy", [](Element &) {}},
        {"another picture", [](Element &e) { e.Picture = 2; }},
        {"moved", [](Element &e) { e.Move(40, 30, 50, 33); }},
        {"resized", [](Element &e) { e.Move(40, 30, 71, 20); }},
        {"the first picture again", [](Element &e) { e.Picture = 1; }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.change(stretched);
        view.Sync();
        EXPECT_LE(LargestDifference(render(), inPlace()), 2);
    }
}

}  // namespace
}  // namespace tw::platform::qt
