// The pictures stored with the table window: felt tables, the two bars,
// banner, panels, frames, the landlord figure, mascot and clock.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/pictures.h"
#include "platform/qt/art/art_paint.h"
#include "platform/qt/art/art_parts.h"
#include "platform/qt/art/art_texts.h"

namespace tw::platform::qt::art {
namespace {

namespace design = platform::design;

// Converts a UTF-8 text of the words table to a QString.
QString Word(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// A radial light centred a little above the middle fades to a darker rim. The grain is seeded with
// the width, so the same width always gives the same speckle while tables of other widths differ.
void PaintFeltTable(QPainter &painter, const QSizeF &size, const QColor &felt) {
    const qreal w = size.width();
    const qreal h = size.height();
    QRadialGradient light(QPointF(w / 2, h * 0.45), w * 0.75);
    light.setColorAt(0, felt.lighter(128));
    light.setColorAt(0.6, felt);
    light.setColorAt(1, felt.darker(160));
    painter.fillRect(QRectF(0, 0, w, h), light);
    DrawFeltGrain(painter, QRectF(0, 0, w, h), felt, static_cast<unsigned>(w));

    // The playing field: a stitched oval between the two bars.
    const QRectF field(w * 0.05, h * 0.16, w * 0.9, h * 0.64);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The field spans 90% of the width and 16% to 80% of the height. Pen widths scale with the
    // width, so ring and stitch keep their look at any size; the dashed stitch runs 1.2% of the
    // width inside the ring.
    painter.setPen(QPen(QColor(255, 255, 255, 26), w * 0.012));
    painter.setBrush(QColor(255, 255, 255, 10));
    painter.drawEllipse(field);
    QPen stitch(QColor(0xF2, 0xD0, 0x70, 90), w * 0.0022, Qt::DashLine);
    painter.setPen(stitch);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(field.adjusted(w * 0.012, w * 0.012, -w * 0.012, -w * 0.012));
    // The mark is nearly transparent and its ring is transparent with width 0, so only a faint
    // fill shows.
    const QString mark = QStringLiteral("TARNWICK");
    DrawWords(painter, QRectF(0, h * 0.43, w, h * 0.1), mark, h * 0.06, QColor(255, 255, 255, 22),
              QColor(0, 0, 0, 0), 0);
    painter.restore();
}

// Only the wood uses size; the panels stand at fixed pixel positions whatever the size.
void PaintTopBar(QPainter &painter, const QSizeF &size) {
    PaintWood(painter, QRectF(QPointF(0, 0), size), true);
    DrawPanel(painter, QRectF(3, 11, 78, 70), 8);  // face of the left player
    DrawPanel(painter, QRectF(160, 10, 180, 72));  // name, coins, level
    DrawPanel(painter, QRectF(689, 11, 78, 70), 8);
    DrawPanel(painter, QRectF(843, 10, 176, 72));
    DrawPanel(painter, QRectF(355, 4, 310, 84), 8);  // under the banner
}

void PaintBottomBar(QPainter &painter, const QSizeF &size) {
    // The bottom bar has its gold trim on the top edge, the top bar on the bottom edge.
    PaintWood(painter, QRectF(QPointF(0, 0), size), false);
    DrawPanel(painter, QRectF(6, 13, 93, 98), 8);  // the local player's face
    DrawPanel(painter, QRectF(170, 44, 136, 70));
    DrawPanel(painter, QRectF(308, 42, 290, 74));    // notices and chat line
    DrawPanel(painter, QRectF(930, 25, 92, 90), 8);  // under the mascot
}

void PaintBanner(QPainter &painter, const QSizeF &size) {
    const QRectF box(QPointF(0, 0), size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
    QLinearGradient red(box.topLeft(), box.bottomLeft());
    red.setColorAt(0, QColor(0xC8, 0x24, 0x20));
    red.setColorAt(1, QColor(0x7A, 0x0E, 0x0E));
    painter.fillPath(shape, red);
    painter.setClipPath(shape);
    painter.setPen(QPen(QColor(255, 220, 120, 40), 10));
    // The stripes start one height to the left so the 45-degree lines also cover the left corner.
    // They are 26 px apart and clipped to the shape.
    for (qreal x = -size.height(); x < size.width(); x += 26) {
        painter.drawLine(QPointF(x, size.height()), QPointF(x + size.height(), 0));
    }
    // Clipping is turned off before the edge is drawn, so the gold pen, centred on the outline,
    // shows whole instead of only its inner half.
    painter.setClipping(false);
    painter.setPen(QPen(colour::kGold, 2));
    painter.drawPath(shape);
    painter.restore();
    // Title and line are sized from the banner height, at 36% and 20%, with no check that they
    // fit.
    DrawWords(painter, QRectF(8, 6, size.width() - 16, size.height() * 0.55),
              Word(words::kBannerTitle), size.height() * 0.36, colour::kGold,
              QColor(0x50, 0x08, 0x08), 2.0);
    DrawWords(painter, QRectF(8, size.height() * 0.58, size.width() - 16, size.height() * 0.36),
              Word(words::kBannerLine), size.height() * 0.2, Qt::white, QColor(0x50, 0x08, 0x08),
              1.2);
}

// A gold caption on dark wood, as large as fits the room up to `largest`.
void DrawCaption(QPainter &painter, const QRectF &room, const QString &caption, qreal largest,
                 qreal outline) {
    DrawWords(painter, room, caption, FittingSize(caption, room.size(), largest), colour::kGold,
              QColor(0x30, 0x18, 0x08), outline);
}

// The caption is fitted into the left captionWidth pixels, up to half the panel height. The
// dispatcher passes 74, 36 or 42, and the rest of the panel stays plain glass.
void PaintCaptionPanel(QPainter &painter, const QSizeF &size, const QString &caption,
                       qreal captionWidth) {
    DrawPanel(painter, QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 7);
    DrawCaption(painter, QRectF(3, 2, captionWidth - 4, size.height() - 4), caption,
                size.height() * 0.5, 1.0);
}

void PaintWildFrame(QPainter &painter, const QSizeF &size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(2, 2), size - QSizeF(4, 4));
    // Glow rings go from wide and faint to narrow and strong: glow 4 is a 6 px pen at alpha 40,
    // glow 1 a 1.5 px pen at alpha 160. The solid gold line is then drawn on top.
    for (int glow = 4; glow >= 1; --glow) {
        painter.setPen(QPen(QColor(0xFF, 0xD0, 0x40, 40 * (5 - glow)), glow * 1.5));
        painter.drawRoundedRect(box, 7, 7);
    }
    painter.setPen(QPen(colour::kGold, 2));
    painter.drawRoundedRect(box, 7, 7);
    painter.restore();
}

void PaintLandlordFigure(QPainter &painter, const QSizeF &size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    // A crown above a round red seal that names the landlord.
    QPolygonF crown;
    // The crown fills the top 36% of the height with three tips, and the gradient below runs over
    // just that height.
    crown << QPointF(w * 0.14, h * 0.36) << QPointF(w * 0.1, h * 0.08)
          << QPointF(w * 0.32, h * 0.22) << QPointF(w * 0.5, h * 0.02)
          << QPointF(w * 0.68, h * 0.22) << QPointF(w * 0.9, h * 0.08)
          << QPointF(w * 0.86, h * 0.36);
    QLinearGradient gold(0, 0, 0, h * 0.36);
    gold.setColorAt(0, QColor(0xFF, 0xF0, 0xA0));
    gold.setColorAt(1, colour::kDeepGold);
    painter.setPen(QPen(colour::kDeepGold.darker(150), 1));
    painter.setBrush(gold);
    painter.drawPolygon(crown);
    painter.setBrush(colour::kRed);
    // The jewel's radius is a fixed 2.5 px, not scaled with the picture.
    painter.drawEllipse(QPointF(w * 0.5, h * 0.21), 2.5, 2.5);
    const QPointF centre(w * 0.5, h * 0.66);
    // The seal is centred at 66% of the height with a radius of 31% of it, so it reaches down to
    // 97%. The gradient's centre is pushed up and left to give a lit look.
    const qreal r = h * 0.31;
    QRadialGradient seal(centre - QPointF(r * 0.3, r * 0.3), r * 1.4);
    seal.setColorAt(0, QColor(0xF0, 0x50, 0x40));
    seal.setColorAt(1, QColor(0x90, 0x10, 0x10));
    painter.setBrush(seal);
    painter.setPen(QPen(colour::kGold, 1.5));
    painter.drawEllipse(centre, r, r);
    painter.restore();
    // The word is drawn after the restore, centred in the seal's square and sized 0.8 of its
    // radius.
    DrawWords(painter, QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Word(words::kLandlord),
              r * 0.8, colour::kGold, QColor(0x50, 0x08, 0x08), 1.0);
}

void PaintMascot(QPainter &painter, const QSizeF &size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const QPointF centre(w * 0.5, h * 0.44);
    // The face is an ellipse whose radius is 34% of the width, flattened to 0.95 vertically. The
    // cap, eyes and smile are all placed relative to its centre and radius.
    const qreal r = w * 0.34;
    QRadialGradient body(centre - QPointF(r * 0.35, r * 0.4), r * 1.5);
    body.setColorAt(0, QColor(0xFF, 0xF4, 0x9A));
    body.setColorAt(1, QColor(0xF0, 0xA8, 0x18));
    painter.setPen(QPen(QColor(0xA8, 0x60, 0x08), 1.4));
    painter.setBrush(body);
    painter.drawEllipse(centre, r, r * 0.95);
    // A jester's cap: the wild card takes any face.
    QPolygonF cap;
    cap << centre + QPointF(-r * 0.8, -r * 0.55) << centre + QPointF(-r * 1.05, -r * 1.25)
        << centre + QPointF(0, -r * 0.85) << centre + QPointF(r * 1.05, -r * 1.25)
        << centre + QPointF(r * 0.8, -r * 0.55);
    painter.setBrush(QColor(0x8A, 0x2B, 0xC8));
    painter.drawPolygon(cap);
    painter.setBrush(colour::kGold);
    // Bells sit on the two cap tips, each with a fixed 3 px radius.
    painter.drawEllipse(centre + QPointF(-r * 1.05, -r * 1.25), 3, 3);
    painter.drawEllipse(centre + QPointF(r * 1.05, -r * 1.25), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2A, 0x1A, 0x10));
    painter.drawEllipse(centre + QPointF(-r * 0.33, -r * 0.1), r * 0.12, r * 0.16);
    painter.drawEllipse(centre + QPointF(r * 0.33, -r * 0.1), r * 0.12, r * 0.16);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre + QPointF(-r * 0.3, -r * 0.16), r * 0.04, r * 0.05);
    painter.drawEllipse(centre + QPointF(r * 0.36, -r * 0.16), r * 0.04, r * 0.05);
    painter.setPen(QPen(QColor(0xA0, 0x30, 0x20), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock. A start
    // of 200 and a span of 140 cover the lower part of the ellipse, which makes the smile.
    painter.drawArc(QRectF(centre.x() - r * 0.3, centre.y(), r * 0.6, r * 0.45), 200 * 16,
                    140 * 16);
    // The ribbon with the word for the wild card.
    const QRectF ribbon(w * 0.08, h * 0.72, w * 0.84, h * 0.24);
    QPainterPath band;
    band.addRoundedRect(ribbon, 5, 5);
    painter.fillPath(band, colour::kRed);
    painter.setPen(QPen(colour::kGold, 1.2));
    painter.drawPath(band);
    painter.restore();
    // The word fills 78% of the ribbon height; the ribbon spans 72% to 96% of the picture.
    DrawWords(painter, ribbon, Word(words::kWildCard), ribbon.height() * 0.78, Qt::white,
              QColor(0x60, 0x08, 0x08), 1.0);
}

void PaintClockPanel(QPainter &painter, const QSizeF &size) {
    DrawPanel(painter, QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 8);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything here is at fixed pixels. The face spans x 4 to 26, the word sits in the 18 px gap
    // from 27, and the seconds window runs from 46 to 77.
    const QPointF face(15, size.height() / 2);
    const qreal r = 11;
    painter.setPen(QPen(colour::kGold, 1.6));
    painter.setBrush(QColor(0xFF, 0xFB, 0xEA));
    painter.drawEllipse(face, r, r);
    painter.setPen(QPen(QColor(0x30, 0x20, 0x10), 1.6, Qt::SolidLine, Qt::RoundCap));
    // One hand points up to 70% of the radius, the other to the right and slightly down.
    painter.drawLine(face, face + QPointF(0, -r * 0.7));
    painter.drawLine(face, face + QPointF(r * 0.5, r * 0.2));
    // The window the seconds are written in.
    QPainterPath window;
    window.addRoundedRect(QRectF(46, 4, 31, size.height() - 8), 5, 5);
    painter.fillPath(window, QColor(0x05, 0x10, 0x05));
    painter.setPen(QPen(QColor(0x60, 0x90, 0x60), 1));
    painter.drawPath(window);
    painter.restore();
    DrawWords(painter, QRectF(27, 3, 18, size.height() - 6), Word(words::kTime), 10.5,
              colour::kGold, QColor(0x30, 0x18, 0x08), 0.8);
}

void PaintWildPanel(QPainter &painter, const QSizeF &size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The body is inset 1 px so its 2 px gold edge stays inside the picture.
    const QRectF box(QPointF(1, 1), size - QSizeF(2, 2));
    QPainterPath shape;
    shape.addRoundedRect(box, 10, 10);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(0x5A, 0x1C, 0x8A, 230));
    fill.setColorAt(1, QColor(0x2A, 0x0C, 0x48, 230));
    painter.fillPath(shape, fill);
    painter.setPen(QPen(colour::kGold, 2));
    painter.drawPath(shape);
    // The place where the wild cards of the game are laid.
    QPainterPath bed;
    // The bed starts 58 px down, below the title and the fanned cards, and ends 3 px above the
    // bottom.
    bed.addRoundedRect(QRectF(3, 58, size.width() - 6, size.height() - 61), 7, 7);
    painter.fillPath(bed, QColor(0x12, 0x50, 0x28));
    painter.setPen(QPen(QColor(0xF2, 0xD0, 0x70, 120), 1, Qt::DashLine));
    painter.drawPath(bed);
    painter.restore();
    DrawWords(painter, QRectF(4, 4, size.width() - 8, 24), Word(words::kWildCardOfGame), 17,
              colour::kGold, QColor(0x20, 0x05, 0x30), 1.4);
    // Four small card shapes hint that any rank may be taken.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        QTransform turn;
        // Each card turns about a point at the panel's horizontal centre, 54 px down, from -24 to
        // +24 degrees in 16-degree steps.
        turn.translate(size.width() / 2, 54);
        turn.rotate(-24 + i * 16);
        painter.setTransform(turn, true);
        painter.setPen(QPen(QColor(0x80, 0x60, 0x20), 0.8));
        painter.setBrush(i % 2 == 0 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xFF, 0xF0, 0xC0));
        // A card is 16 by 22 units with its bottom 2 units above the pivot, so the four cards
        // spread upward like a fan.
        painter.drawRoundedRect(QRectF(-8, -24, 16, 22), 2, 2);
        // Combining with the inverse returns the painter to the transform the pass began with, so
        // the turns do not add up.
        painter.setTransform(turn.inverted(), true);
    }
    painter.restore();
}

// The face of the small dialogs: the wood of the bars in a gold frame, with a
// pane of the bars' dark glass behind the dialog's words; the buttons stand
// on the wood below it.
void PaintDialogFace(QPainter &painter, const QSizeF &size) {
    const QRectF box(QPointF(0, 0), size);
    PaintWood(painter, box, false);
    DrawGoldFrame(painter, box);
    // The glass pane is inset 12 px and takes 52% of the height, which leaves wood below it for
    // the buttons.
    DrawPanel(painter, QRectF(12, 12, size.width() - 24, size.height() * 0.52), 8);
}

// The sound settings dialog: the dialog face, its title on the wood above
// a pane of dark glass that holds the six rows.
void PaintSettingsFace(QPainter &painter, const QSizeF &size) {
    const QRectF box(QPointF(0, 0), size);
    PaintWood(painter, box, false);
    DrawGoldFrame(painter, box);
    DrawWords(painter, QRectF(10, 8, size.width() - 20, 26), Word(words::kSoundSettings), 17,
              colour::kGold, QColor(0x30, 0x18, 0x08), 1.6);
    // The rows stand at 40 .. 290; the OK and Cancel buttons below on the wood.
    DrawPanel(painter, QRectF(9, 34, size.width() - 18, 259), 8);
}

// row indexes the settings caption table; the dispatcher only passes 0 to 5.
void PaintSettingsCaption(QPainter &painter, const QSizeF &size, int row) {
    DrawCaption(painter, QRectF(4, 4, size.width() - 8, size.height() - 8),
                Word(words::kSettingsRows[row]), 17, 1.2);
}

}  // namespace

// Draws a vertical gradient from light wood to dark, then faint grain curves, then a 3 px gold
// trim.
void PaintWood(QPainter &painter, const QRectF &box, bool trimBelow) {
    QLinearGradient wood(box.topLeft(), box.bottomLeft());
    wood.setColorAt(0, colour::kWood.lighter(120));
    wood.setColorAt(0.5, colour::kWood);
    wood.setColorAt(1, colour::kWoodDark);
    painter.fillRect(box, wood);
    // Grain lines.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 9; ++i) {
        // Nine grain lines run from 8% to 96% of the height, 11% apart.
        const qreal y = box.top() + box.height() * (0.08 + i * 0.11);
        QPainterPath grain;
        grain.moveTo(box.left(), y);
        // Each 64 px quadratic segment bulges 2.5 px up or down. The bulge flips per segment and
        // per line, so neighbouring lines wave in opposite phase. The last segment may reach past
        // the right edge.
        for (qreal x = box.left(); x <= box.right(); x += 64) {
            grain.quadTo(x + 32, y + ((i + static_cast<int>(x / 64)) % 2 == 0 ? 2.5 : -2.5), x + 64,
                         y);
        }
        painter.setPen(QPen(QColor(0, 0, 0, 28), 1.0));
        painter.drawPath(grain);
    }
    // The trim ends at the bottom edge or starts at the top one; either way it shades from gold to
    // deep gold going down.
    const qreal trimY = trimBelow ? box.bottom() - 3 : box.top();
    QLinearGradient gold(0, trimY, 0, trimY + 3);
    gold.setColorAt(0, colour::kGold);
    gold.setColorAt(1, colour::kDeepGold);
    painter.fillRect(QRectF(box.left(), trimY, box.width(), 3), gold);
    painter.restore();
}

void PaintDesignPicture(QPainter &painter, const QSizeF &size, int id) {
    // Ids with no case draw nothing. The green and small tables share a colour and differ only in
    // size, and so in grain. The three empty bubbles differ only in the tail's direction, and the
    // six caption ids map to rows 0 to 5.
    switch (id) {
        case design::kGreenTable:
        case design::kSmallTable:
            PaintFeltTable(painter, size, QColor(0x1F, 0x6B, 0x3A));
            break;
        case design::kBlueTable:
            PaintFeltTable(painter, size, QColor(0x1E, 0x4E, 0x8C));
            break;
        case design::kTopBar:
            PaintTopBar(painter, size);
            break;
        case design::kBottomBar:
            PaintBottomBar(painter, size);
            break;
        case design::kBanner:
            PaintBanner(painter, size);
            break;
        case design::kPlacePanel:
            PaintCaptionPanel(painter, size, Word(words::kCurrentPlace), 74);
            break;
        case design::kWildFrame:
            PaintWildFrame(painter, size);
            break;
        case design::kBaseScorePanel:
            PaintCaptionPanel(painter, size, Word(words::kBaseScore), 36);
            break;
        case design::kMultiplierPanel:
            PaintCaptionPanel(painter, size, Word(words::kMultiplier), 42);
            break;
        case design::kLandlordFigure:
            PaintLandlordFigure(painter, size);
            break;
        case design::kOkSign:
            PaintReadySign(painter, size, 0);
            break;
        case design::kEmptyBubble:
            DrawBubble(painter, QRectF(QPointF(0, 0), size), Tail::Down);
            break;
        case design::kEmptyBubble + 1:
            DrawBubble(painter, QRectF(QPointF(0, 0), size), Tail::UpLeft);
            break;
        case design::kEmptyBubble + 2:
            DrawBubble(painter, QRectF(QPointF(0, 0), size), Tail::UpRight);
            break;
        case design::kMascot:
            PaintMascot(painter, size);
            break;
        case design::kClockPanel:
            PaintClockPanel(painter, size);
            break;
        case design::kWildPanel:
            PaintWildPanel(painter, size);
            break;
        case design::kDialogFace:
            PaintDialogFace(painter, size);
            break;
        case design::kSettingsFace:
            PaintSettingsFace(painter, size);
            break;
        case design::kSettingsCaption:
        case design::kSettingsCaption + 1:
        case design::kSettingsCaption + 2:
        case design::kSettingsCaption + 3:
        case design::kSettingsCaption + 4:
        case design::kSettingsCaption + 5:
            PaintSettingsCaption(painter, size, id - design::kSettingsCaption);
            break;
        default:
            break;
    }
}

}  // namespace tw::platform::qt::art
