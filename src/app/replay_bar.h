// The replay window's controls in the table's own look: glossy buttons as
// the table paints its own, on the bars' polished wood, a readout on dark
// glass, a move list and a time slider in the same colours.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

class QLabel;
class QSlider;
class QProgressBar;
class QTableWidget;

namespace tw::app {

// A button drawn as the table draws its buttons: grey while disabled, lit
// while the pointer is on it or while it is checked.
class ArtButton final : public QAbstractButton {
public:
    ArtButton(const QString &text, const QColor &base, QWidget *parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QColor base_;
};

// The strip the buttons stand on: the bars' wood, its gold trim on top.
class WoodStrip final : public QWidget {
public:
    explicit WoodStrip(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The colours of the table's glass and words on the readout, the slider and
// the move list, with words of the given pixel size.
void StyleReadout(QLabel &label, int pixelSize);
void StyleSlider(QSlider &slider, int height);
void StyleMoveList(QTableWidget &list, int pixelSize);
void StyleProgress(QProgressBar &bar, int pixelSize);

}  // namespace tw::app
