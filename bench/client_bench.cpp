// The client as the program builds it, at a real table server, with a stop
// watch: the time from process start to the first painted table, the time
// each tick that handles a Packet takes over whole games (auto-play answers
// every prompt), and the peak resident memory once every picture is loaded.
// The game hall starts it in place of tarnwick (tarnwick-lobby --client), so
// it gets the hall's command line; bench/client_bench.sh runs it.
// TW_BENCH_GAMES says how many games to sit through (default 1), and
// TW_BENCH_OUT names the file the figures go to (default standard output,
// which the hall does not show). The process
// start is the one /proc/self/stat records (in clock ticks, 10 ms here).
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/table_windows.h"
#include "cards/auto_play.h"
#include "client/client.h"
#include "net/command_line.h"
#include "net/lobby_link.h"
#include "net/protocol/packet.h"
#include "net/startup.h"

namespace {

using Watch = std::chrono::steady_clock;

double NowRealtimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds since the epoch at which this process started.
double ProcessStart() {
    // Field 22 of /proc/self/stat: clock ticks after boot.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double sinceBoot = static_cast<double>(boot.tv_sec) + boot.tv_nsec * 1e-9;
    return NowRealtimeSeconds() - sinceBoot + std::stod(field) / sysconf(_SC_CLK_TCK);
}

double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

long StatusKilobytes(const char *key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(std::string(key).size()));
        }
    }
    return 0;
}

// The Qt clock with a stop watch on the 50 ms tick: each tick that finds a
// whole Packet in the receive ring (and so dispatches it) is timed, with the
// windows' look that follows it.
class TimedClock final : public tw::platform::Clock {
public:
    explicit TimedClock(tw::platform::Clock &inner) : inner_(inner) {}

    std::unique_ptr<tw::platform::Timer> CreateTimer(tw::platform::Milliseconds interval,
                                                     std::function<void()> onTick) override {
        if (interval != std::chrono::milliseconds(50)) {
            return inner_.CreateTimer(interval, std::move(onTick));
        }
        return inner_.CreateTimer(interval, [this, onTick = std::move(onTick)] {
            const bool packet =
                client != nullptr && client->net.Recv.Buffered() >= tw::protocol::kPacketSize;
            const int msgType = packet ? client->net.Recv.NextMsgType() : 0;
            const int paintsBefore = paints;
            const double lookBefore = lookCpu;
            const double cpuBefore = ThreadCpuMicroseconds();
            const auto start = Watch::now();
            onTick();
            if (packet) {
                const double took =
                    std::chrono::duration<double, std::micro>(Watch::now() - start).count();
                samples.push_back(took);
                if (took > kSlowTick) {
                    slow.push_back({msgType, took, ThreadCpuMicroseconds() - cpuBefore,
                                    lookCpu - lookBefore, paints - paintsBefore});
                }
            }
        });
    }
    tw::platform::Milliseconds Now() const override { return inner_.Now(); }
    tw::platform::TimeOfDay LocalTime() const override { return inner_.LocalTime(); }

    // A tick over the target, with the message type of its Packet.
    static constexpr double kSlowTick = 500;  // microseconds
    struct Slow {
        int msgType;
        double took;
        double cpu;   // microseconds of this thread's CPU time
        double look;  // of them in the windows' look after the handler
        int paints;   // of any window, within the tick
    };
    int paints = 0;      // counted by PaintCount
    double lookCpu = 0;  // microseconds of CPU in the windows' looks so far

    tw::Client *client = nullptr;
    std::vector<double> samples;  // microseconds
    std::vector<Slow> slow;

private:
    tw::platform::Clock &inner_;
};

// Counts paints of the table window and notes the first.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget &widget) { widget.installEventFilter(this); }
    double at = 0;   // seconds since the epoch
    double cpu = 0;  // process CPU time then, milliseconds

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && at == 0) {
            at = NowRealtimeSeconds();
            cpu = ProcessCpuMilliseconds();
        }
        return false;
    }
};

// Counts the paints of every window into the clock's count.
class PaintCount final : public QObject {
public:
    explicit PaintCount(int &count) : count_(count) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            ++count_;
        }
        return false;
    }

private:
    int &count_;
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

}  // namespace

// The largest parts of the resident memory now, by what is mapped there (a
// library, the heap, anonymous memory), in kilobytes.
std::vector<std::pair<std::string, long>> LargestMappings(std::size_t count) {
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> byName;
    std::string line;
    std::string name;
    while (std::getline(smaps, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            byName[name] += std::stol(line.substr(4));
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) != 0 &&
                   line.find('-') < line.find(' ')) {
            // "start-end perms offset dev inode [name]"
            std::istringstream fields(line);
            std::string skip;
            for (int i = 0; i < 5; ++i) {
                fields >> skip;
            }
            std::getline(fields >> std::ws, name);
            if (name.empty()) {
                name = "anonymous";
            }
            name = name.substr(name.rfind('/') + 1);
        }
    }
    std::vector<std::pair<std::string, long>> sorted(byName.begin(), byName.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return a.second > b.second; });
    sorted.resize(std::min(sorted.size(), count));
    return sorted;
}

// Resident memory at the moments that say what it is made of.
struct MemoryAt {
    const char *moment;
    long kilobytes;
};

// A step on the way to the first paint: when it ended, in wall-clock time
// after the process started and in the process's CPU time.
struct StageAt {
    const char *stage;
    double wall;  // seconds since the epoch
    double cpu;   // milliseconds
};

int main(int argc, char *argv[]) {
    const double processStart = ProcessStart();
    std::vector<MemoryAt> memory{{"main() entered (libraries loaded)", StatusKilobytes("VmRSS:")}};
    std::vector<StageAt> stages{
        {"libraries loaded", NowRealtimeSeconds(), ProcessCpuMilliseconds()}};
    auto stage = [&stages](const char *name) {
        stages.push_back({name, NowRealtimeSeconds(), ProcessCpuMilliseconds()});
    };
    const char *gamesText = std::getenv("TW_BENCH_GAMES");
    const int games = gamesText != nullptr ? std::max(1, std::atoi(gamesText)) : 1;
    QApplication app(argc, argv);
    memory.push_back({"the application made", StatusKilobytes("VmRSS:")});
    stage("application made");

    tw::app::QtServices services;
    TimedClock clock(services.clock);
    tw::platform::Services wrapped = services.For(tw::net::JoinArguments(argc, argv));
    tw::platform::Services timed{clock,
                                 wrapped.socket,
                                 wrapped.windows,
                                 wrapped.sound,
                                 wrapped.desktop,
                                 wrapped.webPanes,
                                 wrapped.logFiles,
                                 wrapped.statistics,
                                 wrapped.commandLine};
    tw::Client client(timed);
    clock.client = &client;
    tw::app::TableWindows windows(client, app.devicePixelRatio());
    services.webPanes.SetHost(windows.main);
    FirstPaint firstPaint(windows.main);
    PaintCount paintCount(clock.paints);
    // The windows' look after each event, with its CPU time counted apart.
    client.eventEnds.SetOnEnd([&windows, &clock] {
        const double before = ThreadCpuMicroseconds();
        windows.Look();
        clock.lookCpu += ThreadCpuMicroseconds() - before;
    });
    memory.push_back({"the windows made", StatusKilobytes("VmRSS:")});
    stage("client and windows made");

    int gamesOver = 0;
    bool inGame = false;
    QTimer watch;  // a quarter-second look at the game, outside the measured ticks
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (client.net.LoggedIn && !client.cards.autoPlay.On) {
            tw::cards::SetAutoPlay(client, true);
        }
        if (client.game.GameInProgress) {
            inGame = true;
        } else if (inGame) {
            inGame = false;
            if (++gamesOver == games) {
                QCoreApplication::exit(0);
            }
        }
    });
    watch.start(250);

    QTimer::singleShot(0, [&] {
        tw::net::MainForm_Form_Load(client);
        stage("form loaded");
        windows.Look();
    });
    QApplication::exec();
    watch.stop();
    memory.push_back({"the game over", StatusKilobytes("VmRSS:")});

    // Every picture of the table made and kept by the windows, as if they
    // had shown every one.
    std::size_t pictures = 0;
    double pictureBytes = 0;
    for (int id = 1; id < 2000; ++id) {
        const QPixmap picture = windows.Picture(id);
        if (!picture.isNull()) {
            ++pictures;
            pictureBytes +=
                static_cast<double>(picture.width()) * picture.height() * picture.depth() / 8;
        }
    }
    memory.push_back({"every picture made", StatusKilobytes("VmRSS:")});

    std::FILE *out = stdout;
    if (const char *path = std::getenv("TW_BENCH_OUT"); path != nullptr) {
        out = std::fopen(path, "w");
        if (out == nullptr) {
            return 2;
        }
    }
    std::fprintf(out, "first paint of the table window: %.1f ms after process start (",
                 (firstPaint.at - processStart) * 1e3);
    stages.push_back({"first paint begun", firstPaint.at, firstPaint.cpu});
    for (const StageAt &at : stages) {
        std::fprintf(out, "%s %.0f ms, CPU %.0f ms; ", at.stage, (at.wall - processStart) * 1e3,
                     at.cpu);
    }
    std::fprintf(out, ")\n");
    const std::vector<double> &ticks = clock.samples;
    double max = ticks.empty() ? 0 : *std::max_element(ticks.begin(), ticks.end());
    std::fprintf(
        out, "ticks with a Packet over %d game(s): %zu; p50 %.1f us, p99 %.1f us, max %.1f us\n",
        gamesOver, ticks.size(), Percentile(ticks, 0.5), Percentile(ticks, 0.99), max);
    std::fprintf(out,
                 "pictures loaded: %zu (%.1f MB of pixels); peak resident memory %.1f MB (now "
                 "%.1f MB)\n",
                 pictures, pictureBytes / (1024.0 * 1024.0), StatusKilobytes("VmHWM:") / 1024.0,
                 StatusKilobytes("VmRSS:") / 1024.0);
    std::fprintf(out, "resident memory:");
    for (const MemoryAt &at : memory) {
        std::fprintf(out, " %s %.1f MB;", at.moment, at.kilobytes / 1024.0);
    }
    std::fprintf(out, "\n");
    std::fprintf(out, "largest parts now:");
    for (const auto &[name, kilobytes] : LargestMappings(8)) {
        std::fprintf(out, " %s %.1f MB;", name.c_str(), kilobytes / 1024.0);
    }
    std::fprintf(out, "\n");
    std::fprintf(out,
                 "ticks over %.1f ms (message type: us, of them us of CPU, of that us in the "
                 "windows' look, paints within):",
                 TimedClock::kSlowTick / 1e3);
    for (const TimedClock::Slow &tick : clock.slow) {
        std::fprintf(out, " %d: %.0f, %.0f, %.0f, %d;", tick.msgType, tick.took, tick.cpu,
                     tick.look, tick.paints);
    }
    std::fprintf(out, "\n");
    std::fclose(out);
    std::_Exit(gamesOver == games ? 0 : 1);
}
