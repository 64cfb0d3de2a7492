// The replay window's controls in the table's own look.
#include "app/replay_bar.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QTableWidget>
#include <algorithm>

#include "platform/qt/art/art_paint.h"

namespace tw::app {

namespace art = platform::qt::art;

// The base colour is used unless the button is checked: a checked button is always drawn in amber,
// whatever its base.
ArtButton::ArtButton(const QString &text, const QColor &base, QWidget *parent)
    : QAbstractButton(parent), base_(base) {
    setText(text);
    // The keys belong to the window: a button never takes them.
    setFocusPolicy(Qt::NoFocus);
    // Without hover tracking the pointer's arrival and departure would not repaint the button, and
    // the lit look driven by underMouse() would lag until something else redrew it.
    setAttribute(Qt::WA_Hover);
}

QSize ArtButton::sizeHint() const {
    // A fixed hint whatever the text: layouts may stretch the button, but its text length never
    // widens it.
    return {64, 32};
}

void ArtButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Disabled wins over every other state, so a disabled checked button is drawn Grey yet still
    // in amber; otherwise checked, pressed or hovered all give the same Highlighted look.
    art::Look look = art::Look::Normal;
    if (!isEnabled()) {
        look = art::Look::Grey;
    } else if (isChecked() || isDown() || underMouse()) {
        look = art::Look::Highlighted;
    }
    art::DrawButton(painter, QRectF(rect()), isChecked() ? art::colour::kAmber : base_, text(),
                    look);
}

void ArtButton::enterEvent(QEnterEvent *event) {
    // Repaints on entry so that the highlight appears at once; the base class still gets the
    // event.
    update();
    QAbstractButton::enterEvent(event);
}

void ArtButton::leaveEvent(QEvent *event) {
    update();
    QAbstractButton::leaveEvent(event);
}

void WoodStrip::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    art::PaintWood(painter, QRectF(rect()), false);
}

namespace {

// The table's dark glass, its light words and its gold.
constexpr const char *kGlass = "#1c2624";
constexpr const char *kInk = "#fff2b0";
constexpr const char *kGold = "#f2c94c";
constexpr const char *kDeepGold = "#b07a18";

}  // namespace

void StyleReadout(QLabel &label, int pixelSize) {
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(Qt::AlignCenter);
    // The three-string arg() fills %1 to %3 in one pass, and the pixel size then fills %4.
    label.setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3;"
                                       " border-radius: 6px; padding: 2px 10px;"
                                       " font-size: %4px; font-weight: bold; }")
                            .arg(kGlass, kInk, kDeepGold)
                            .arg(pixelSize));
}

void StyleSlider(QSlider &slider, int height) {
    // The handle is half the slider's height, never under 10 px; a negative margin of half the
    // handle lifts it over the 6 px groove, and the same radius rounds it. For a height of 30:
    // handle 15 px, margin -7px, radius 7px.
    const int handle = std::max(10, height / 2);
    slider.setFocusPolicy(Qt::NoFocus);
    slider.setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { background: %1; border: 1px solid %2;"
                       " height: 6px; border-radius: 3px; }"
                       "QSlider::sub-page:horizontal { background: %3; border-radius: 3px; }"
                       "QSlider::handle:horizontal { background: %3; border: 1px solid %2;"
                       " width: %4px; margin: -%5px 0; border-radius: %5px; }")
            .arg(kGlass, kDeepGold, kGold)
            .arg(handle)
            .arg(handle / 2));
}

void StyleMoveList(QTableWidget &list, int pixelSize) {
    list.setFocusPolicy(Qt::NoFocus);
    list.verticalHeader()->hide();
    list.setShowGrid(false);
    list.setWordWrap(true);
    list.setTextElideMode(Qt::ElideNone);
    list.setAlternatingRowColors(true);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The four strings fill %1 to %4; the pixel size then takes the lowest free marker, %5, used
    // twice, and the last arg() puts the deep gold into %6 for the scroll handle. Wrapping with no
    // eliding and no horizontal bar keeps long moves whole across rows.
    list.setStyleSheet(
        QStringLiteral(
            "QTableWidget { background: %1; alternate-background-color: #24302d; color: %2;"
            " border: 2px solid %3; font-size: %5px; }"
            "QTableWidget::item { padding: 0 3px; }"
            "QTableWidget::item:selected { background: #e08a1e; color: white; }"
            "QHeaderView::section { background: #6b381c; color: %4; border: 0;"
            " border-bottom: 2px solid %3; padding: 3px; font-size: %5px; font-weight: bold; }"
            "QScrollBar:vertical { background: %1; width: 10px; }"
            "QScrollBar::handle:vertical { background: %6; border-radius: 4px; min-height: 24px; }"
            "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
            .arg(kGlass, kInk, kDeepGold, kGold)
            .arg(pixelSize)
            .arg(kDeepGold));
}

void StyleProgress(QProgressBar &bar, int pixelSize) {
    bar.setTextVisible(true);
    bar.setAlignment(Qt::AlignCenter);
    // The chunk uses the same brown as the move list's header sections.
    bar.setStyleSheet(
        QStringLiteral("QProgressBar { background: %1; color: %2; border: 2px solid %3;"
                       " border-top: 0; font-size: %4px; padding: 1px; }"
                       "QProgressBar::chunk { background: #6b381c; }")
            .arg(kGlass, kInk, kDeepGold)
            .arg(pixelSize));
}

}  // namespace tw::app
