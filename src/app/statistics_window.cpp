// The statistics window: figures in labels on dark glass, the two pictures,
// and the reset and close buttons on the bars' wood.
#include "app/statistics_window.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "app/replay_bar.h"
#include "app/statistics_charts.h"
#include "client/texts.h"
#include "platform/qt/art/art_paint.h"
#include "records/statistics_figures.h"

namespace tw::app {
namespace {

namespace art = platform::qt::art;

// The dialogs' dark body, as the score sheet and the records window have it.
const QColor kDialogBody{0x24, 0x1A, 0x14};
// Names and the player line are gold, values a paler yellow, and the unreadable-store notice
// orange; each is applied as a label style sheet, not through the window's palette.
constexpr const char *kNameStyle = "QLabel { color: #f2c94c; }";
constexpr const char *kValueStyle = "QLabel { color: #fff2b0; }";
constexpr const char *kNoticeStyle = "QLabel { color: #ff9a5a; }";
// The window's share of the screen's room, and its size on the smallest screen.
constexpr double kScreenShare = 0.8;
constexpr int kSmallestWidth = 900;
constexpr int kSmallestHeight = 640;
constexpr int kMostWidth = 1280;
constexpr int kMostHeight = 860;
// The words' pixel size per pixel of the window's height, and its bounds:
// 14 at 1024 x 768, some 19 on a 1920 x 1080 screen.
constexpr double kWordShare = 0.022;
// The window's height starts within 640 to 860, so words start between about 14.1 and 18.9; the
// upper bound of 24 is reached only once the window is dragged to about 1091 pixels tall.
constexpr double kSmallestWords = 14;
constexpr double kLargestWords = 24;
// The figures' lines: games, two roles, gold won, lost and net, streaks,
// bombs, springs, kicks, the length of a game.
constexpr std::size_t kFigureLines = 11;

// The texts are UTF-8 C strings; this turns one into a QString that can take arg() fillers.
QString Text(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// Only a gain gets an explicit sign: 250 reads "+250", while 0 reads "0" and -80 reads "-80".
QString Gold(std::int64_t amount) {
    return amount > 0 ? QStringLiteral("+%1").arg(amount) : QString::number(amount);
}

// With no rate from records::WinRate, the role shows the no-rate text. Otherwise the rate has one
// decimal (66.666 gives "66.7") and comes with the games count, and that whole text fills the
// third slot after wins and losses.
QString RoleText(const records::RoleFigures &role) {
    const std::optional<double> rate = records::WinRate(role);
    const QString rateText =
        rate ? Text(texts::kStatisticsRate).arg(QString::number(*rate, 'f', 1)).arg(role.Games)
             : Text(texts::kStatisticsNoRate);
    return Text(texts::kStatisticsRole).arg(role.Wins).arg(role.Losses).arg(rateText);
}

// Each label is parented to the given widget, so Qt deletes it with the window.
QLabel *PlainLabel(QWidget *parent, const char *style) {
    auto *label = new QLabel(parent);
    // Login ids come from the game hall: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QLatin1String(style));
    return label;
}

}  // namespace

// Built top to bottom: player line, hidden notice, the figure grid beside the two pictures
// (stretch 5 to 6), the practice line, then the wood bar with the buttons. The window is then
// sized, centred and filled.
StatisticsWindow::StatisticsWindow(platform::StatisticsStore &store, std::string loginId,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window), store_(store), loginId_(std::move(loginId)) {
    setWindowTitle(Text(texts::kStatisticsTitle));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 0);
    player_ = PlainLabel(this, kNameStyle);
    column->addWidget(player_);
    notice_ = PlainLabel(this, kNoticeStyle);
    notice_->setText(Text(texts::kStatisticsUnreadable));
    notice_->hide();
    column->addWidget(notice_);

    auto *body = new QHBoxLayout;
    column->addLayout(body, 1);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(14);
    grid_->setVerticalSpacing(8);
    // The rows are made empty here and filled by index in ShowFigures, so kFigureLines must equal
    // the number of SetLine calls there (eleven), or lines_[line] runs past the end.
    for (std::size_t i = 0; i < kFigureLines; ++i) {
        FigureLine line{PlainLabel(this, kNameStyle), PlainLabel(this, kValueStyle)};
        grid_->addWidget(line.Name, static_cast<int>(i), 0, Qt::AlignLeft | Qt::AlignTop);
        grid_->addWidget(line.Value, static_cast<int>(i), 1, Qt::AlignLeft | Qt::AlignTop);
        lines_.push_back(line);
    }
    // A stretching row below the last figure keeps the figures packed at the top.
    grid_->setRowStretch(static_cast<int>(kFigureLines), 1);
    grid_->setColumnStretch(1, 1);
    body->addLayout(grid_, 5);
    auto *pictures = new QVBoxLayout;
    plot_ = new GoldPlot(this);
    rates_ = new RateChart(this);
    pictures->addWidget(plot_, 1);
    pictures->addWidget(rates_, 1);
    body->addLayout(pictures, 6);

    practice_ = PlainLabel(this, kValueStyle);
    column->addWidget(practice_);

    auto *bar = new WoodStrip(this);
    column->addWidget(bar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 8);
    reset_ = new ArtButton(Text(texts::kStatisticsReset), art::colour::kRed, bar);
    close_ = new ArtButton(Text(texts::kStatisticsClose), art::colour::kPurple, bar);
    ArtButton *close = close_;
    row->addWidget(reset_);
    row->addStretch(1);
    row->addWidget(close);
    connect(reset_, &ArtButton::clicked, this, [this] { AskReset(); });
    // this-> is needed: inside the constructor, the local close hides QWidget::close.
    connect(close, &ArtButton::clicked, this, [this] { this->close(); });

    QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen, the window is sized as if for 1024 x 768.
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // For example, room of 1920 x 1040 gives 1536 x 832, clamped to 1280 x 832.
    resize(
        std::clamp(static_cast<int>(room.width() * kScreenShare), kSmallestWidth, kMostWidth),
        std::clamp(static_cast<int>(room.height() * kScreenShare), kSmallestHeight, kMostHeight));
    // This puts the window's centre on the room's centre: 1280 x 832 in a 1920 x 1040 room at the
    // origin lands at about (320, 104).
    move(room.center() - rect().center());
    Refresh();
}

void StatisticsWindow::SetPlayer(std::string loginId) {
    loginId_ = std::move(loginId);
    Refresh();
}

// When the store cannot read the games, the notice shows, reset is disabled, and the figures are
// computed from an empty span, so no earlier player's figures are left on screen.
void StatisticsWindow::Refresh() {
    player_->setText(Text(texts::kStatisticsPlayer).arg(QString::fromStdString(loginId_)));
    const std::optional<std::vector<platform::GameResult>> games = store_.Games(loginId_);
    notice_->setVisible(!games);
    reset_->setEnabled(games.has_value());
    ShowFigures(games ? std::span<const platform::GameResult>(*games)
                      : std::span<const platform::GameResult>());
}

void StatisticsWindow::SetLine(std::size_t line, const char *name, const QString &value) {
    lines_[line].Name->setText(Text(name));
    lines_[line].Value->setText(value);
}

void StatisticsWindow::ShowFigures(std::span<const platform::GameResult> games) {
    const records::StatisticsFigures f = records::FiguresOf(games);
    std::size_t line = 0;
    SetLine(line++, texts::kStatisticsGames,
            QString::number(f.Games) + Text(texts::kStatisticsUnit));
    SetLine(line++, texts::kStatisticsLandlord, RoleText(f.Landlord));
    SetLine(line++, texts::kStatisticsFarmer, RoleText(f.Farmer));
    SetLine(line++, texts::kStatisticsGoldWon, Gold(f.GoldWon));
    // Negated so that losses read with a minus: a GoldLost of 80 shows "-80".
    SetLine(line++, texts::kStatisticsGoldLost, Gold(-f.GoldLost));
    SetLine(line++, texts::kStatisticsGoldNet, Gold(f.GoldWon - f.GoldLost));
    SetLine(line++, texts::kStatisticsStreaks,
            Text(texts::kStatisticsStreaksValue).arg(f.LongestWinStreak).arg(f.LongestLossStreak));
    SetLine(line++, texts::kStatisticsBombs,
            Text(texts::kStatisticsBombsValue).arg(f.Bombs).arg(f.Rockets));
    SetLine(line++, texts::kStatisticsSprings,
            Text(texts::kStatisticsSpringsValue).arg(f.LandlordSprings).arg(f.FarmerSprings));
    SetLine(line++, texts::kStatisticsKicks,
            Text(texts::kStatisticsKicksValue)
                .arg(f.Kicks)
                .arg(f.KickedGamesWon)
                .arg(f.KickedGamesLost));
    QString length = Text(texts::kStatisticsNoLength);
    if (f.AverageLengthMs) {
        // Rounded to the nearest second: 94,600 ms gives 95 s, shown as 1 and 35; 94,400 ms gives
        // 94 s.
        const std::int64_t seconds = (*f.AverageLengthMs + 500) / 1000;
        length = Text(texts::kStatisticsLengthValue)
                     .arg(seconds / 60)
                     .arg(seconds % 60)
                     .arg(f.TimedGames);
    }
    SetLine(line++, texts::kStatisticsLength, length);
    practice_->setText(Text(texts::kStatisticsPractice).arg(f.PracticeGames));
    // The practice line shows only when there were practice games.
    practice_->setVisible(f.PracticeGames > 0);
    // Both pictures are rebuilt from the same games as the figures.
    plot_->SetCurve(records::GoldCurve(games));
    rates_->SetBlocks(records::RatesPerBlock(games));
}

void StatisticsWindow::AskReset() {
    // A second press while the question is open brings that box forward instead of opening
    // another.
    if (question_) {
        question_->raise();
        return;
    }
    // Asked without a nested loop: the table keeps running behind it.
    auto *question =
        new QMessageBox(QMessageBox::Question, Text(texts::kStatisticsReset),
                        Text(texts::kStatisticsResetQuestion).arg(QString::fromStdString(loginId_)),
                        QMessageBox::Yes | QMessageBox::No, this);
    question->setTextFormat(Qt::PlainText);
    question->setDefaultButton(QMessageBox::No);
    question->setAttribute(Qt::WA_DeleteOnClose);
    // question_ is a QPointer, so it also clears itself if the box is destroyed some other way.
    question_ = question;
    connect(question, &QMessageBox::finished, this, [this](int answer) {
        // The box goes later, with the events; the question is over now.
        question_ = nullptr;
        if (answer != QMessageBox::Yes) {
            return;
        }
        // A failed clear gets its own warning box, which deletes itself when closed. Refresh runs
        // either way, so the window shows whatever the store now holds.
        if (!store_.ClearGames(loginId_)) {
            auto *failed =
                new QMessageBox(QMessageBox::Warning, Text(texts::kStatisticsReset),
                                Text(texts::kStatisticsResetFailed), QMessageBox::Ok, this);
            failed->setTextFormat(Qt::PlainText);
            failed->setAttribute(Qt::WA_DeleteOnClose);
            failed->open();
        }
        Refresh();
    });
    // open() shows the box window-modal and returns at once; the answer arrives through finished.
    question->open();
}

void StatisticsWindow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), kDialogBody);
    art::DrawGoldFrame(painter, QRectF(rect()));
}

void StatisticsWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // For example, a 640-pixel-high window gives words of 14.08.
    const double words = std::clamp(height() * kWordShare, kSmallestWords, kLargestWords);
    // The labels' style sheets keep them from taking the window's font.
    const QFont font = art::ArtFont(words, false);
    for (const FigureLine &line : lines_) {
        line.Name->setFont(font);
        line.Value->setFont(font);
    }
    notice_->setFont(font);
    practice_->setFont(font);
    // The player's name is bold and a fifth larger: 14 becomes 16.8.
    player_->setFont(art::ArtFont(words * 1.2, true));
    grid_->setVerticalSpacing(static_cast<int>(words * 0.8));
    // At words of 14, the rows are 11 apart and both buttons are 84 x 30.
    const QSize button(static_cast<int>(words * 6), static_cast<int>(words * 2.2));
    reset_->setFixedSize(button);
    close_->setFixedSize(button);
}

void StatisticsWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Reading again on every show catches games added or cleared while the window was hidden.
    Refresh();
}

// WA_DeleteOnClose deletes a closed window and the QPointer then reads null, so the next call
// builds a new top-level window.
void ShowStatisticsWindow(QPointer<StatisticsWindow> &window, platform::StatisticsStore &store,
                          const std::string &loginId) {
    if (window) {
        window->SetPlayer(loginId);
    } else {
        window = new StatisticsWindow(store, loginId);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace tw::app
