// The painters of each group of pictures; each draws into a painter whose
// coordinates are the picture's own pixels.
#pragma once

#include <QPainter>
#include <QSizeF>

class QSvgRenderer;

namespace tw::platform::qt::art {

void PaintCardFace(QPainter &painter, const QSizeF &size, QSvgRenderer &deck, int rank, int suit);
void PaintCardBack(QPainter &painter, const QRectF &box, int style);
void PaintBackFan(QPainter &painter, const QSizeF &size, int cards, int style);

void PaintToolButton(QPainter &painter, const QSizeF &size, int index);
void PaintDialogButton(QPainter &painter, const QSizeF &size, int index);
void PaintPlayButton(QPainter &painter, const QSizeF &size, int index);
void PaintBidButton(QPainter &painter, const QSizeF &size, int index);
void PaintBubble(QPainter &painter, const QSizeF &size, int index);
void PaintReadySign(QPainter &painter, const QSizeF &size, int tier);
void PaintExtra(QPainter &painter, const QSizeF &size, int index);
void PaintAvatar(QPainter &painter, const QSizeF &size, int index);

// Design-time pictures of the table window, by id.
void PaintDesignPicture(QPainter &painter, const QSizeF &size, int id);

}  // namespace tw::platform::qt::art
