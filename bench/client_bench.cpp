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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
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
#include "platform/qt/art/picture_art.h"
#include "table/layout.h"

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
            const auto start = Watch::now();
            onTick();
            if (packet) {
                const double took =
                    std::chrono::duration<double, std::micro>(Watch::now() - start).count();
                samples.push_back(took);
                if (took > kSlowTick) {
                    slow.push_back({client->net.DispatchBuffer[tw::protocol::kMsgTypeAt], took});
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
    };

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
    double at = 0;  // seconds since the epoch

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && at == 0) {
            at = NowRealtimeSeconds();
        }
        return false;
    }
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

int main(int argc, char *argv[]) {
    const double processStart = ProcessStart();
    const char *gamesText = std::getenv("TW_BENCH_GAMES");
    const int games = gamesText != nullptr ? std::max(1, std::atoi(gamesText)) : 1;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    tw::app::QtServices services;
    TimedClock clock(services.clock);
    tw::platform::Services wrapped = services.For(tw::net::JoinArguments(argc, argv));
    tw::platform::Services timed{
        clock,           wrapped.socket,   wrapped.windows,    wrapped.sound,
        wrapped.desktop, wrapped.webPanes, wrapped.commandLine};
    tw::Client client(timed);
    clock.client = &client;
    tw::app::TableWindows windows(client, app.devicePixelRatio());
    services.webPanes.SetHost(windows.main);
    FirstPaint firstPaint(windows.main);

    int gamesOver = 0;
    bool inGame = false;
    QTimer watch;  // a quarter-second look at the game, outside the measured ticks
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (client.net.LoggedIn && !client.autoPlay.On) {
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
        windows.Look();
    });
    QApplication::exec();
    watch.stop();

    // Every picture of the table at the windows' zoom, kept, as if every
    // window had drawn every one.
    const tw::table::ViewGeometry geometry =
        tw::table::ViewGeometryFor(client.services.desktop.Screen());
    tw::platform::qt::art::PictureArt art(geometry.Zoom * app.devicePixelRatio());
    std::vector<QPixmap> pictures;
    for (int id = 1; id < 2000; ++id) {
        QPixmap picture = art.Picture(id);
        if (!picture.isNull()) {
            pictures.push_back(std::move(picture));
        }
    }

    std::FILE *out = stdout;
    if (const char *path = std::getenv("TW_BENCH_OUT"); path != nullptr) {
        out = std::fopen(path, "w");
        if (out == nullptr) {
            return 2;
        }
    }
    std::fprintf(out, "first paint of the table window: %.1f ms after process start\n",
                 (firstPaint.at - processStart) * 1e3);
    const std::vector<double> &ticks = clock.samples;
    double max = ticks.empty() ? 0 : *std::max_element(ticks.begin(), ticks.end());
    std::fprintf(
        out, "ticks with a Packet over %d game(s): %zu; p50 %.1f us, p99 %.1f us, max %.1f us\n",
        gamesOver, ticks.size(), Percentile(ticks, 0.5), Percentile(ticks, 0.99), max);
    std::fprintf(out, "pictures loaded: %zu; peak resident memory %.1f MB (now %.1f MB)\n",
                 pictures.size(), StatusKilobytes("VmHWM:") / 1024.0,
                 StatusKilobytes("VmRSS:") / 1024.0);
    std::fprintf(out, "ticks over %.1f ms (message type: us):", TimedClock::kSlowTick / 1e3);
    for (const TimedClock::Slow &tick : clock.slow) {
        std::fprintf(out, " %d: %.0f", tick.msgType, tick.took);
    }
    std::fprintf(out, "\n");
    std::fclose(out);
    std::_Exit(gamesOver == games ? 0 : 1);
}
