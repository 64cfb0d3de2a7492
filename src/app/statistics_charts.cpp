// The gold plot and the win-rate chart of the statistics window.
#include "app/statistics_charts.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "client/texts.h"
#include "platform/qt/art/art_paint.h"

namespace tw::app {
namespace {

namespace art = platform::qt::art;

// Landlord bars are drawn in red and farmer bars in blue; the grid ink is the word ink with an
// alpha of 0x50, so the dashed lines sit faintly under the pictures.
const QColor kLandlordInk{0xFF, 0x6A, 0x5A};
const QColor kFarmerInk{0x5A, 0xB4, 0xFF};
const QColor kGridInk{0xFF, 0xF2, 0xB0, 0x50};
const QColor kWordInk{0xFF, 0xF2, 0xB0};

// Room around the picture inside the glass, and for the words, in pixels
// of a 1024 x 768 screen (the words scale with the widget's height).
constexpr qreal kPadding = 10;
// With a share of 0.075, a widget 200 px high gets 15 px words.
constexpr qreal kWordShare = 0.075;  // of the height, for one line of words

// The share of the height is clamped to 11–18 px: at 120 px high it gives 9, raised to 11; at 300
// px it gives 22.5, cut to 18.
qreal WordSize(const QWidget &widget) {
    return std::clamp<qreal>(widget.height() * kWordShare, 11, 18);
}

QString Text(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// The glass and the heading every picture stands on; returns the room left.
QRectF PaintFrame(QPainter &painter, const QWidget &widget, const QString &heading) {
    // Sets the antialiasing, font and word pen that the callers' labels and PaintNoGames then draw
    // with.
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the panel's edge stays inside the widget.
    const QRectF box = QRectF(widget.rect()).adjusted(1, 1, -1, -1);
    art::DrawPanel(painter, box);
    const qreal words = WordSize(widget);
    painter.setFont(art::ArtFont(words, false));
    painter.setPen(kWordInk);
    // The heading's line is 1.6 word heights tall, half a padding below the glass's top.
    const QRectF headingBox(box.left() + kPadding, box.top() + kPadding / 2,
                            box.width() - 2 * kPadding, words * 1.6);
    painter.drawText(headingBox, Qt::AlignLeft | Qt::AlignVCenter, heading);
    // The room begins half a padding under the heading and ends one full padding above the glass's
    // bottom.
    return QRectF(box.left() + kPadding, headingBox.bottom() + kPadding / 2,
                  box.width() - 2 * kPadding, box.bottom() - headingBox.bottom() - kPadding * 1.5);
}

void PaintNoGames(QPainter &painter, const QRectF &room) {
    painter.drawText(room, Qt::AlignCenter, Text(texts::kStatisticsNoGames));
}

}  // namespace

GoldPlot::GoldPlot(QWidget *parent) : QWidget(parent) {
    setMinimumSize(280, 150);
}

void GoldPlot::SetCurve(std::vector<std::int64_t> curve) {
    curve_ = std::move(curve);
    update();
}

void GoldPlot::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRectF room =
        PaintFrame(painter, *this, Text(texts::kStatisticsGoldPlot).arg(records::kGoldCurveGames));
    // An empty curve has no max or min element, so it must return before they are taken.
    if (curve_.empty()) {
        PaintNoGames(painter, room);
        return;
    }
    // The scale always holds 0, so the line says at a glance whether the
    // player is up or down.
    const std::int64_t high =
        std::max<std::int64_t>(0, *std::max_element(curve_.begin(), curve_.end()));
    const std::int64_t low =
        std::min<std::int64_t>(0, *std::min_element(curve_.begin(), curve_.end()));
    const double span = std::max<double>(1.0, static_cast<double>(high) - static_cast<double>(low));
    const QFontMetricsF metrics(painter.font());
    // The label column is as wide as the wider of the high and low numbers, plus one padding.
    const qreal labelWidth = std::max(metrics.horizontalAdvance(QString::number(high)),
                                      metrics.horizontalAdvance(QString::number(low))) +
                             kPadding;
    // The plot is inset by half a line at the top and half at the bottom. This keeps the top and
    // bottom labels, which are centred on their lines, within the room.
    const QRectF plot(room.left() + labelWidth, room.top() + metrics.height() / 2,
                      room.width() - labelWidth, room.height() - metrics.height());
    const auto yOf = [&](double value) {
        return plot.bottom() - (value - static_cast<double>(low)) / span * plot.height();
    };
    // A lone point stands at the centre. Otherwise the points spread evenly from edge to edge:
    // with 5 points on a 200 px plot they stand 50 px apart.
    const auto xOf = [&](std::size_t i) {
        return curve_.size() < 2 ? plot.center().x()
                                 : plot.left() + plot.width() * static_cast<double>(i) /
                                                     static_cast<double>(curve_.size() - 1);
    };
    painter.setPen(QPen(kGridInk, 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    painter.setPen(kWordInk);
    // When high or low is 0, its label is drawn twice on the same spot.
    for (const std::int64_t mark : {high, std::int64_t{0}, low}) {
        painter.drawText(QRectF(room.left(), yOf(static_cast<double>(mark)) - metrics.height() / 2,
                                labelWidth - kPadding / 2, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(mark));
    }
    QPainterPath line;
    line.moveTo(xOf(0), yOf(static_cast<double>(curve_[0])));
    for (std::size_t i = 1; i < curve_.size(); ++i) {
        line.lineTo(xOf(i), yOf(static_cast<double>(curve_[i])));
    }
    painter.setPen(QPen(art::colour::kGold, 2));
    painter.drawPath(line);
    // A path of only a moveTo draws nothing, so a single game gets a dot instead.
    if (curve_.size() == 1) {
        painter.setBrush(art::colour::kGold);
        painter.drawEllipse(QPointF(xOf(0), yOf(static_cast<double>(curve_[0]))), 3, 3);
    }
}

RateChart::RateChart(QWidget *parent) : QWidget(parent) {
    setMinimumSize(280, 150);
}

void RateChart::SetBlocks(std::vector<records::RateBlock> blocks) {
    // Keeps the newest kShownBlocks: if there are three more than that, the first three are
    // dropped.
    if (blocks.size() > kShownBlocks) {
        blocks.erase(blocks.begin(), blocks.end() - static_cast<std::ptrdiff_t>(kShownBlocks));
    }
    blocks_ = std::move(blocks);
    update();
}

void RateChart::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRectF room =
        PaintFrame(painter, *this, Text(texts::kStatisticsRatePlot).arg(records::kRateBlockGames));
    if (blocks_.empty()) {
        PaintNoGames(painter, room);
        return;
    }
    const QFontMetricsF metrics(painter.font());
    const qreal labelWidth = metrics.horizontalAdvance(QStringLiteral("100%")) + kPadding;
    // Two lines are left out of the plot: half a line above and a line and a half below for the
    // game numbers under the slots.
    const QRectF plot(room.left() + labelWidth, room.top() + metrics.height() / 2,
                      room.width() - labelWidth, room.height() - metrics.height() * 2);
    const auto yOf = [&](double percent) { return plot.bottom() - percent / 100 * plot.height(); };
    for (const int percent : {0, 50, 100}) {
        painter.setPen(QPen(kGridInk, 1, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), yOf(percent)), QPointF(plot.right(), yOf(percent)));
        painter.setPen(kWordInk);
        painter.drawText(QRectF(room.left(), yOf(percent) - metrics.height() / 2,
                                labelWidth - kPadding / 2, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(percent) + '%');
    }
    // Slots are sized for kShownBlocks even when fewer blocks exist, so bars keep their width and
    // fill from the left. The two bars start at 0.15 of a slot and end at 0.79 of it.
    const qreal slot = plot.width() / static_cast<qreal>(kShownBlocks);
    const qreal bar = slot * 0.32;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const records::RateBlock &block = blocks_[i];
        const qreal left = plot.left() + slot * static_cast<qreal>(i) + slot * 0.15;
        const std::pair<const records::RoleFigures *, QColor> roles[] = {
            {&block.Landlord, kLandlordInk}, {&block.Farmer, kFarmerInk}};
        for (std::size_t r = 0; r < 2; ++r) {
            // With no rate for a role, its bar's place is left empty; a rate is drawn on the 0–100
            // percent scale of yOf.
            const std::optional<double> rate = records::WinRate(*roles[r].first);
            const qreal x = left + bar * static_cast<qreal>(r);
            if (rate) {
                painter.fillRect(QRectF(x, yOf(*rate), bar, plot.bottom() - yOf(*rate)),
                                 roles[r].second);
            }
        }
        painter.setPen(kWordInk);
        // Each slot is labelled with its block's first game number.
        painter.drawText(QRectF(plot.left() + slot * static_cast<qreal>(i), plot.bottom(), slot,
                                metrics.height() * 1.5),
                         Qt::AlignCenter, QString::number(block.FirstGame));
    }
}

}  // namespace tw::app
