// The replay window.
#include "app/replay_window.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

#include "app/practice_offer.h"
#include "app/replay_analyst.h"
#include "app/replay_bar.h"
#include "client/client.h"
#include "client/texts.h"
#include "platform/qt/art/art_paint.h"
#include "platform/qt/qt_clock.h"

namespace tw::app {

namespace {

// The replay lays its table out as the small table, which is made to be
// zoomed, and zooms it to the room its window gives it, as the live client
// zooms its table to the screen.
constexpr platform::ScreenSize kReplayLayout{800, 600};
// The play clock looks for the next step this often.
constexpr platform::Milliseconds kPlayInterval{50};
// The table's felt.
constexpr std::uint32_t kFeltGreen = 0x1F6B3A;
// The smallest window that still shows the table, the list and the bar.
constexpr QSize kSmallestWindow{560, 420};

QString Text(const char *utf8) {
    return QString::fromUtf8(utf8);
}

QString Clock(std::uint32_t milliseconds) {
    const std::uint32_t seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Owns the replay and the clock of a window opened by OpenReplayWindow.
class OwnedReplayWindow final : public QWidget {
public:
    OwnedReplayWindow(std::unique_ptr<records::Replay> replay, double ratio,
                      const std::string &path)
        : replay_(std::move(replay)) {
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        window_ = new ReplayWindow(*replay_, clock_, ratio);
        window_->OfferPractice(path, DefaultPracticeSetup());
        layout->addWidget(window_);
        setWindowTitle(window_->windowTitle());
        setMinimumSize(kSmallestWindow);
    }
    // The window goes before the replay and the clock it uses.
    ~OwnedReplayWindow() override { delete window_; }

private:
    std::unique_ptr<records::Replay> replay_;
    platform::qt::QtClock clock_;
    ReplayWindow *window_;
};

}  // namespace

// Shows the last frame painted of the replay's windows. The frame is one
// image, kept from step to step and made anew only when its size changes.
class FrameCanvas final : public QWidget {
public:
    FrameCanvas(QWidget *parent, std::function<void()> resized)
        : QWidget(parent), resized_(std::move(resized)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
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
    void resizeEvent(QResizeEvent *) override { resized_(); }

private:
    QImage frame_;
    std::function<void()> resized_;
};

ReplayWindow::ReplayWindow(records::Replay &replay, platform::Clock &clock, double devicePixelRatio)
    : replay_(replay), clock_(clock), devicePixelRatio_(devicePixelRatio) {
    setWindowTitle(Text(texts::kReplayTitle));
    replay_.Display().MainForm.BackColor = kFeltGreen;
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The replay is watched, not played: the picture takes no input.
    canvas_ = new FrameCanvas(this, [this] {
        FitTable();
        PaintFrame();
    });
    grid->addWidget(canvas_, 0, 0);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);

    side_ = new QWidget(this);
    auto *side = new QVBoxLayout(side_);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    moves_ = new QTableWidget(0, 4, side_);
    moves_->setHorizontalHeaderLabels(
        {Text(texts::kReplaySeatColumn), Text(texts::kReplayPlayColumn),
         Text(texts::kReplayMultiplierColumn), Text(texts::kReplayAdviceColumn)});
    side->addWidget(moves_, 1);
    progress_ = new QProgressBar(side_);
    progress_->setFormat(Text(texts::kReplayAnalysing) + QStringLiteral(" %v / %m"));
    side->addWidget(progress_);
    grid->addWidget(side_, 0, 1);
    FillMoveList();
    connect(moves_, &QTableWidget::itemClicked, this,
            [this](QTableWidgetItem *item) { MoveClicked(item->row(), item->column()); });
    analyses_.resize(replay_.Moves().size());
    const std::vector<records::LocalDecision> &decisions = replay_.LocalDecisions();
    progress_->setRange(0, static_cast<int>(decisions.size()));
    progress_->setValue(0);
    progress_->setVisible(!decisions.empty());
    if (!decisions.empty()) {
        analyst_ = std::make_unique<ReplayAnalyst>(
            decisions, this,
            [this](const records::MoveAnalysis &analysis) { ShowAnalysis(analysis); });
    }

    damage_ = new QLabel(this);
    damage_->setTextFormat(Qt::PlainText);
    damage_->setStyleSheet(
        QStringLiteral("QLabel { background: #1c2624; color: #ff9a5a;"
                       " padding: 3px 10px; }"));
    grid->addWidget(damage_, 1, 0, 1, 2);
    if (const auto &damage = replay_.Log().Damage) {
        const int whole = static_cast<int>(replay_.Steps().size());
        damage_->setText(Text(texts::kReplayDamagedBefore) + QString::number(whole) +
                         Text(texts::kReplayDamagedAfter));
        damage_->setToolTip(QString::fromStdString(damage->Reason));
    } else {
        damage_->hide();
    }

    bar_ = new WoodStrip(this);
    grid->addWidget(bar_, 2, 0, 1, 2);
    auto *row = new QHBoxLayout(bar_);
    const QColor purple = platform::qt::art::colour::kPurple;
    const QColor teal(0x2B, 0x80, 0x9A);
    first_ = new ArtButton(Text(texts::kReplayFirst), purple, bar_);
    previous_ = new ArtButton(Text(texts::kReplayPrevious), purple, bar_);
    play_ = new ArtButton(Text(texts::kReplayPlay), platform::qt::art::colour::kGreen, bar_);
    next_ = new ArtButton(Text(texts::kReplayNext), purple, bar_);
    last_ = new ArtButton(Text(texts::kReplayLast), purple, bar_);
    for (ArtButton *button : {first_, previous_, play_, next_, last_}) {
        row->addWidget(button);
    }
    row->addSpacing(12);
    for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
        ArtButton *speed = new ArtButton(Text(texts::kReplaySpeeds[i]), teal, bar_);
        speed->setCheckable(true);
        connect(speed, &ArtButton::clicked, this, [this, i] { SetSpeed(i); });
        speedButtons_[i] = speed;
        row->addWidget(speed);
    }
    row->addSpacing(12);
    slider_ = new QSlider(Qt::Horizontal, bar_);
    slider_->setRange(0, static_cast<int>(replay_.Duration()));
    row->addWidget(slider_, 1);
    position_ = new QLabel(bar_);
    row->addWidget(position_);

    new QShortcut(QKeySequence(Qt::Key_Home), this, [this] { ShowStep(1); });
    new QShortcut(QKeySequence(Qt::Key_Left), this,
                  [this] { ShowStep(replay_.CurrentStep() - 1); });
    new QShortcut(QKeySequence(Qt::Key_Space), this, [this] { TogglePlay(); });
    new QShortcut(QKeySequence(Qt::Key_Right), this,
                  [this] { ShowStep(replay_.CurrentStep() + 1); });
    new QShortcut(QKeySequence(Qt::Key_End), this,
                  [this] { ShowStep(static_cast<int>(replay_.Steps().size())); });
    connect(first_, &ArtButton::clicked, this, [this] { ShowStep(1); });
    connect(previous_, &ArtButton::clicked, this, [this] { ShowStep(replay_.CurrentStep() - 1); });
    connect(next_, &ArtButton::clicked, this, [this] { ShowStep(replay_.CurrentStep() + 1); });
    connect(last_, &ArtButton::clicked, this,
            [this] { ShowStep(static_cast<int>(replay_.Steps().size())); });
    connect(play_, &ArtButton::clicked, this, [this] { TogglePlay(); });
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (!updating_) {
            ShowStep(replay_.StepAt(static_cast<std::uint32_t>(value)));
        }
    });
    player_ = clock_.CreateTimer(kPlayInterval, [this] { PlayTick(); });
    SetSpeed(1);
    FitControls();
    Go(std::max(1, replay_.CurrentStep()));
    Refresh();
}

ReplayWindow::~ReplayWindow() = default;

void ReplayWindow::OfferPractice(const std::string &logPath, PracticeSetup setup) {
    practice_ =
        new PracticeOffer(this, QString::fromStdString(logPath),
                          QString::fromStdString(replay_.Log().Header.LoginId), std::move(setup));
    // At the foot of the move list, on the bar's wood: the bar itself has
    // no room to spare in a small window.
    auto *strip = new WoodStrip(side_);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 6, 6, 4);
    again_ = new ArtButton(QString::fromUtf8("再来一局"), platform::qt::art::colour::kGreen, strip);
    again_->setObjectName("PracticeButton");
    row->addWidget(again_);
    side_->layout()->addWidget(strip);
    connect(again_, &ArtButton::clicked, practice_, &PracticeOffer::Ask);
    FitControls();
}

void ReplayWindow::FillMoveList() {
    const auto &moves = replay_.Moves();
    moves_->setRowCount(static_cast<int>(moves.size()));
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const records::ReplayMove &move = moves[i];
        const int row = static_cast<int>(i);
        // Names come from the wire: the items show plain text.
        moves_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(move.Seat)));
        moves_->setItem(row, 1,
                        new QTableWidgetItem(move.Passed ? Text(texts::kReplayPass)
                                                         : QString::fromStdString(move.Cards)));
        auto *multiplier =
            new QTableWidgetItem(Text(texts::kReplayTimes) + QString::number(move.Multiplier));
        multiplier->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        moves_->setItem(row, 2, multiplier);
        moves_->setItem(row, 3, new QTableWidgetItem);
        for (int column = 0; column < 4; ++column) {
            moves_->item(row, column)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    }
    for (const records::LocalDecision &decision : replay_.LocalDecisions()) {
        moves_->item(static_cast<int>(decision.Move), 3)->setText(QStringLiteral("…"));
    }
}

void ReplayWindow::ShowAnalysis(const records::MoveAnalysis &analysis) {
    if (analysis.Move >= analyses_.size()) {
        return;
    }
    analyses_[analysis.Move] = analysis;
    const auto percent = [](double chance) {
        return QString::number(std::lround(chance * 100)) + QLatin1Char('%');
    };
    // The bot's play (or that it agrees) and the side's chance with it,
    // then with the play made; the tip says which is which.
    QString text =
        analysis.Differs
            ? QString::fromStdString(analysis.ChoiceText) + QLatin1Char('\n') +
                  percent(analysis.WinBefore) + QStringLiteral("→") + percent(analysis.WinAfter)
            : Text(texts::kReplaySameAsMade) + QLatin1Char(' ') + percent(analysis.WinBefore);
    QString tip = Text(texts::kReplayChanceTip) + percent(analysis.WinBefore);
    if (analysis.Differs) {
        tip += Text(texts::kReplayChanceTipMine) + percent(analysis.WinAfter);
    }
    QTableWidgetItem *item = moves_->item(static_cast<int>(analysis.Move), 3);
    item->setText(text);
    item->setToolTip(tip);
    if (analysis.Differs) {
        // Where the bot would have played otherwise: the moves worth a look.
        item->setForeground(QColor(0xFF, 0xCF, 0x4A));
    }
    progress_->setValue(progress_->value() + 1);
    if (progress_->value() >= progress_->maximum()) {
        progress_->hide();
    }
    QMetaObject::invokeMethod(moves_, &QTableWidget::resizeRowsToContents, Qt::QueuedConnection);
}

void ReplayWindow::MoveClicked(int row, int column) {
    if (row < 0 || updating_ || static_cast<std::size_t>(row) >= replay_.Moves().size()) {
        return;
    }
    const auto move = static_cast<std::size_t>(row);
    const std::optional<records::MoveAnalysis> &analysis = analyses_[move];
    if (column == 3 && analysis && !analysis->Choice.IsPass()) {
        player_->SetEnabled(false);
        replay_.ShowAlternative(move, analysis->Choice.Cards);
        frameStale_ = true;
        Refresh();
        return;
    }
    ShowStep(replay_.Moves()[move].Step);
}

void ReplayWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    FitControls();
}

void ReplayWindow::FitControls() {
    // The bar and the list grow with the window, as the table does.
    const int barHeight = std::max(40, height() / 17);
    const int buttonHeight = barHeight - 12;
    const int words = std::max(12, static_cast<int>(std::lround(buttonHeight * 0.5)));
    bar_->setFixedHeight(barHeight);
    bar_->layout()->setContentsMargins(8, 7, 8, 5);
    bar_->layout()->setSpacing(std::max(4, barHeight / 8));
    for (ArtButton *button : {first_, previous_, play_, next_, last_}) {
        button->setFixedSize(buttonHeight * 2, buttonHeight);
    }
    for (ArtButton *speed : speedButtons_) {
        speed->setFixedSize(static_cast<int>(buttonHeight * 1.5), buttonHeight);
    }
    StyleReadout(*position_, words);
    StyleSlider(*slider_, buttonHeight);
    slider_->setMinimumWidth(buttonHeight * 2);
    const int listWidth = std::clamp(width() / 4, 280, 480);
    side_->setFixedWidth(listWidth);
    if (again_ != nullptr) {
        again_->setFixedSize(std::min(buttonHeight * 4, listWidth - 12), buttonHeight);
    }
    StyleMoveList(*moves_, std::max(12, static_cast<int>(std::lround(barHeight * 0.34))));
    QHeaderView *header = moves_->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->setSectionResizeMode(3, QHeaderView::Fixed);
    header->resizeSection(0, listWidth * 21 / 100);
    header->resizeSection(2, listWidth * 12 / 100);
    header->resizeSection(3, listWidth * 36 / 100);
    StyleProgress(*progress_, std::max(12, static_cast<int>(std::lround(barHeight * 0.3))));
    // A long play (a plane with its wings) wraps onto a second line once
    // the columns have their widths.
    QMetaObject::invokeMethod(moves_, &QTableWidget::resizeRowsToContents, Qt::QueuedConnection);
}

void ReplayWindow::FitTable() {
    const QSize room = canvas_->size();
    const platform::Form &main = replay_.Display().MainForm;
    const platform::Element &table = main("Pic1");
    if (room.isEmpty() || table.Width <= 0 || table.Height <= 0) {
        return;
    }
    const double zoom = std::min(room.width() / static_cast<double>(table.Width),
                                 room.height() / static_cast<double>(table.Height));
    frameStale_ = true;
    if (art_ && std::abs(zoom - zoom_) < 1e-9) {
        return;
    }
    // The pictures are drawn afresh at the new zoom's resolution.
    zoom_ = zoom;
    art_ = std::make_unique<platform::qt::art::PictureArt>(zoom * devicePixelRatio_);
    auto pictures = [this](int id) { return art_->Picture(id); };
    table_ = std::make_unique<platform::qt::FormView>(replay_.Display().MainForm, pictures);
    table_->SetZoom(zoom);
    // As on a screen of another shape than the table: the felt and the two
    // bars run on to the canvas's edges.
    using Span = platform::qt::FormView::Span;
    table_->SpanWindow("Pic1", Span::Fill);
    table_->SpanWindow("imgDinglan", Span::Extend);
    table_->SpanWindow("imgDilan", Span::Extend);
    sheet_ = std::make_unique<platform::qt::FormView>(replay_.Display().Score, pictures);
    sheet_->SetZoom(zoom);
}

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
    playAt_ = StepTime(replay_.CurrentStep());
    playClock_ = clock_.Now();
    Refresh();
}

std::uint32_t ReplayWindow::StepTime(int step) const {
    const auto &steps = replay_.Steps();
    return step > 0 && step <= static_cast<int>(steps.size())
               ? steps[static_cast<std::size_t>(step - 1)].Milliseconds
               : 0;
}

void ReplayWindow::TogglePlay() {
    if (player_->Enabled()) {
        player_->SetEnabled(false);
    } else {
        if (replay_.CurrentStep() >= static_cast<int>(replay_.Steps().size())) {
            Go(1);
        }
        playAt_ = StepTime(replay_.CurrentStep());
        playClock_ = clock_.Now();
        player_->SetEnabled(true);
    }
    Refresh();
}

void ReplayWindow::PlayTick() {
    const platform::Milliseconds now = clock_.Now();
    playAt_ += static_cast<double>((now - playClock_).count()) * kSpeeds[speed_];
    playClock_ = now;
    const auto at = static_cast<std::uint32_t>(std::min<double>(playAt_, replay_.Duration()));
    const int step = replay_.StepAt(at);
    if (step != replay_.CurrentStep()) {
        Go(step);
    }
    if (replay_.CurrentStep() >= static_cast<int>(replay_.Steps().size())) {
        player_->SetEnabled(false);
    }
    Refresh();
}

void ReplayWindow::SetSpeed(std::size_t speed) {
    if (player_->Enabled()) {
        // The time played so far counts at the speed it was played at.
        const platform::Milliseconds now = clock_.Now();
        playAt_ += static_cast<double>((now - playClock_).count()) * kSpeeds[speed_];
        playClock_ = now;
    }
    speed_ = std::min(speed, kSpeeds.size() - 1);
    for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
        speedButtons_[i]->setChecked(i == speed_);
    }
}

void ReplayWindow::PaintFrame() {
    if (!table_) {
        return;
    }
    bool made = false;
    QImage &frame = canvas_->Frame(devicePixelRatioF(), made);
    // The play clock refreshes the bar every 50 ms; the table is painted
    // again only when the step moved or the canvas changed.
    if (!frameStale_ && !made) {
        return;
    }
    frameStale_ = false;
    // The table stands centred across the canvas, its felt and bars run on
    // to the canvas's sides, and at the canvas's foot, on the bar. Height
    // to spare goes to a header of the bars' wood above it, with the
    // replay's title, its place and its time.
    platform::Form &main = replay_.Display().MainForm;
    const QSize room = canvas_->size();
    const platform::Element &table = std::as_const(main)("Pic1");
    main.Width = static_cast<int>(std::ceil(room.width() / zoom_));
    main.Height = table.Height;
    // The view's window is whole table pixels and may reach a little past
    // the canvas: the table stands centred in it.
    table_->SetTableOrigin((std::lround(main.Width * zoom_) / zoom_ - table.Width) / 2, 0);
    const int header =
        std::max(0, room.height() - static_cast<int>(std::lround(table.Height * zoom_)));
    table_->Sync();
    sheet_->Sync();
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        if (header > 0) {
            PaintHeader(painter, QRectF(0, 0, room.width(), header));
        }
        table_->render(&painter, QPoint(0, header));
        if (sheetShown_) {
            // The sheet stands where the live client put it over its table.
            const platform::Form &score = replay_.Display().Score;
            const platform::Form &live = replay_.Table().forms.MainForm;
            sheet_->render(
                &painter,
                table_->TableOrigin() + QPoint(0, header) +
                    QPoint(static_cast<int>(std::lround((score.Left - live.Left) * zoom_)),
                           static_cast<int>(std::lround((score.Top - live.Top) * zoom_))));
        }
    }
    canvas_->update();
}

void ReplayWindow::PaintHeader(QPainter &painter, const QRectF &box) const {
    namespace art = platform::qt::art;
    art::PaintWood(painter, box, false);
    QString title = Text(texts::kReplayTitle);
    const std::string &place = std::as_const(replay_.Display().MainForm)("Location").Caption;
    if (!place.empty()) {
        title += QStringLiteral("  ·  ") + QString::fromStdString(place);
    }
    if (const std::int64_t start = replay_.Log().Header.StartSeconds; start > 0) {
        title += QStringLiteral("  ·  ") +
                 QDateTime::fromSecsSinceEpoch(start).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    const qreal most = std::min(box.height() * 0.45, 26 * zoom_);
    const QRectF room = box.adjusted(8, 0, -8, 0);
    art::DrawWords(painter, room, title, art::FittingSize(title, room.size(), most),
                   art::colour::kGold, art::colour::kWoodDark, 2.0);
}

void ReplayWindow::Refresh() {
    PaintFrame();
    const int step = replay_.CurrentStep();
    const int steps = static_cast<int>(replay_.Steps().size());
    const bool playing = player_->Enabled();
    const std::uint32_t at =
        playing ? static_cast<std::uint32_t>(std::min<double>(playAt_, replay_.Duration()))
                : StepTime(step);
    position_->setText(Text(texts::kReplayStepBefore) + QString::number(step) +
                       Text(texts::kReplayStepMiddle) + QString::number(steps) +
                       Text(texts::kReplayStepAfter) + QStringLiteral("  ") + Clock(at) +
                       QStringLiteral(" / ") + Clock(replay_.Duration()));
    play_->setText(Text(playing ? texts::kReplayPause : texts::kReplayPlay));
    first_->setEnabled(step > 1);
    previous_->setEnabled(step > 1);
    next_->setEnabled(step < steps);
    last_->setEnabled(step < steps);
    updating_ = true;
    slider_->setValue(static_cast<int>(at));
    // The move list marks the last move the table shows.
    const auto &moves = replay_.Moves();
    int shown = -1;
    for (std::size_t i = 0; i < moves.size() && moves[i].Step <= step; ++i) {
        shown = static_cast<int>(i);
    }
    if (shown < 0) {
        moves_->clearSelection();
    } else if (shown != moves_->currentRow()) {
        moves_->selectRow(shown);
        moves_->scrollToItem(moves_->item(shown, 0));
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
    options.Screen = kReplayLayout;
    options.ConfigFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
        "/tarnwick";
    auto replay = std::make_unique<records::Replay>(std::move(*log), std::move(options));
    QScreen *screen = QGuiApplication::primaryScreen();
    const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    auto *window = new OwnedReplayWindow(std::move(replay), ratio, path);
    // As the live table fills the screen, the replay opens over the
    // screen's whole room: maximised where a window manager fits it and its
    // frame to the room, and of the room's size where none does.
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    window->setGeometry(room);
    window->showMaximized();
    return true;
}

}  // namespace tw::app
