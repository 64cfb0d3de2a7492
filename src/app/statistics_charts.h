// The statistics window's two pictures, drawn with QPainter on the table's
// dark glass: the gold added up over the latest games, and the win rate of
// each role per block of games.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "records/statistics_figures.h"

namespace tw::app {

class GoldPlot final : public QWidget {
public:
    explicit GoldPlot(QWidget *parent);
    // One point after each game, oldest first.
    void SetCurve(std::vector<std::int64_t> curve);
    const std::vector<std::int64_t> &Curve() const { return curve_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<std::int64_t> curve_;
};

class RateChart final : public QWidget {
public:
    explicit RateChart(QWidget *parent);
    // The latest blocks the chart has room for are shown.
    void SetBlocks(std::vector<records::RateBlock> blocks);
    const std::vector<records::RateBlock> &Blocks() const { return blocks_; }

    // At most this many blocks stand side by side: the games of the gold plot.
    static constexpr std::size_t kShownBlocks = records::kGoldCurveGames / records::kRateBlockGames;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<records::RateBlock> blocks_;
};

}  // namespace tw::app
