// The statistics window: a player's figures over every sitting, the gold
// of the latest games and the win rate per role, in the table's dialog look,
// with a reset that asks first.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <span>
#include <string>
#include <vector>

#include "platform/statistics_store.h"

class QGridLayout;
class QLabel;

namespace tw::app {

class ArtButton;
class GoldPlot;
class RateChart;

class StatisticsWindow final : public QWidget {
public:
    // The store must outlive the window.
    StatisticsWindow(platform::StatisticsStore &store, std::string loginId,
                     QWidget *parent = nullptr);

    // Reads the player's games again and shows their figures.
    void Refresh();
    void SetPlayer(std::string loginId);

    // The figures as shown: one line per figure, its name and its value.
    struct FigureLine {
        QLabel *Name;
        QLabel *Value;
    };
    const std::vector<FigureLine> &Figures() const { return lines_; }
    const GoldPlot &Plot() const { return *plot_; }
    const RateChart &Rates() const { return *rates_; }
    ArtButton &ResetButton() const { return *reset_; }
    // The question the reset asks while it waits for an answer.
    QMessageBox *PendingQuestion() const { return question_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void AskReset();
    void ShowFigures(std::span<const platform::GameResult> games);
    void SetLine(std::size_t line, const char *name, const QString &value);

    platform::StatisticsStore &store_;
    std::string loginId_;
    QLabel *player_;
    QLabel *notice_;
    QGridLayout *grid_;
    std::vector<FigureLine> lines_;
    GoldPlot *plot_;
    RateChart *rates_;
    QLabel *practice_;
    ArtButton *reset_;
    ArtButton *close_;
    QPointer<QMessageBox> question_;
};

// Shows the window of the player, made on first use and kept in `window`;
// a window already open shows the player's figures afresh and comes to the
// front.
void ShowStatisticsWindow(QPointer<StatisticsWindow> &window, platform::StatisticsStore &store,
                          const std::string &loginId);

}  // namespace tw::app
