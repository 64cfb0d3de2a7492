// Every picture of the table, drawn in memory at the resolution of the
// screen: card faces from the built-in SVG deck, everything else painted.
#include "platform/qt/art/picture_art.h"

#include <QFile>
#include <QSvgRenderer>
#include <cmath>

#include "platform/pictures.h"
#include "platform/qt/art/art_parts.h"

namespace tw::platform::qt::art {
namespace {

// The deck is compiled into the program from the distribution's card decks.
constexpr const char *kDeckResource = ":/tarnwick/cards/nicu-white.svgz";

// Both ends of the range are inclusive.
bool In(int id, int first, int last) {
    return id >= first && id <= last;
}

}  // namespace

// A ratio of zero or below would give images with no pixels, so it falls back to 1.0.
PictureArt::PictureArt(double pixelRatio) : pixelRatio_(pixelRatio > 0 ? pixelRatio : 1.0) {}

PictureArt::~PictureArt() = default;

// The deck is loaded on first use and kept for reuse. Only the card-face branches call this, so
// other pictures never load the SVG.
QSvgRenderer &PictureArt::Deck() {
    if (!deck_) {
        deck_ = std::make_unique<QSvgRenderer>(QString::fromLatin1(kDeckResource));
    }
    return *deck_;
}

// An id with no known size returns a null image. The pixel size is the logical size times the
// ratio, rounded up, so width 71 at ratio 1.5 becomes 107. The device pixel ratio lets painters
// keep working in logical units.
QImage PictureArt::Render(int id) {
    const std::optional<PictureSize> size = PictureSizeOf(id);
    if (!size) {
        return {};
    }
    QImage image(static_cast<int>(std::ceil(size->Width * pixelRatio_)),
                 static_cast<int>(std::ceil(size->Height * pixelRatio_)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio_);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const QSizeF area(size->Width, size->Height);

    // The branches are tested in order and the first match wins; ids in no range go to
    // PaintDesignPicture.
    if (id == kCardBackId) {
        PaintCardBack(painter, QRectF(QPointF(0, 0), area), 0);
    } else if (In(id, 3, 63)) {
        // For id 20 the suit is 17 / 16 = 1 and the face value is 20 - 16 = 4.
        const int suit = (id - 3) / 16;  // the diamonds run on to both jokers
        PaintCardFace(painter, area, Deck(), id - 16 * suit, suit);
    } else if (In(id, 301, 352)) {
        const int place = (id - 301) % 13 + 1;  // A, 2, 3 .. K
        // Ace and two become 14 and 15, so id 314 gives suit 1 and value 14.
        PaintCardFace(painter, area, Deck(), place <= 2 ? place + 13 : place, (id - 301) / 13);
    } else if (In(id, 353, 354)) {
        PaintCardFace(painter, area, Deck(), id - 353 + 16, 0);
    } else if (In(id, kFirstLightFan, kFirstLightFan + 19)) {
        PaintBackFan(painter, area, id - kFirstLightFan + 1, 0);
    } else if (In(id, kFirstDarkFan, kFirstDarkFan + 19)) {
        PaintBackFan(painter, area, id - kFirstDarkFan + 1, 1);
    } else if (In(id, 150, 169)) {
        PaintToolButton(painter, area, id - 150);
    } else if (In(id, 283, 300)) {
        // Ids 283..300 map to tool indices 2..19, the same indices that ids 152..169 reach.
        PaintToolButton(painter, area, id - 281);
    } else if (In(id, 170, 177)) {
        PaintDialogButton(painter, area, id - 170);
    } else if (In(id, 178, 192)) {
        PaintPlayButton(painter, area, id - 178);
    } else if (In(id, 212, 217)) {
        PaintBidButton(painter, area, id - 212);
    } else if (In(id, 218, 238)) {
        PaintBubble(painter, area, id - 218);
    } else if (In(id, 240, 259)) {
        PaintAvatar(painter, area, id - 240);
    } else if (In(id, 280, 282)) {
        PaintReadySign(painter, area, id - 280);
    } else if (In(id, 360, 385)) {
        PaintExtra(painter, area, id - 360);
    } else {
        PaintDesignPicture(painter, area, id);
    }
    // Painting is ended explicitly, because the painter's destructor would only run after the
    // returned image has been made.
    painter.end();
    return image;
}

}  // namespace tw::platform::qt::art
