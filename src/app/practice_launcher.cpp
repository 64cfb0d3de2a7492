// Starting and ending a practice table's server and hall.
#include "app/practice_launcher.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <utility>

namespace tw::app {

namespace {

// How long the server may take to listen.
constexpr int kListenMilliseconds = 15000;
// The hall waits up to 5 s for its table to leave after SIGTERM.
constexpr int kHallEndMilliseconds = 8000;
constexpr int kServerEndMilliseconds = 3000;

QString Text(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// A child that outlives this process would be an orphan nobody ends: the
// kernel sends it SIGTERM when this process goes.
void EndWithParent(QProcess &process) {
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent went before the wish was made.
        if (::getppid() != parent) {
            ::_exit(1);
        }
    });
}

// Takes a process from the launcher, which may go before it ends: the
// application owns it from now on, and nothing of the launcher hears from it.
QPointer<QProcess> Adopt(QProcess *process) {
    if (process != nullptr) {
        process->disconnect();
        process->setParent(QCoreApplication::instance());
    }
    return process;
}

// Ends an adopted process politely, then for sure, without waiting for it:
// the window that closes and the table beside it go on at once. The process
// object goes once the process has ended, and `then` runs at that moment
// (at once when there is no process), unless the application is ending
// itself: its objects end their processes as they go.
void Retire(const QPointer<QProcess> &process, int grace, const std::function<void()> &then) {
    if (process.isNull() || process->state() == QProcess::NotRunning) {
        if (process) {
            process->deleteLater();
        }
        then();
        return;
    }
    QProcess *running = process.data();
    QObject::connect(running, &QProcess::finished, running, [running, then] {
        running->deleteLater();
        if (!QCoreApplication::closingDown()) {
            then();
        }
    });
    QTimer::singleShot(grace, running, [running] { running->kill(); });
    running->terminate();
}

// The first line the server wrote on standard error (its reason to stop).
QString FirstLine(const QByteArray &text) {
    for (const QByteArray &line : text.split('\n')) {
        if (!line.trimmed().isEmpty()) {
            return QString::fromLocal8Bit(line.trimmed());
        }
    }
    return {};
}

}  // namespace

PracticeSetup DefaultPracticeSetup() {
    return {QCoreApplication::applicationDirPath(), {}};
}

PracticeLauncher::PracticeLauncher(PracticeSetup setup, Report report, QObject *parent)
    : QObject(parent), setup_(std::move(setup)), report_(std::move(report)) {}

PracticeLauncher::~PracticeLauncher() {
    EndAll();
}

bool PracticeLauncher::Running() const {
    return (server_ != nullptr && server_->state() != QProcess::NotRunning) ||
           (hall_ != nullptr && hall_->state() != QProcess::NotRunning);
}

QString PracticeLauncher::RuntimeFolder() const {
    return runtime_ ? runtime_->path() : QString();
}

bool PracticeLauncher::Start(const QString &logPath, const QString &loginId,
                             const QString &botLevel) {
    if (Running()) {
        report_(Text("练习桌已经开着，请先关掉它的游戏大厅。"));
        return false;
    }
    EndAll();
    const QString serverProgram = setup_.ProgramFolder + "/tarnwick-server";
    const QString hallProgram = setup_.ProgramFolder + "/tarnwick-lobby";
    for (const QString &program : {serverProgram, hallProgram}) {
        if (!QFileInfo(program).isExecutable()) {
            report_(Text("开不了练习桌：找不到程序 ") + program);
            return false;
        }
    }
    runtime_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tarnwick-practice-XXXXXX");
    if (!runtime_->isValid() ||
        !QFile::setPermissions(runtime_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner)) {
        report_(Text("开不了练习桌：建不了临时文件夹"));
        runtime_.reset();
        return false;
    }
    loginId_ = loginId;
    port_.reset();
    serverText_.clear();

    server_ = new QProcess(this);
    server_->setProgram(serverProgram);
    // Port 0: the server takes a free port itself and names it, so that no
    // other program can take it between a look and the bind.
    server_->setArguments(QStringList{"--port", "0", "--deal-from", logPath, "--bot-level",
                                      botLevel, "--bot-fill", "0", "--database", ":memory:"} +
                          setup_.ServerOptions);
    server_->setProcessChannelMode(QProcess::SeparateChannels);
    server_->setStandardOutputFile(QProcess::nullDevice());
    EndWithParent(*server_);
    connect(server_, &QProcess::readyReadStandardError, this, [this] { ReadServer(); });
    connect(server_, &QProcess::finished, this, [this] {
        ReadServer();
        if (!port_) {
            Fail(Text("练习桌的服务器没能开张：") + FirstLine(serverText_));
        } else if (hall_ != nullptr && hall_->state() != QProcess::NotRunning) {
            Fail(Text("练习桌的服务器停了。"));
        }
    });
    if (listenGuard_ == nullptr) {
        listenGuard_ = new QTimer(this);
        listenGuard_->setSingleShot(true);
        connect(listenGuard_, &QTimer::timeout, this,
                [this] { Fail(Text("练习桌的服务器迟迟没有开张。")); });
    }
    server_->start();
    if (!server_->waitForStarted()) {
        Fail(Text("练习桌的服务器启动不了：") + server_->errorString());
        return false;
    }
    listenGuard_->start(kListenMilliseconds);
    return true;
}

void PracticeLauncher::ReadServer() {
    if (server_ == nullptr) {
        return;
    }
    const QByteArray text = server_->readAllStandardError();
    if (port_) {
        std::fputs(text.constData(), stderr);  // the practice table's own log
        return;
    }
    serverText_ += text;
    static const QRegularExpression listening("listening on 127\\.0\\.0\\.1:(\\d+)");
    const QRegularExpressionMatch match = listening.match(QString::fromLocal8Bit(serverText_));
    if (!match.hasMatch()) {
        return;
    }
    const int port = match.captured(1).toInt();
    if (port <= 0 || port > 65535) {
        Fail(Text("练习桌的服务器报了一个用不了的端口。"));
        return;
    }
    port_ = static_cast<quint16>(port);
    listenGuard_->stop();
    std::fputs(serverText_.constData(), stderr);
    StartHall();
}

void PracticeLauncher::StartHall() {
    hall_ = new QProcess(this);
    hall_->setProgram(setup_.ProgramFolder + "/tarnwick-lobby");
    hall_->setArguments({"--seat", "--server-host", "127.0.0.1", "--server-port",
                         QString::number(*port_), "--login-id", loginId_});
    // A runtime folder of its own: the hall listens under its own name and
    // its client takes its own instance lock, beside the player's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime_->path());
    environment.insert("TARNWICK_PRACTICE", "1");
    hall_->setProcessEnvironment(environment);
    hall_->setProcessChannelMode(QProcess::ForwardedChannels);
    EndWithParent(*hall_);
    // The table goes with its hall. A hall that refuses to start (a login
    // id it cannot pass on, say) says why on standard error, and the
    // player hears that it did.
    connect(hall_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        Retire(Adopt(std::exchange(server_, nullptr)), kServerEndMilliseconds, [] {});
        if (status != QProcess::NormalExit || code != 0) {
            report_(Text("练习桌的游戏大厅意外结束了（退出码 ") + QString::number(code) + ")");
        }
    });
    hall_->start();
    if (!hall_->waitForStarted()) {
        Fail(Text("练习桌的游戏大厅启动不了：") + hall_->errorString());
    }
}

void PracticeLauncher::Fail(const QString &problem) {
    EndAll();
    report_(problem);
}

void PracticeLauncher::EndAll() {
    if (listenGuard_ != nullptr) {
        listenGuard_->stop();
    }
    // The hall first: it asks its client to leave the table; then the
    // server, which would otherwise wait for the client's seat in vain.
    // The hall and its client keep their runtime folder until they are
    // gone: it goes with the server, last.
    std::shared_ptr<QTemporaryDir> runtime(std::move(runtime_));
    const QPointer<QProcess> server = Adopt(std::exchange(server_, nullptr));
    const QPointer<QProcess> hall = Adopt(std::exchange(hall_, nullptr));
    Retire(hall, kHallEndMilliseconds,
           [server, runtime] { Retire(server, kServerEndMilliseconds, [runtime] {}); });
}

}  // namespace tw::app
