// Card faces from the SVG deck, card backs and the fanned backs of an
// opponent's hand.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/qt/art/art_paint.h"
#include "platform/qt/art/art_parts.h"
#include "platform/qt/art/art_texts.h"

namespace tw::platform::qt::art {
namespace {

// Ranks 16 and 17 are the jokers; every other rank is named by the switch in DeckElement.
constexpr int kSmallJoker = 16;
constexpr int kBigJoker = 17;
// The size of one back in FanBounds units; PaintBackFan rescales the finished fan, so only the
// card's shape and its relation to pivotDrop count.
const QSizeF kBackCard{78, 103};

// Builds the SVG element id: rank 11 with suit 2 gives "jack_heart", and rank 14 with suit 3 gives
// "1_spade". Ranks 14 and 15 become "1" and "2", and any rank without a name is written as its
// number.
QString DeckElement(int rank, int suit) {
    if (rank == kSmallJoker) {
        return QStringLiteral("black_joker");
    }
    if (rank == kBigJoker) {
        return QStringLiteral("red_joker");
    }
    static constexpr const char *kSuits[4] = {"diamond", "club", "heart", "spade"};
    QString value;
    switch (rank) {
        case 11:
            value = QStringLiteral("jack");
            break;
        case 12:
            value = QStringLiteral("queen");
            break;
        case 13:
            value = QStringLiteral("king");
            break;
        case 14:
            value = QStringLiteral("1");
            break;
        case 15:
            value = QStringLiteral("2");
            break;
        default:
            value = QString::number(rank);
    }
    // The mask keeps any suit inside the four names, so suit 5 gives "club" like suit 1.
    return value + QLatin1Char('_') + QLatin1String(kSuits[suit & 3]);
}

}  // namespace

void PaintCardFace(QPainter &painter, const QSizeF &size, QSvgRenderer &deck, int rank, int suit) {
    const QRectF box(QPointF(0, 0), size);
    deck.render(&painter, DeckElement(rank, suit), box);
    if (rank != kSmallJoker && rank != kBigJoker) {
        return;
    }
    // Both jokers of the deck look alike at a glance; a tinted face and a
    // named corner tell the small one from the big one even in a tight fan.
    painter.save();
    // SourceAtop lays the wash only where the rendered face already has pixels, so the transparent
    // corners around the card stay clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    const QColor wash =
        rank == kBigJoker ? QColor(0xFF, 0xC4, 0x30, 70) : QColor(0x60, 0x78, 0xA0, 45);
    painter.fillRect(box, wash);
    painter.restore();
    const QString name =
        QString::fromUtf8(rank == kBigJoker ? words::kBigJoker : words::kSmallJoker);
    const QColor ink = rank == kBigJoker ? colour::kInkRed : QColor(0x20, 0x20, 0x20);
    // Words are 13% of the card height, right-aligned in a box that starts at 52% of the width.
    // For a 100 px card that is 13 px words in a box 16.9 px tall, starting 4 px down, with a
    // white ring so they read over the face.
    const qreal word = size.height() * 0.13;
    const QRectF corner(size.width() * 0.52, size.height() * 0.04, size.width() * 0.45, word * 1.3);
    DrawWords(painter, corner, name, word, ink, Qt::white, 1.2, Qt::AlignRight | Qt::AlignTop);
}

void PaintCardBack(QPainter &painter, const QRectF &box, int style) {
    const bool dark = style == 1;
    const QColor field = dark ? QColor(0x1B, 0x35, 0x86) : QColor(0x8E, 0xC2, 0xEE);
    const QColor lattice = dark ? QColor(0xE2, 0xB8, 0x4A, 150) : QColor(0xFF, 0xFF, 0xFF, 170);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = box.width() * 0.08;
    QPainterPath card;
    // The half-pixel inset keeps the 0.8 px outline inside the box instead of cut at its edge.
    card.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(card, Qt::white);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 0.8));
    painter.drawPath(card);

    const QRectF inner = box.adjusted(box.width() * 0.08, box.width() * 0.08, -box.width() * 0.08,
                                      -box.width() * 0.08);
    QPainterPath panel;
    panel.addRoundedRect(inner, radius * 0.6, radius * 0.6);
    QLinearGradient fill(inner.topLeft(), inner.bottomRight());
    fill.setColorAt(0, field.lighter(118));
    fill.setColorAt(1, field.darker(112));
    painter.fillPath(panel, fill);
    // The clip lasts until the final restore and stops the lattice lines at the panel edge, so
    // they never reach the white border.
    painter.setClipPath(panel);
    painter.setPen(QPen(lattice, 0.9));
    const qreal step = box.width() / 7.0;
    // Starting one panel height to the left lets the slanted lines still cover the left part of
    // the panel. Each pass draws both slants from one top point, a seventh of the card width
    // apart, which makes a diamond lattice.
    for (qreal d = -inner.height(); d < inner.width() + inner.height(); d += step) {
        painter.drawLine(QPointF(inner.left() + d, inner.top()),
                         QPointF(inner.left() + d - inner.height(), inner.bottom()));
        painter.drawLine(QPointF(inner.left() + d, inner.top()),
                         QPointF(inner.left() + d + inner.height(), inner.bottom()));
    }
    // A medallion in the middle.
    const QPointF centre = inner.center();
    const qreal r = inner.width() * 0.26;
    QRadialGradient medal(centre, r);
    medal.setColorAt(0, dark ? QColor(0xFF, 0xE0, 0x80) : QColor(0xFF, 0xFF, 0xFF));
    medal.setColorAt(1, dark ? colour::kDeepGold : QColor(0x4A, 0x8C, 0xD0));
    painter.setPen(QPen(dark ? colour::kGold : Qt::white, 1.2));
    painter.setBrush(medal);
    painter.drawEllipse(centre, r, r * 1.25);
    QPolygonF star;
    // Ten points alternate between 70% and 30% of r, starting straight up and turning pi/5 each
    // time. The result is a five-pointed star stretched 1.1 times vertically.
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const qreal reach = (i % 2 == 0 ? r * 0.7 : r * 0.3);
        star << centre + QPointF(std::cos(angle) * reach, std::sin(angle) * reach * 1.1);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor(0x1B, 0x35, 0x86) : Qt::white);
    painter.drawPolygon(star);
    painter.restore();
}

namespace {

// The turns of `cards` backs spread by `step` radians about a point below
// the hand, and the box they cover together.
QRectF FanBounds(int cards, qreal step, qreal pivotDrop, std::vector<QTransform> *turns) {
    QRectF bounds;
    for (int k = 0; k < cards; ++k) {
        QTransform turn;
        // Read the calls from last to first: the card's bottom centre is moved pivotDrop above the
        // origin, turned there, then moved back down. So every card turns about one point
        // pivotDrop below the upright card's bottom centre.
        turn.translate(0, pivotDrop);
        // Angles are centred on the middle card: 3 cards with step 0.1 turn by -0.1, 0 and 0.1
        // radians, and with an even count no card stands upright.
        turn.rotateRadians((k - (cards - 1) / 2.0) * step);
        turn.translate(-kBackCard.width() / 2, -pivotDrop - kBackCard.height());
        const QRectF covered = turn.mapRect(QRectF(QPointF(0, 0), kBackCard));
        // The bounds end as the smallest upright box that holds every turned card.
        bounds = bounds.isNull() ? covered : bounds.united(covered);
        if (turns != nullptr) {
            turns->push_back(turn);
        }
    }
    return bounds;
}

}  // namespace

void PaintBackFan(QPainter &painter, const QSizeF &size, int cards, int style) {
    // The spread is chosen so that the fan has the picture's proportions;
    // the drawing is then fitted to the picture's size.
    const qreal pivotDrop = style == 1 ? 150.0 : 170.0;
    const qreal wanted = size.width() / size.height();
    qreal low = 0;
    qreal high = 0.2;
    // Bisects the spread over 0 to 0.2 radians per card. A fan narrower in proportion than the
    // picture raises low; any other fan lowers high. With fewer than two cards the loop is skipped
    // and the spread stays 0.
    for (int i = 0; i < 40 && cards > 1; ++i) {
        const qreal middle = (low + high) / 2;
        const QRectF bounds = FanBounds(cards, middle, pivotDrop, nullptr);
        (bounds.width() / bounds.height() < wanted ? low : high) = middle;
    }
    std::vector<QTransform> turns;
    const QRectF bounds = FanBounds(cards, low, pivotDrop, &turns);
    QTransform fit;
    // The fit scales width and height separately so the fan fills the picture. In turn * fit the
    // turn is applied first, so each back is drawn in its own upright box and then placed.
    fit.scale(size.width() / bounds.width(), size.height() / bounds.height());
    fit.translate(-bounds.left(), -bounds.top());
    for (const QTransform &turn : turns) {
        painter.save();
        // Combining with the current transform keeps whatever transform the caller had set.
        painter.setTransform(turn * fit, true);
        PaintCardBack(painter, QRectF(QPointF(0, 0), kBackCard), style);
        painter.restore();
    }
}

}  // namespace tw::platform::qt::art
