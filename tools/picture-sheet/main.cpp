// Writes one PNG contact sheet of every picture of the table, each labelled
// with its id, so that the whole set can be reviewed at a glance.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pictures.h"
#include "platform/qt/art/picture_art.h"

namespace {

// Layout is in device-independent pixels; only the final image is scaled by the ratio.
constexpr int kSheetWidth = 1600;
constexpr int kGap = 10;
constexpr int kLabelHeight = 14;

// Ids 1 to 399 are kept only where ResourcePictureSize gives a size. Then every id from
// design::kFirst to kLast is added without a check, after the resource ids.
std::vector<int> EveryPictureId() {
    std::vector<int> ids;
    for (int id = 1; id < 400; ++id) {
        if (tw::platform::ResourcePictureSize(id)) {
            ids.push_back(id);
        }
    }
    for (int id = tw::platform::design::kFirst; id <= tw::platform::design::kLast; ++id) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

int main(int argc, char *argv[]) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::printf(
            "usage: %s OUTPUT.png [PIXEL-RATIO]\n\nWrites one PNG with every picture of "
            "the table, each labelled with its id.\n",
            argv[0]);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [PIXEL-RATIO]\n", argv[0]);
        return 2;
    }
    // This must be set before QGuiApplication exists, so the sheet can be drawn without a display;
    // a platform already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // atof gives 0 for text that is not a number, so "abc" becomes 0.5, while "2" gives 2.0.
    const double ratio = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 1.0;
    tw::platform::qt::art::PictureArt art(ratio);

    struct Placed {
        int id;
        QImage picture;
        QPoint at;
    };
    std::vector<Placed> placed;
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    // Each slot is at least 40 px wide so the label fits. A row wraps when the next slot would
    // pass the right edge less one gap: at x = 1500, width 100 gives 1500 + 100 + 10 = 1610 >
    // 1600, so a new row starts. The next row's y skips the tallest picture, the label and a gap.
    for (int id : EveryPictureId()) {
        QImage picture = art.Render(id);
        const QSize size = picture.deviceIndependentSize().toSize();
        const int width = std::max(size.width(), 40);
        if (x + width + kGap > kSheetWidth) {
            x = kGap;
            y += rowHeight + kLabelHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({id, std::move(picture), QPoint(x, y)});
        x += width + kGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    // The height ends below the last row's labels plus one gap.
    const int height = y + rowHeight + kLabelHeight + kGap;

    // The physical size is scaled, while the pixel ratio keeps painter coordinates in
    // device-independent pixels.
    QImage sheet(static_cast<int>(kSheetWidth * ratio), static_cast<int>(height * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(QColor(0x2B, 0x2B, 0x30));
    QPainter painter(&sheet);
    QFont label;
    label.setPixelSize(11);
    painter.setFont(label);
    for (const Placed &item : placed) {
        const QSize size = item.picture.deviceIndependentSize().toSize();
        // A checkerboard shows which parts of a picture are transparent.
        for (int cy = 0; cy < size.height(); cy += 8) {
            for (int cx = 0; cx < size.width(); cx += 8) {
                // cx and cy step by 8, so (cx + cy) / 8 alternates parity cell by cell. min()
                // trims the last cells to the picture's edge.
                const bool dark = ((cx + cy) / 8) % 2 == 0;
                painter.fillRect(
                    QRect(item.at + QPoint(cx, cy),
                          QSize(std::min(8, size.width() - cx), std::min(8, size.height() - cy))),
                    dark ? QColor(0x44, 0x44, 0x4A) : QColor(0x52, 0x52, 0x58));
            }
        }
        painter.drawImage(item.at, item.picture);
        painter.setPen(QColor(0xE8, 0xE8, 0xE8));
        // The label starts one pixel below the picture, in a box at least 40 px wide, and reads
        // "id WxH".
        painter.drawText(
            QRect(item.at.x(), item.at.y() + size.height() + 1, std::max(size.width(), 40),
                  kLabelHeight),
            Qt::AlignLeft | Qt::AlignTop,
            QStringLiteral("%1 %2x%3").arg(item.id).arg(size.width()).arg(size.height()));
    }
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    // The count covers every placed id, including design ids without a stored picture.
    std::printf("%zu pictures in %s\n", placed.size(), argv[1]);
    return 0;
}
