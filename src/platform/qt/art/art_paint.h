// Drawing helpers shared by every picture of the table: the font, the
// palette, outlined words, glossy buttons, speech bubbles, panels and frames.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace tw::platform::qt::art {

// The CJK face all words are drawn in.
QFont ArtFont(qreal pixelSize, bool bold = true);

// Words filled with `ink` inside a darker ring, centred in the box unless
// the alignment says otherwise. Lines are split at '\n'.
void DrawWords(QPainter &painter, const QRectF &box, const QString &text, qreal pixelSize,
               const QColor &ink, const QColor &ring, qreal ringWidth = 2.0,
               Qt::Alignment alignment = Qt::AlignCenter);

// The largest pixel size (at most `most`) at which the words fit the box.
qreal FittingSize(const QString &text, const QSizeF &box, qreal most, bool bold = true);

enum class Look { Normal, Highlighted, Grey };

// A rounded glossy button face with its words.
void DrawButton(QPainter &painter, const QRectF &box, const QColor &base, const QString &text,
                Look look, const QColor &ink = Qt::white);

// Where a speech bubble's tail points.
enum class Tail { Down, UpLeft, UpRight, Left, Right };

// A white rounded bubble with a tail; returns the body rectangle for words.
QRectF DrawBubble(QPainter &painter, const QRectF &box, Tail tail);

// A recessed panel on a bar: dark glass with a thin gold edge.
void DrawPanel(QPainter &painter, const QRectF &box, qreal radius = 6.0);

// The frame of the dialogs: a gold line along the edge of the box and a
// thin deep-gold one a few pixels inside it.
void DrawGoldFrame(QPainter &painter, const QRectF &box);

// The bars' polished wood with its gold trim along the bottom edge
// (trimBelow) or the top one.
void PaintWood(QPainter &painter, const QRectF &box, bool trimBelow);

// Fine speckle that makes a flat fill look like cloth.
void DrawFeltGrain(QPainter &painter, const QRectF &box, const QColor &base, unsigned seed);

QColor Mixed(const QColor &a, const QColor &b, qreal t);

namespace colour {
inline const QColor kGold{0xF2, 0xC9, 0x4C};
inline const QColor kDeepGold{0xB0, 0x7A, 0x18};
inline const QColor kWoodDark{0x3A, 0x1E, 0x10};
inline const QColor kWood{0x6B, 0x38, 0x1C};
inline const QColor kPurple{0x7A, 0x3C, 0xC8};
inline const QColor kGreen{0x2F, 0xA8, 0x4F};
inline const QColor kGrey{0x8A, 0x8A, 0x8A};
inline const QColor kAmber{0xE0, 0x8A, 0x1E};
inline const QColor kRed{0xD8, 0x24, 0x24};
inline const QColor kBlue{0x2A, 0x6E, 0xD0};
inline const QColor kInkRed{0xE0, 0x10, 0x10};
}  // namespace colour

}  // namespace tw::platform::qt::art
