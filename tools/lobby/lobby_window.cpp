// The game hall's window.
#include "lobby/lobby_window.h"

#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <utility>

#include "lobby/command_line_builder.h"
#include "lobby/lobby_texts.h"
#include "lobby/message_names.h"

namespace tw::lobby {
namespace {

// How often a closing hall looks whether its tables have ended.
constexpr unsigned long kClosePollMs = 50;

// Creates an empty edit, gives it an object name so it can be found by that name, and adds it as a
// labelled form row. The form takes ownership, so the returned pointer is only for reading and
// writing the edit.
QLineEdit *AddLineEdit(QFormLayout *form, const char *label, const char *name) {
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
}

// Like AddLineEdit, but for a spin box limited to [low, high]. A value set later outside that
// range is clamped by QSpinBox: a ServerPort of 0 in SeatFields shows as 1.
QSpinBox *AddNumber(QFormLayout *form, const char *label, const char *name, int low, int high) {
    auto *box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    form->addRow(QString::fromUtf8(label), box);
    return box;
}

}  // namespace

// QProcess fills in pid only on success. The empty working directory lets the child inherit the
// hall's own directory.
std::optional<qint64> StartDetached(const QString &program, const QStringList &arguments) {
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, QString(), &pid)) {
        return std::nullopt;
    }
    return pid;
}

// Because of the short-circuit, the stat file is only opened for a positive pid. A pid of 0 or
// less, or a file that cannot be opened because no such process exists, counts as not running.
bool ProcessRuns(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly)) {
        return false;
    }
    // "pid (name) state ...": the name may hold spaces and brackets, so the
    // state is found after the last ')'.
    const QByteArray line = status.readLine();
    const qsizetype end = line.lastIndexOf(')');
    // The state letter sits two characters after the last ')'. For "42 (a) b) S 1", the last ')'
    // is at index 8, so index 10 holds 'S' and the process runs. The size check covers a line cut
    // short, and 'Z' or 'X' count as ended.
    return end >= 0 && end + 2 < line.size() && line[end + 2] != 'Z' && line[end + 2] != 'X';
}

// Builds the rows in SeatFields order, then the status label, the request buttons and the message
// list. Every widget ends up owned through a layout. Listening does not start here; the caller
// must call StartListening.
LobbyWindow::LobbyWindow(platform::WindowMessages &messages, ProcessStarter starter,
                         QString clientPath, const SeatFields &fields, QWidget *parent)
    : QWidget(parent),
      messages_(messages),
      starter_(std::move(starter)),
      clientPath_(std::move(clientPath)) {
    setWindowTitle(QString::fromLatin1(kLobbyCaption));

    constexpr int kPortMax = std::numeric_limits<quint16>::max();
    auto *seatBox = new QGroupBox(QString::fromUtf8(texts::kSeatGroup));
    auto *form = new QFormLayout(seatBox);
    loginId_ = AddLineEdit(form, texts::kLoginId, "loginId");
    loginKey_ = AddLineEdit(form, texts::kLoginKey, "loginKey");
    loginKey_->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    serverHost_ = AddLineEdit(form, texts::kServerHost, "serverHost");
    serverPort_ = AddNumber(form, texts::kServerPort, "serverPort", 1, kPortMax);
    locationText_ = AddLineEdit(form, texts::kLocationText, "locationText");
    // The whole qint16 range can be entered, not only kConnectDirect and kConnectProxy, so the
    // "other" case from the hint can be chosen.
    connectMode_ =
        AddNumber(form, texts::kConnectMode, "connectMode", std::numeric_limits<qint16>::min(),
                  std::numeric_limits<qint16>::max());
    auto *modeHint = new QLabel(QString::fromUtf8(texts::kConnectModeHint));
    // Plain text keeps the hint, and later the status, from ever being read as markup.
    modeHint->setTextFormat(Qt::PlainText);
    form->addRow(QString(), modeHint);
    proxyHost_ = AddLineEdit(form, texts::kProxyHost, "proxyHost");
    proxyPort_ = AddNumber(form, texts::kProxyPort, "proxyPort", 0, kPortMax);
    proxyUser_ = AddLineEdit(form, texts::kProxyUser, "proxyUser");
    proxyPassword_ = AddLineEdit(form, texts::kProxyPassword, "proxyPassword");
    proxyPassword_->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    auto *seatButton = new QPushButton(QString::fromUtf8(texts::kSeatButton));
    seatButton->setObjectName(QStringLiteral("seat"));
    // Seat's result is dropped here; a failure only shows in the status label.
    connect(seatButton, &QPushButton::clicked, this, [this] { Seat(); });
    form->addRow(seatButton);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);

    auto *tableBox = new QGroupBox(QString::fromUtf8(texts::kTableGroup));
    auto *requests = new QHBoxLayout(tableBox);
    // Each button keeps its own number. Its object name becomes e.g. "post22", and its caption is
    // the same name the log shows for that request.
    for (std::uint32_t number : {kAskConnect, kAskLeave, kAskLeaveNow, kAskStatus}) {
        auto *button = new QPushButton(DescribeRequest(number));
        button->setObjectName(QStringLiteral("post%1").arg(number));
        connect(button, &QPushButton::clicked, this, [this, number] { PostToTable(number); });
        requests->addWidget(button);
    }

    auto *logBox = new QGroupBox(QString::fromUtf8(texts::kMessagesGroup));
    auto *logLayout = new QVBoxLayout(logBox);
    log_ = new QListWidget;
    log_->setObjectName(QStringLiteral("messages"));
    logLayout->addWidget(log_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(seatBox);
    layout->addWidget(status_);
    layout->addWidget(tableBox);
    // A stretch of 1 gives all spare height to the message list.
    layout->addWidget(logBox, 1);

    // This runs last so that every spin box already has its range when the values arrive.
    SetFields(fields);
}

// The listener captures this, so a claim still held must end before the window goes. After
// CloseHall, listening_ is already false.
LobbyWindow::~LobbyWindow() {
    // The procedure points at this window.
    if (listening_) {
        messages_.StopListening(kLobbyCaption);
    }
}

bool LobbyWindow::StartListening() {
    // listening_ records whether this window holds the caption, so only a held claim is stopped
    // later.
    listening_ = messages_.Listen(kLobbyCaption, [this](const platform::WindowMessage &message) {
        return HandleMessage(message);
    });
    return listening_;
}

// Every message is logged first. Only a system command whose WParam is restore or minimise changes
// the window; anything else is only listed, and the answer is always 0. The flag keeps changeEvent
// from taking this restore for the user's and asking the table back.
std::uint32_t LobbyWindow::HandleMessage(const platform::WindowMessage &message) {
    Log(QString::fromUtf8(texts::kReceivedFrom) + DescribeReceived(message));
    if (message.Number == platform::kSysCommand) {
        changingStateItself_ = true;
        if (message.WParam == platform::kCommandRestore) {
            showNormal();
            raise();
            activateWindow();
        } else if (message.WParam == platform::kCommandMinimise) {
            showMinimized();
        }
        changingStateItself_ = false;
    }
    return 0;
}

// The flag mutes changeEvent, so the table is asked back here directly, after the hall is shown.
void LobbyWindow::BringBackTable() {
    changingStateItself_ = true;
    showNormal();
    raise();
    activateWindow();
    changingStateItself_ = false;
    AskTableBack();
}

void LobbyWindow::AskTableBack() {
    // Nothing to ask while no table runs.
    if (!messages_.Exists(kTableCaption)) {
        return;
    }
    // LParam is 0. The log line writes number/WParam, in the same form DescribeReceived uses for
    // system commands.
    messages_.Post(kTableCaption, {platform::kSysCommand, platform::kCommandRestore, 0});
    Log(QString::fromUtf8(texts::kPostedTo) +
        QStringLiteral("%1/%2 ").arg(platform::kSysCommand).arg(platform::kCommandRestore) +
        QString::fromUtf8(texts::kAskRestoreTable));
}

// Only F1 with no modifier is taken; Shift+F1 and others go on to QWidget.
void LobbyWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        BringBackTable();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The base class is called first. Only a change from minimised to not minimised that the hall did
// not make itself asks the table back, e.g. the user restoring it from the taskbar. Leaving the
// maximised state does not.
void LobbyWindow::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || changingStateItself_) {
        return;
    }
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    if ((change->oldState() & Qt::WindowMinimized) != 0 && !isMinimized()) {
        AskTableBack();
    }
}

// Existence is checked first, so a missing table gives a log line with the number instead of a
// post. WParam and LParam are always 0.
void LobbyWindow::PostToTable(std::uint32_t number) {
    if (!messages_.Exists(kTableCaption)) {
        Log(QString::fromUtf8(texts::kNoTable).arg(number));
        return;
    }
    messages_.Post(kTableCaption, {number, 0, 0});
    Log(QString::fromUtf8(texts::kPostedTo) + DescribeRequest(number));
}

// BuildCommandLine checks the fields before anything starts. On a problem, nothing is started and
// started_ is unchanged.
bool LobbyWindow::Seat() {
    const BuiltCommandLine built = BuildCommandLine(Fields());
    if (built.Problem) {
        SetStatus(DescribeProblem(*built.Problem));
        return false;
    }
    // One argument: the table reads the whole command line as one text.
    const std::optional<qint64> pid = starter_(clientPath_, {built.Line});
    if (!pid) {
        SetStatus(QString::fromUtf8(texts::kCannotStart).arg(clientPath_));
        return false;
    }
    // Each successful Seat adds one pid, so seating twice leaves two tables for CloseHall to wait
    // for.
    started_.push_back(*pid);
    // Not the command line itself: it carries the key and the proxy password.
    const QString seated = QString::fromUtf8(texts::kSeated).arg(clientPath_).arg(*pid);
    SetStatus(seated);
    Log(seated);
    return true;
}

// This blocks the calling thread without handling events. It stops listening, posts leave-now,
// then polls every 50 ms until no started pid runs or the deadline passes. With started_ empty it
// returns after the first check; with a 5000 ms wait it makes about 100 polls at most.
void LobbyWindow::CloseHall(std::chrono::milliseconds wait) {
    // First the caption goes, so that the table finds no hall from now on.
    if (listening_) {
        messages_.StopListening(kLobbyCaption);
        listening_ = false;
    }
    // Going through PostToTable means a missing table is only logged.
    PostToTable(kAskLeaveNow);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const bool tableRuns = std::any_of(started_.begin(), started_.end(), ProcessRuns);
        if (!tableRuns || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        QThread::msleep(kClosePollMs);
    }
}

SeatFields LobbyWindow::Fields() const {
    SeatFields fields;
    fields.LoginId = loginId_->text();
    fields.LoginKey = loginKey_->text();
    fields.ServerHost = serverHost_->text();
    fields.ServerPort = serverPort_->value();
    fields.LocationText = locationText_->text();
    fields.ConnectMode = connectMode_->value();
    fields.ProxyHost = proxyHost_->text();
    fields.ProxyPort = proxyPort_->value();
    fields.ProxyUser = proxyUser_->text();
    fields.ProxyPassword = proxyPassword_->text();
    return fields;
}

void LobbyWindow::SetFields(const SeatFields &fields) {
    loginId_->setText(fields.LoginId);
    loginKey_->setText(fields.LoginKey);
    serverHost_->setText(fields.ServerHost);
    serverPort_->setValue(fields.ServerPort);
    locationText_->setText(fields.LocationText);
    connectMode_->setValue(fields.ConnectMode);
    proxyHost_->setText(fields.ProxyHost);
    proxyPort_->setValue(fields.ProxyPort);
    proxyUser_->setText(fields.ProxyUser);
    proxyPassword_->setText(fields.ProxyPassword);
}

QString LobbyWindow::Status() const {
    return status_->text();
}

QStringList LobbyWindow::LogLines() const {
    QStringList lines;
    for (int row = 0; row < log_->count(); ++row) {
        lines.push_back(log_->item(row)->text());
    }
    return lines;
}

void LobbyWindow::SetLogSink(std::function<void(const QString &)> sink) {
    logSink_ = std::move(sink);
}

// The line starts with an HH:mm:ss.zzz stamp and two spaces. The sink gets the same stamped line
// the list shows.
void LobbyWindow::Log(const QString &text) {
    const QString line =
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1String("  ") + text;
    // A list item's text is never read as markup.
    log_->addItem(line);
    while (log_->count() > kLogLimit) {
        // takeItem hands the item back to the caller, so it must be deleted here. The oldest rows
        // go first until at most kLogLimit remain.
        delete log_->takeItem(0);
    }
    log_->scrollToBottom();
    if (logSink_) {
        logSink_(line);
    }
}

void LobbyWindow::SetStatus(const QString &text) {
    status_->setText(text);
}

}  // namespace tw::lobby
