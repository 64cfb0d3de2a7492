// The replay window.
#include "app/replay_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/client.h"
#include "client/texts.h"

namespace tw::app {

namespace {

// The replay lays the table out as on a 1024 x 768 screen and zooms it to
// the room the window has.
constexpr platform::ScreenSize kReplayTable{1024, 768};
// Heights of the control bar and of the line about a damaged log, in pixels.
constexpr int kBarHeight = 44;
constexpr int kDamageHeight = 24;
// Real speed: the play clock looks for the next step this often.
constexpr int kPlayInterval = 50;
// The table's felt.
constexpr std::uint32_t kFeltGreen = 0x1F6B3A;

QString Text(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// Shows the last frame painted of the replay's windows. The frame is one
// image, kept from step to step and made anew only when its size changes.
class FrameCanvas final : public QWidget {
public:
    explicit FrameCanvas(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The image to paint the next frame into, of the canvas's size in device
    // pixels; true in `made` when it is a new one.
    QImage &Frame(double ratio, bool &made) {
        const QSize pixels = size() * ratio;
        made = frame_.size() != pixels || frame_.devicePixelRatio() != ratio;
        if (made) {
            frame_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            frame_.setDevicePixelRatio(ratio);
        }
        return frame_;
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), frame_);
    }

private:
    QImage frame_;
};

// Owns the replay of a window opened by OpenReplayWindow.
class OwnedReplayWindow final : public QWidget {
public:
    explicit OwnedReplayWindow(std::unique_ptr<records::Replay> replay, double zoom, double ratio)
        : replay_(std::move(replay)) {
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        window_ = new ReplayWindow(*replay_, zoom, ratio);
        layout->addWidget(window_);
        setWindowTitle(window_->windowTitle());
    }

private:
    std::unique_ptr<records::Replay> replay_;
    ReplayWindow *window_;
};

}  // namespace

ReplayWindow::ReplayWindow(records::Replay &replay, double zoom, double devicePixelRatio)
    : replay_(replay), art_(zoom * devicePixelRatio), zoom_(zoom) {
    setWindowTitle(Text(texts::kReplayTitle));
    auto pictures = [this](int id) { return art_.Picture(id); };
    replay_.Display().MainForm.BackColor = kFeltGreen;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    table_ = std::make_unique<platform::qt::FormView>(replay_.Display().MainForm, pictures);
    table_->SetZoom(zoom);
    sheet_ = std::make_unique<platform::qt::FormView>(replay_.Display().Score, pictures);
    sheet_->SetZoom(zoom);
    const int tableWidth = static_cast<int>(kReplayTable.Width * zoom);
    const int tableHeight = static_cast<int>(kReplayTable.Height * zoom);
    // The replay is watched, not played: the picture takes no input.
    canvas_ = new FrameCanvas(this);
    canvas_->setFixedSize(tableWidth, tableHeight);
    layout->addWidget(canvas_);
    auto *bar = new QWidget(this);
    bar->setFixedSize(tableWidth, kBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    first_ = new QPushButton(Text(texts::kReplayFirst), bar);
    previous_ = new QPushButton(Text(texts::kReplayPrevious), bar);
    play_ = new QPushButton(Text(texts::kReplayPlay), bar);
    next_ = new QPushButton(Text(texts::kReplayNext), bar);
    last_ = new QPushButton(Text(texts::kReplayLast), bar);
    slider_ = new QSlider(Qt::Horizontal, bar);
    slider_->setRange(0, static_cast<int>(replay_.Duration()));
    position_ = new QLabel(bar);
    for (QWidget *w : {static_cast<QWidget *>(first_), static_cast<QWidget *>(previous_),
                       static_cast<QWidget *>(play_), static_cast<QWidget *>(next_),
                       static_cast<QWidget *>(last_)}) {
        row->addWidget(w);
    }
    row->addWidget(slider_, 1);
    row->addWidget(position_);
    layout->addWidget(bar);
    damage_ = new QLabel(this);
    damage_->setFixedSize(tableWidth, kDamageHeight);
    layout->addWidget(damage_);
    damage_->setStyleSheet("color: #b00020; padding: 2px 8px;");
    damage_->setTextFormat(Qt::PlainText);
    position_->setTextFormat(Qt::PlainText);
    int height = tableHeight + kBarHeight;
    if (const auto &damage = replay_.Log().Damage) {
        const int whole = static_cast<int>(replay_.Steps().size());
        damage_->setText(Text(texts::kReplayDamagedBefore) + QString::number(whole) +
                         Text(texts::kReplayDamagedAfter));
        damage_->setToolTip(QString::fromStdString(damage->Reason));
        height += kDamageHeight;
    } else {
        damage_->hide();
    }

    first_->setShortcut(Qt::Key_Home);
    previous_->setShortcut(Qt::Key_Left);
    // The play button's text changes with its state, which would clear a
    // shortcut of its own.
    new QShortcut(QKeySequence(Qt::Key_Space), this, [this] { TogglePlay(); });
    next_->setShortcut(Qt::Key_Right);
    last_->setShortcut(Qt::Key_End);
    setFixedSize(tableWidth, height);
    connect(first_, &QPushButton::clicked, this, [this] { ShowStep(1); });
    connect(previous_, &QPushButton::clicked, this,
            [this] { ShowStep(replay_.CurrentStep() - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { ShowStep(replay_.CurrentStep() + 1); });
    connect(last_, &QPushButton::clicked, this,
            [this] { ShowStep(static_cast<int>(replay_.Steps().size())); });
    connect(play_, &QPushButton::clicked, this, [this] { TogglePlay(); });
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (!updating_) {
            ShowStep(replay_.StepAt(static_cast<std::uint32_t>(value)));
        }
    });
    player_.setInterval(kPlayInterval);
    connect(&player_, &QTimer::timeout, this, [this] { PlayTick(); });
    Go(std::max(1, replay_.CurrentStep()));
    Refresh();
}

ReplayWindow::~ReplayWindow() = default;

void ReplayWindow::Go(int step) {
    replay_.GoTo(step);
    frameStale_ = true;
    table::Forms &display = replay_.Display();
    sheetShown_ = display.Score.Visible;
    display.MainForm.Visible = false;
    display.Score.Visible = false;
}

void ReplayWindow::ShowStep(int step) {
    if (step != replay_.CurrentStep()) {
        Go(step);
    }
    Refresh();
}

void ReplayWindow::TogglePlay() {
    if (player_.isActive()) {
        player_.stop();
    } else {
        const auto &steps = replay_.Steps();
        if (replay_.CurrentStep() >= static_cast<int>(steps.size())) {
            Go(1);
        }
        const int at = replay_.CurrentStep();
        playFrom_ = at > 0 ? steps[static_cast<std::size_t>(at - 1)].Milliseconds : 0;
        playing_.start();
        player_.start();
    }
    Refresh();
}

void ReplayWindow::PlayTick() {
    const auto now = playFrom_ + static_cast<std::uint32_t>(playing_.elapsed());
    const int step = replay_.StepAt(now);
    if (step != replay_.CurrentStep()) {
        Go(step);
    }
    if (replay_.CurrentStep() >= static_cast<int>(replay_.Steps().size())) {
        player_.stop();
    }
    Refresh();
}

void ReplayWindow::PaintFrame() {
    auto *canvas = static_cast<FrameCanvas *>(canvas_);
    bool made = false;
    QImage &frame = canvas->Frame(devicePixelRatioF(), made);
    // The play clock refreshes the bar every 50 ms; the table is painted
    // again only when the step moved or the image is a new one.
    if (!frameStale_ && !made) {
        return;
    }
    frameStale_ = false;
    table_->Sync();
    sheet_->Sync();
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        table_->render(&painter);
        if (sheetShown_) {
            // The sheet stands where the live client put it over its table.
            const platform::Form &score = replay_.Display().Score;
            const platform::Form &table = replay_.Table().forms.MainForm;
            sheet_->render(&painter,
                           QPoint(static_cast<int>(std::lround((score.Left - table.Left) * zoom_)),
                                  static_cast<int>(std::lround((score.Top - table.Top) * zoom_))));
        }
    }
    canvas->update();
}

void ReplayWindow::Refresh() {
    PaintFrame();
    const int step = replay_.CurrentStep();
    const int steps = static_cast<int>(replay_.Steps().size());
    position_->setText(Text(texts::kReplayStepBefore) + QString::number(step) +
                       Text(texts::kReplayStepMiddle) + QString::number(steps) +
                       Text(texts::kReplayStepAfter));
    play_->setText(Text(player_.isActive() ? texts::kReplayPause : texts::kReplayPlay));
    first_->setEnabled(step > 1);
    previous_->setEnabled(step > 1);
    next_->setEnabled(step < steps);
    last_->setEnabled(step < steps);
    updating_ = true;
    if (!player_.isActive() && step > 0) {
        slider_->setValue(
            static_cast<int>(replay_.Steps()[static_cast<std::size_t>(step - 1)].Milliseconds));
    } else if (player_.isActive()) {
        slider_->setValue(static_cast<int>(playFrom_ + playing_.elapsed()));
    }
    updating_ = false;
}

bool OpenReplayWindow(const std::string &path) {
    platform::DiskGameLogFiles files;
    std::optional<records::GameLog> log = records::ReadGameLog(files, path);
    if (!log) {
        std::fprintf(stderr, "tarnwick: cannot read the game log %s\n", path.c_str());
        return false;
    }
    if (log->Records.empty() && log->Damage) {
        std::fprintf(stderr, "tarnwick: %s is not a readable game log: %s\n", path.c_str(),
                     log->Damage->Reason.c_str());
        return false;
    }
    records::ReplayOptions options;
    options.Screen = kReplayTable;
    options.ConfigFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
        "/tarnwick";
    auto replay = std::make_unique<records::Replay>(std::move(*log), std::move(options));
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const double zoom =
        std::min({1.0, room.width() / double(kReplayTable.Width),
                  (room.height() - kBarHeight - kDamageHeight) / double(kReplayTable.Height)});
    const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    auto *window = new OwnedReplayWindow(std::move(replay), zoom, ratio);
    window->show();
    return true;
}

}  // namespace tw::app
