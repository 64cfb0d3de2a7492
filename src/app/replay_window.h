// The replay window: a logged game's table, step by step, with a control
// bar to walk through it forwards and backwards, by play or by time.
#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/qt/art/picture_art.h"
#include "platform/qt/form_view.h"
#include "records/replay.h"

namespace tw::app {

class ReplayWindow final : public QWidget {
public:
    // The replay must outlive the window.
    ReplayWindow(records::Replay &replay, double zoom, double devicePixelRatio);
    ~ReplayWindow() override;

    // Shows the step and brings every control up to date with it.
    void ShowStep(int step);

private:
    // Moves the replay to the step; the display's windows stay unshown:
    // the window paints them into its own canvas.
    void Go(int step);
    void TogglePlay();
    void PlayTick();
    // Paints the replay's windows into the canvas's frame when the step
    // moved since the last frame, and brings the bar up to date.
    void Refresh();
    void PaintFrame();

    records::Replay &replay_;
    platform::qt::art::PictureArt art_;
    double zoom_;
    // The table and the sheet as the live client's views draw them, never
    // shown themselves: rendered into canvas_ after every step.
    std::unique_ptr<platform::qt::FormView> table_;
    std::unique_ptr<platform::qt::FormView> sheet_;
    bool sheetShown_ = false;
    bool frameStale_ = true;  // the step moved since the canvas's frame was painted
    QWidget *canvas_;
    QPushButton *first_;
    QPushButton *previous_;
    QPushButton *play_;
    QPushButton *next_;
    QPushButton *last_;
    QSlider *slider_;
    QLabel *position_;
    QLabel *damage_;
    QTimer player_;
    QElapsedTimer playing_;
    std::uint32_t playFrom_ = 0;
    bool updating_ = false;
};

// Opens a game log in a replay window of its own, deleted when it closes;
// false (with the reason on standard error) when the file cannot be read.
bool OpenReplayWindow(const std::string &path);

}  // namespace tw::app
