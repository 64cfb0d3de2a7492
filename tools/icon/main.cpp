// Paints the program's icon, a fan of three card backs from the table's own
// art, into the hicolor icon theme's folders: <FOLDER>/<N>x<N>/apps/tarnwick.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdio>
#include <string_view>

#include "platform/qt/art/art_parts.h"

namespace {

constexpr std::array kSizes = {16, 32, 48, 64, 128, 256};

// Drawn on a 256-unit square and scaled to each size.
QImage PaintIcon(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(pixels / 256.0, pixels / 256.0);
    // The cards pivot on a point low in the square, as a hand holds them.
    const QPointF pivot(128, 215);
    const QRectF card(-52, -170, 104, 146);  // relative to the pivot
    struct Placed {
        double Degrees;
        int Style;
    };
    for (const Placed placed : {Placed{-24, 0}, Placed{24, 0}, Placed{0, 1}}) {
        painter.save();
        painter.translate(pivot);
        painter.rotate(placed.Degrees);
        tw::platform::qt::art::PaintCardBack(painter, card, placed.Style);
        painter.restore();
    }
    painter.end();
    return image;
}

}  // namespace

int main(int argc, char *argv[]) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h" || argc != 2) {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "usage: %s FOLDER\n\nPaints the program's icon into "
                     "FOLDER/<N>x<N>/apps/tarnwick.png for the hicolor icon theme.\n",
                     argv[0]);
        return argc == 2 ? 0 : 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int size : kSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = folder + QStringLiteral("/tarnwick.png");
        if (!QDir().mkpath(folder) || !PaintIcon(size).save(file, "PNG")) {
            std::fprintf(stderr, "tarnwick-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
