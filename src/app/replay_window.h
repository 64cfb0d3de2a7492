// The replay window: a logged game's table, zoomed and centred in the room
// the window gives it as the live table is on its screen, with a list of
// the game's moves beside it and a bar below to walk through it forwards
// and backwards, by step, by move or by time, at a chosen speed.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/practice_launcher.h"
#include "platform/clock.h"
#include "platform/qt/art/picture_art.h"
#include "platform/qt/form_view.h"
#include "records/replay.h"
#include "records/replay_analysis.h"

class QLabel;
class QPainter;
class QProgressBar;
class QRectF;
class QSlider;
class QTableWidget;

namespace tw::app {

class ArtButton;
class FrameCanvas;
class PracticeOffer;
class ReplayAnalyst;
class WoodStrip;

class ReplayWindow final : public QWidget {
public:
    // The replay and the clock must outlive the window; the clock times
    // the play.
    ReplayWindow(records::Replay &replay, platform::Clock &clock, double devicePixelRatio);
    ~ReplayWindow() override;

    // Shows the step and brings every control up to date with it; a play
    // under way goes on from there.
    void ShowStep(int step);

    // Adds "再来一局" to the bar: a practice table on the deal of the log
    // at the path.
    void OfferPractice(const std::string &logPath, PracticeSetup setup);
    // The offer once made, else null.
    const PracticeOffer *Practice() const { return practice_; }

    // The play speeds, slowest first.
    static constexpr std::array<double, 4> kSpeeds = {0.5, 1.0, 2.0, 4.0};

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Moves the replay to the step; the display's windows stay unshown:
    // the window paints them into its canvas.
    void Go(int step);
    void TogglePlay();
    void PlayTick();
    void SetSpeed(std::size_t speed);
    // Paints the replay's windows into the canvas's frame when the step
    // moved or the canvas changed size, and brings the bar up to date.
    void Refresh();
    void PaintFrame();
    // The wood above a table that leaves the canvas height to spare.
    void PaintHeader(QPainter &painter, const QRectF &box) const;
    // The table's zoom for the canvas's size; new pictures for a new zoom.
    void FitTable();
    // The bar's and the list's sizes and words for the window's size.
    void FitControls();
    void FillMoveList();
    // Writes a local move's analysis into the list as it comes in.
    void ShowAnalysis(const records::MoveAnalysis &analysis);
    // A click in the list: the table after the move, or, on the bot's
    // choice, the table before it with the bot's cards raised.
    void MoveClicked(int row, int column);
    std::uint32_t StepTime(int step) const;

    records::Replay &replay_;
    platform::Clock &clock_;
    double devicePixelRatio_;
    std::unique_ptr<platform::qt::art::PictureArt> art_;
    double zoom_ = 0;
    // The table and the sheet as the live client's views draw them, never
    // shown themselves: rendered into the canvas after every step.
    std::unique_ptr<platform::qt::FormView> table_;
    std::unique_ptr<platform::qt::FormView> sheet_;
    bool sheetShown_ = false;
    bool frameStale_ = true;  // the step moved since the canvas's frame was painted
    FrameCanvas *canvas_;
    QWidget *side_;
    QTableWidget *moves_;
    QProgressBar *progress_;
    QLabel *damage_;
    WoodStrip *bar_;
    ArtButton *first_;
    ArtButton *previous_;
    ArtButton *play_;
    ArtButton *next_;
    ArtButton *last_;
    std::array<ArtButton *, kSpeeds.size()> speedButtons_{};
    QSlider *slider_;
    QLabel *position_;
    std::unique_ptr<platform::Timer> player_;
    std::size_t speed_ = 1;
    // While playing: the log's time reached, and the clock's time then.
    double playAt_ = 0;
    platform::Milliseconds playClock_{0};
    bool updating_ = false;
    ArtButton *again_ = nullptr;
    PracticeOffer *practice_ = nullptr;
    // Per move: its analysis once weighed (local moves only).
    std::vector<std::optional<records::MoveAnalysis>> analyses_;
    // Last, so that its thread stops before anything it reports to goes.
    std::unique_ptr<ReplayAnalyst> analyst_;
};

// Opens a game log in a replay window of its own, as large as the screen's
// room, deleted when it closes; false (with the reason on standard error)
// when the file cannot be read.
bool OpenReplayWindow(const std::string &path);

}  // namespace tw::app
