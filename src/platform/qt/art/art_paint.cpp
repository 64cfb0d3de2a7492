// Drawing helpers shared by every picture of the table.
#include "platform/qt/art/art_paint.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tw::platform::qt::art {

// The size is rounded to whole pixels and kept at least 1, so FittingSize's half-pixel steps can
// reach the same font twice (10.5 and 11 both give 11). The sans-serif hint chooses the fallback
// when the named face is missing.
QFont ArtFont(qreal pixelSize, bool bold) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Tries sizes from most down to 6.5 in half-pixel steps and returns the first where both the
// widest line and the total height of all lines fit the box. If none fits it returns 6 without
// checking it.
qreal FittingSize(const QString &text, const QSizeF &box, qreal most, bool bold) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qreal size = most; size > 6; size -= 0.5) {
        QFontMetricsF metrics(ArtFont(size, bold));
        qreal width = 0;
        for (const QString &line : lines) {
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        if (width <= box.width() && metrics.height() * lines.size() <= box.height()) {
            return size;
        }
    }
    return 6;
}

// The words become one outline path so the ring can be stroked beneath the fill. The pen is twice
// ringWidth wide and centred on the outline; once the fill covers its inner half, ringWidth of
// ring shows outside each glyph. Nothing is clipped to the box.
void DrawWords(QPainter &painter, const QRectF &box, const QString &text, qreal pixelSize,
               const QColor &ink, const QColor &ring, qreal ringWidth, Qt::Alignment alignment) {
    const QFont font = ArtFont(pixelSize);
    const QFontMetricsF metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const qreal lineHeight = metrics.height();
    qreal y = box.top();
    // Vertical alignment treats all lines as one block, lines times line height tall; with neither
    // AlignVCenter nor AlignBottom the block starts at the top of the box.
    if (alignment & Qt::AlignVCenter) {
        y = box.center().y() - lineHeight * lines.size() / 2;
    } else if (alignment & Qt::AlignBottom) {
        y = box.bottom() - lineHeight * lines.size();
    }
    QPainterPath path;
    for (const QString &line : lines) {
        const qreal width = metrics.horizontalAdvance(line);
        qreal x = box.left();
        // Each line is aligned on its own, so lines of different widths are centred or
        // right-aligned separately.
        if (alignment & Qt::AlignHCenter) {
            x = box.center().x() - width / 2;
        } else if (alignment & Qt::AlignRight) {
            x = box.right() - width;
        }
        // addText takes the baseline, so the ascent is added to the line's top.
        path.addText(QPointF(x, y + metrics.ascent()), font, line);
        y += lineHeight;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (ringWidth > 0) {
        painter.strokePath(path,
                           QPen(ring, ringWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.fillPath(path, ink);
    painter.restore();
}

// Blends every channel linearly, alpha included: t of 0 gives a and t of 1 gives b. t is not
// clamped.
QColor Mixed(const QColor &a, const QColor &b, qreal t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

void DrawButton(QPainter &painter, const QRectF &box, const QColor &baseIn, const QString &text,
                Look look, const QColor &inkIn) {
    QColor base = baseIn;
    QColor ink = inkIn;
    // Grey replaces both of the caller's colours. Highlighted only lightens the base, and later
    // gets a thicker gold edge.
    if (look == Look::Grey) {
        base = colour::kGrey;
        ink = QColor(0xE4, 0xE4, 0xE4);
    } else if (look == Look::Highlighted) {
        base = base.lighter(125);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = box.adjusted(1, 1, -1, -1);
    // Corners are at most 9 px; a face 20 px tall gets 20 / 2.6, about 7.7.
    const qreal radius = std::min(face.height() / 2.6, 9.0);

    // The shadow is the face moved down 1 px while the body is 1 px shorter, so 1 px of shadow
    // shows below the body.
    QPainterPath shadow;
    shadow.addRoundedRect(face.translated(0, 1), radius, radius);
    painter.fillPath(shadow, QColor(0, 0, 0, 90));

    QPainterPath body;
    body.addRoundedRect(face.adjusted(0, 0, 0, -1), radius, radius);
    // The sharp step to a darker shade at mid-height, light above and dark below, gives the face
    // its bevel.
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0.0, base.lighter(150));
    fill.setColorAt(0.48, base);
    fill.setColorAt(0.52, base.darker(115));
    fill.setColorAt(1.0, base.darker(150));
    painter.fillPath(body, fill);
    painter.setPen(QPen(look == Look::Highlighted ? colour::kGold : base.darker(190),
                        look == Look::Highlighted ? 1.6 : 1.0));
    painter.drawPath(body);

    QPainterPath gloss;
    const QRectF top = face.adjusted(2, 1.5, -2, -face.height() * 0.55);
    gloss.addRoundedRect(top, radius * 0.7, radius * 0.7);
    QLinearGradient shine(top.topLeft(), top.bottomLeft());
    shine.setColorAt(0, QColor(255, 255, 255, 120));
    shine.setColorAt(1, QColor(255, 255, 255, 10));
    painter.fillPath(gloss, shine);
    painter.restore();

    if (!text.isEmpty()) {
        const QRectF room = face.adjusted(3, 1, -3, -2);
        // Words start at 56% of the face height and shrink until they fit the room inside the
        // edge.
        const qreal size = FittingSize(text, room.size(), face.height() * 0.56);
        DrawWords(painter, room, text, size, ink, base.darker(220), 1.0);
    }
}

// The tail takes a fifth of the box's shorter side, which is cut off the body on the tail's side.
// The returned body is the room left for words.
QRectF DrawBubble(QPainter &painter, const QRectF &box, Tail tail) {
    const qreal reach = std::min(box.width(), box.height()) * 0.2;
    QRectF body = box.adjusted(1.5, 1.5, -1.5, -1.5);
    QPolygonF point;
    switch (tail) {
        case Tail::Down:
            body.setBottom(body.bottom() - reach);
            // Each tail's base points sit 2 px inside the body edge, so the union joins tail and
            // body without a gap. The tip stops 1.5 px short of the box edge.
            point << QPointF(body.center().x() - reach * 0.6, body.bottom() - 2)
                  << QPointF(body.center().x() - reach * 0.2, box.bottom() - 1.5)
                  << QPointF(body.center().x() + reach * 0.5, body.bottom() - 2);
            break;
        case Tail::UpLeft:
            body.setTop(body.top() + reach);
            point << QPointF(body.left() + reach * 0.9, body.top() + 2)
                  << QPointF(box.left() + reach * 0.4, box.top() + 1.5)
                  << QPointF(body.left() + reach * 2.0, body.top() + 2);
            break;
        case Tail::UpRight:
            body.setTop(body.top() + reach);
            point << QPointF(body.right() - reach * 2.0, body.top() + 2)
                  << QPointF(box.right() - reach * 0.4, box.top() + 1.5)
                  << QPointF(body.right() - reach * 0.9, body.top() + 2);
            break;
        case Tail::Left:
            body.setLeft(body.left() + reach);
            point << QPointF(body.left() + 2, body.center().y() - reach * 0.5)
                  << QPointF(box.left() + 1.5, body.center().y() + reach * 0.4)
                  << QPointF(body.left() + 2, body.center().y() + reach * 0.7);
            break;
        case Tail::Right:
            body.setRight(body.right() - reach);
            point << QPointF(body.right() - 2, body.center().y() - reach * 0.5)
                  << QPointF(box.right() - 1.5, body.center().y() + reach * 0.4)
                  << QPointF(body.right() - 2, body.center().y() + reach * 0.7);
            break;
    }
    QPainterPath shape;
    const qreal radius = std::min(body.width(), body.height()) * 0.32;
    shape.addRoundedRect(body, radius, radius);
    QPainterPath tip;
    tip.addPolygon(point);
    tip.closeSubpath();
    // Uniting the two paths makes one outline, so the border goes round body and tail with no line
    // across the joint.
    shape = shape.united(tip);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow is the same shape moved right and down; it is filled first, so only its
    // lower-right rim shows.
    painter.fillPath(shape.translated(1.2, 1.6), QColor(0, 0, 0, 70));
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    fill.setColorAt(1, QColor(0xFF, 0xF3, 0xD6));
    painter.fillPath(shape, fill);
    painter.setPen(QPen(QColor(0x9A, 0x6A, 0x2A), 1.4));
    painter.drawPath(shape);
    painter.restore();
    return body;
}

void DrawPanel(QPainter &painter, const QRectF &box, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    QLinearGradient glass(box.topLeft(), box.bottomLeft());
    // Fill and edge are both partly transparent (alpha 200), so what lies beneath shows faintly
    // through the panel.
    glass.setColorAt(0, QColor(0x12, 0x08, 0x04, 200));
    glass.setColorAt(1, QColor(0x2A, 0x16, 0x0A, 200));
    painter.fillPath(path, glass);
    painter.setPen(QPen(QColor(0xD9, 0xAE, 0x48, 200), 1.0));
    painter.drawPath(path);
    painter.restore();
}

void DrawGoldFrame(QPainter &painter, const QRectF &box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour::kGold, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(colour::kDeepGold, 1));
    painter.drawRect(box.adjusted(4.5, 4.5, -4.5, -4.5));
    painter.restore();
}

// Adding 1 to the scaled seed keeps a seed of 0 from starting the state at 0, which the xorshift
// steps in next would never leave.
void DrawFeltGrain(QPainter &painter, const QRectF &box, const QColor &base, unsigned seed) {
    // A fixed small generator: the same picture every time it is drawn.
    std::uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    painter.save();
    // One dot per 9 square units: a 100 by 90 box gets 1000 dots, and each dot takes three draws,
    // for x, for y and for light or dark.
    const int dots = static_cast<int>(box.width() * box.height() / 9);
    for (int i = 0; i < dots; ++i) {
        // The modulo puts positions on a grid of ten-thousandths of the box.
        const qreal x = box.left() + (next() % 10000) / 10000.0 * box.width();
        const qreal y = box.top() + (next() % 10000) / 10000.0 * box.height();
        const bool light = (next() & 1) != 0;
        QColor dot = light ? base.lighter(112) : base.darker(112);
        dot.setAlpha(70);
        painter.fillRect(QRectF(x, y, 1, 1), dot);
    }
    painter.restore();
}

}  // namespace tw::platform::qt::art
