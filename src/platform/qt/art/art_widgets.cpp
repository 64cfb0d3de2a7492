// Buttons in their looks, speech bubbles, ready signs, the kick and landlord
// buttons with the kick bubbles, and the player faces.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>

#include "platform/qt/art/art_paint.h"
#include "platform/qt/art/art_parts.h"
#include "platform/qt/art/art_texts.h"

namespace tw::platform::qt::art {
namespace {

// The word constants hold Chinese characters in UTF-8, so they must be decoded as UTF-8; a Latin-1
// decode would garble every caption.
QString Word(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// Every painter below fills the whole picture, so the drawing area always starts at the origin and
// spans the full logical size.
QRectF Whole(const QSizeF &size) {
    return QRectF(QPointF(0, 0), size);
}

}  // namespace

// The index runs 0..19: even indices draw the normal look and odd ones the highlighted look of
// word index / 2. Index 7 gives word 3 highlighted on amber, and index 0 gives word 0 normal on
// blue.
void PaintToolButton(QPainter &painter, const QSizeF &size, int index) {
    // Pairs of normal and highlighted looks; the send button is blue so that
    // it reads as part of the chat line.
    const int word = index / 2;
    const QColor base = word == 0 ? colour::kBlue : colour::kAmber;
    DrawButton(painter, Whole(size), base, Word(words::kToolButtons[word]),
               index % 2 == 0 ? Look::Normal : Look::Highlighted);
}

// Indices 0..3 are the OK and Cancel pairs in normal and highlighted looks, and 4..6 are single
// toggle buttons. Every other index, including 7, falls to the default and draws the
// green-background button.
void PaintDialogButton(QPainter &painter, const QSizeF &size, int index) {
    switch (index) {
        case 0:
        case 1:
            DrawButton(painter, Whole(size), colour::kGreen, Word(words::kOk),
                       index == 0 ? Look::Normal : Look::Highlighted);
            break;
        case 2:
        case 3:
            DrawButton(painter, Whole(size), colour::kRed, Word(words::kCancel),
                       index == 2 ? Look::Normal : Look::Highlighted);
            break;
        case 4:
            DrawButton(painter, Whole(size), colour::kGrey.darker(120), Word(words::kOff),
                       Look::Normal);
            break;
        case 5:
            DrawButton(painter, Whole(size), colour::kGreen, Word(words::kOn), Look::Normal);
            break;
        case 6:
            DrawButton(painter, Whole(size), colour::kBlue, Word(words::kBlueBackground),
                       Look::Normal);
            break;
        default:
            DrawButton(painter, Whole(size), QColor(0x1F, 0x7A, 0x3E),
                       Word(words::kGreenBackground), Look::Normal);
            break;
    }
}

// Indices 0..8 are three big buttons with three looks each: look 0 purple, look 1 green, look 2
// purple greyed. Index 7 gives look 1 of word 2, a green pass button. Indices 9..14 are three
// small buttons in normal and grey pairs.
void PaintPlayButton(QPainter &painter, const QSizeF &size, int index) {
    if (index < 9) {
        // Three looks each: purple, green when the pointer is on it, grey.
        static constexpr std::array<const char *, 3> kWords{words::kPlay, words::kHint,
                                                            words::kPass};
        const int look = index % 3;
        const QColor base = look == 1 ? colour::kGreen : colour::kPurple;
        DrawButton(painter, Whole(size), base, Word(kWords[static_cast<std::size_t>(index / 3)]),
                   look == 2 ? Look::Grey : Look::Normal);
        return;
    }
    static constexpr std::array<const char *, 3> kSmallWords{words::kSort, words::kPreviousTrick,
                                                             words::kRestore};
    // Index 12 gives (12 - 9) / 2 = 1, the previous-trick button, and since (12 - 9) % 2 = 1 it is
    // drawn grey.
    const int button = (index - 9) / 2;
    DrawButton(painter, Whole(size), QColor(0x2B, 0x80, 0x9A),
               Word(kSmallWords[static_cast<std::size_t>(button)]),
               (index - 9) % 2 == 0 ? Look::Normal : Look::Grey);
}

void PaintBidButton(QPainter &painter, const QSizeF &size, int index) {
    DrawButton(painter, Whole(size), colour::kPurple, Word(words::kBids[index / 2]),
               index % 2 == 0 ? Look::Normal : Look::Grey);
}

// Indices 0..11 are four bomb words for each of three seats, with the seat given by index / 4.
// Indices 12..20 are three bid words per seat. Index 17 gives seat (17 - 12) / 3 = 1 and bid 2, so
// the pass word is drawn in a bubble whose tail points up-left.
void PaintBubble(QPainter &painter, const QSizeF &size, int index) {
    int viewPos = 0;
    const char *text = nullptr;
    if (index < 12) {
        static constexpr std::array<const char *, 4> kBombWords{
            words::kBubbleBlast, words::kBubbleBomb, words::kBubbleRocket, words::kBubbleLandlord};
        viewPos = index / 4;
        text = kBombWords[static_cast<std::size_t>(index % 4)];
    } else {
        viewPos = (index - 12) / 3;
        const int bid = (index - 12) % 3;
        text = bid < 2 ? words::kBids[bid] : words::kPass;
    }
    // The seat number picks the tail direction, so the seat must stay within 0..2 to index this
    // table.
    static constexpr std::array<Tail, 3> kTails{Tail::Down, Tail::UpLeft, Tail::UpRight};
    const QRectF body = DrawBubble(painter, Whole(size), kTails[static_cast<std::size_t>(viewPos)]);
    const QString caption = Word(text);
    // The caption is kept 6 units in from the sides and 4 from the top and bottom of the body
    // returned by DrawBubble, so it stays off the outline.
    const QRectF room = body.adjusted(6, 4, -6, -4);
    DrawWords(painter, room, caption, FittingSize(caption, room.size(), room.height() * 0.5),
              colour::kInkRed, QColor(0xFF, 0xE8, 0xA0), 1.4);
}

// The tier picks the colour by tier % 3 and the number of gold dots. The dots sit 7 units apart
// starting at x = 7, so tier 2 puts dots at 7 and 14, and tier 0 draws none.
void PaintReadySign(QPainter &painter, const QSizeF &size, int tier) {
    static constexpr std::array<QRgb, 3> kTiers{0x2FA84F, 0x4F86C6, 0xD9A520};
    const QColor base(kTiers[static_cast<std::size_t>(tier % 3)]);
    DrawButton(painter, Whole(size), base, Word(words::kReady), Look::Normal);
    if (tier > 0) {
        // The painter's state is saved and restored around the dots so that the pen and brush
        // changes do not carry over to the caller.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour::kGold);
        for (int i = 0; i < tier; ++i) {
            painter.drawEllipse(QPointF(7 + i * 7, size.height() / 2), 2.5, 2.5);
        }
        painter.restore();
    }
}

// Indices 0..1, 8..9 and 10..11 are the kick, call-landlord and give-up buttons, with even indices
// normal and odd ones highlighted. Every other index falls through to a kick bubble.
void PaintExtra(QPainter &painter, const QSizeF &size, int index) {
    switch (index) {
        case 0:
        case 1:
            DrawButton(painter, Whole(size), colour::kRed, Word(words::kKick),
                       index == 0 ? Look::Normal : Look::Highlighted);
            return;
        case 8:
        case 9:
            DrawButton(painter, Whole(size), colour::kAmber.darker(110), Word(words::kCallLandlord),
                       index == 8 ? Look::Normal : Look::Highlighted);
            return;
        case 10:
        case 11:
            DrawButton(painter, Whole(size), colour::kBlue, Word(words::kGiveUp),
                       index == 10 ? Look::Normal : Look::Highlighted);
            return;
        default:
            break;
    }
    // The kick bubbles: ViewPos 1 sits to the left, ViewPos 2 to the right.
    const QRectF body = DrawBubble(painter, Whole(size), index == 18 ? Tail::Left : Tail::Right);
    const QString caption = Word(words::kKick);
    // The margins are wider than in PaintBubble, 10 by 8, to leave room around the larger kick
    // caption.
    const QRectF room = body.adjusted(10, 8, -10, -8);
    DrawWords(painter, room, caption, FittingSize(caption, room.size(), 48), colour::kInkRed,
              QColor(0xFF, 0xE8, 0xA0), 2.0);
}

// Indices 0..9 are male faces and 10..19 female, and both use n = index % 10. Each colour table is
// indexed with a different multiplier and offset mod 5, so the features vary independently. Index
// 13 gives n = 3 with skin 3, hair (9 + 1) % 5 = 0, shirt (3 + 2) % 5 = 0, back (6 + 1) % 5 = 2,
// and glasses, because 3 % 4 == 3.
void PaintAvatar(QPainter &painter, const QSizeF &size, int index) {
    const bool female = index >= 10;
    const int n = index % 10;
    static constexpr std::array<QRgb, 5> kSkins{0xF6D2B0, 0xEDC095, 0xE0AC7E, 0xF8DCC4, 0xC98E62};
    static constexpr std::array<QRgb, 5> kHairs{0x2A1A10, 0x5A3418, 0x111111, 0x8A5A2B, 0x3B2A4A};
    static constexpr std::array<QRgb, 5> kShirts{0x2F6DB5, 0xB5322F, 0x2F8A4A, 0x7A3CC8, 0xD98A1E};
    static constexpr std::array<QRgb, 5> kBacks{0x6FA8DC, 0x93C47D, 0xF6B26B, 0xC27BA0, 0x8E7CC3};
    const QColor skin(kSkins[static_cast<std::size_t>(n % 5)]);
    const QColor hair(kHairs[static_cast<std::size_t>((n * 3 + (female ? 1 : 0)) % 5)]);
    const QColor shirt(kShirts[static_cast<std::size_t>((n + (female ? 2 : 0)) % 5)]);
    const QColor back(kBacks[static_cast<std::size_t>((n * 2 + (female ? 1 : 0)) % 5)]);
    const qreal w = size.width();
    const qreal h = size.height();

    // The clip to the rounded frame keeps the shoulders and hair inside the corners. It lasts
    // until the restore below.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 8, 8);
    QRadialGradient sky(QPointF(w / 2, h * 0.35), w * 0.8);
    sky.setColorAt(0, back.lighter(140));
    sky.setColorAt(1, back.darker(115));
    painter.fillPath(frame, sky);
    painter.setClipPath(frame);

    const QPointF head(w / 2, h * 0.42);
    // Every feature is placed in multiples of this head radius, which is tied to the width, so the
    // face scales with the picture size.
    const qreal hr = w * 0.24;
    // Long hair behind the head.
    painter.setPen(Qt::NoPen);
    if (female) {
        painter.setBrush(hair);
        QPainterPath longHair;
        // The hair length is 0.28, 0.32 or 0.36 of the height for n % 3 equal to 0, 1 or 2.
        const qreal length = h * (0.28 + 0.04 * (n % 3));
        longHair.addRoundedRect(
            QRectF(head.x() - hr * 1.25, head.y() - hr * 0.9, hr * 2.5, hr * 0.9 + length), hr, hr);
        painter.drawPath(longHair);
    }
    // Shoulders.
    QPainterPath body;
    // The body rectangle reaches to 1.2 times the height, past the bottom edge, so the clip cuts
    // it off and the shoulders run out of the frame.
    body.addRoundedRect(QRectF(w * 0.14, h * 0.70, w * 0.72, h * 0.5), w * 0.25, w * 0.2);
    QLinearGradient cloth(0, h * 0.7, 0, h);
    cloth.setColorAt(0, shirt.lighter(115));
    cloth.setColorAt(1, shirt.darker(130));
    painter.fillPath(body, cloth);
    painter.setBrush(skin.darker(108));
    painter.drawRect(QRectF(head.x() - hr * 0.35, head.y() + hr * 0.7, hr * 0.7, hr * 0.6));
    // Face.
    QRadialGradient face(head - QPointF(hr * 0.3, hr * 0.3), hr * 1.4);
    face.setColorAt(0, skin.lighter(110));
    face.setColorAt(1, skin.darker(110));
    painter.setBrush(face);
    painter.drawEllipse(head, hr, hr * 1.1);
    // Hair on top: a cap shape, parted differently per face.
    painter.setBrush(hair);
    QPainterPath top;
    top.moveTo(head.x() - hr * 1.05, head.y() - hr * 0.05);
    top.cubicTo(head.x() - hr * 1.1, head.y() - hr * 1.5, head.x() + hr * 1.1, head.y() - hr * 1.5,
                head.x() + hr * 1.05, head.y() - hr * 0.05);
    // The parting offset is -0.4, 0 or +0.4 head radii for n % 3 equal to 0, 1 or 2. The cap
    // outline runs over the head and returns through this point, which gives the hairline its dip.
    const qreal part = (n % 3 - 1) * hr * 0.4;
    top.cubicTo(head.x() + hr * 0.7, head.y() - hr * 0.6, head.x() + part, head.y() - hr * 0.75,
                head.x() + part, head.y() - hr * 0.55);
    top.cubicTo(head.x() + part, head.y() - hr * 0.75, head.x() - hr * 0.7, head.y() - hr * 0.6,
                head.x() - hr * 1.05, head.y() - hr * 0.05);
    painter.drawPath(top);
    // Female faces with an even n also get a red hair clip at the upper right of the head.
    if (female && n % 2 == 0) {
        painter.setBrush(colour::kRed.lighter(120));
        painter.drawEllipse(head + QPointF(hr * 0.75, -hr * 0.75), hr * 0.22, hr * 0.22);
    }
    // Eyes, brows, smile, cheeks.
    const qreal eyeY = head.y() - hr * 0.05;
    painter.setBrush(QColor(0x2A, 0x1A, 0x10));
    for (int side : {-1, 1}) {
        painter.drawEllipse(QPointF(head.x() + side * hr * 0.38, eyeY), hr * 0.1, hr * 0.13);
    }
    painter.setPen(QPen(hair.darker(120), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1}) {
        painter.drawLine(QPointF(head.x() + side * hr * 0.22, eyeY - hr * 0.28),
                         QPointF(head.x() + side * hr * 0.55, eyeY - hr * 0.3 + (female ? 0 : 1)));
    }
    // Glasses are drawn only when n is 3 or 7: two rings over the eyes and a bridge between them.
    if (n % 4 == 3) {
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.1));
        painter.setBrush(Qt::NoBrush);
        for (int side : {-1, 1}) {
            painter.drawEllipse(QPointF(head.x() + side * hr * 0.38, eyeY), hr * 0.25, hr * 0.22);
        }
        painter.drawLine(QPointF(head.x() - hr * 0.13, eyeY), QPointF(head.x() + hr * 0.13, eyeY));
    }
    painter.setPen(QPen(QColor(0xA0, 0x40, 0x30), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock, so 200 to
    // 340 degrees covers the lower part of the ellipse and draws a smile.
    painter.drawArc(QRectF(head.x() - hr * 0.35, head.y() + hr * 0.15, hr * 0.7, hr * 0.5),
                    200 * 16, 140 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0x80, 0x80, female ? 90 : 50));
    for (int side : {-1, 1}) {
        painter.drawEllipse(QPointF(head.x() + side * hr * 0.6, head.y() + hr * 0.35), hr * 0.16,
                            hr * 0.1);
    }
    painter.restore();
    // The border is drawn after the clip has been dropped. The 0.75 inset with a 1.5-wide pen
    // makes the stroke fit exactly inside the image edge instead of being half cut off.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour::kGold, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(0.75, 0.75, w - 1.5, h - 1.5), 8, 8);
    painter.restore();
}

}  // namespace tw::platform::qt::art
