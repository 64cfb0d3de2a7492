// The table window's paint at 1024 x 768 and at 3840 x 2160: a client on
// fake services holding a dealt hand, its real windows (TableWindows) zoomed
// to the screen, painted into an image as a full repaint paints the window.
// Run under QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "app/table_windows.h"
#include "client/client.h"
#include "fake_world.h"
#include "known_deal.h"
#include "net/protocol/session_messages.h"
#include "net/startup.h"

namespace {

using namespace tw;

// A client logged in at a table, with a hand of 17 cards dealt.
struct DealtTable : fakes::FakeWorld {
    explicit DealtTable(platform::ScreenSize screenSize) {
        desktop.screen = screenSize;
        hub.AddRecordingWindow("Brelholt");
        client = std::make_unique<Client>(Services("user1$key1$127.0.0.1$4000$Room$0$$0$$$"));
        net::MainForm_Form_Load(*client);
        clock.Advance(platform::Milliseconds{200});
        socket.Accept();
        protocol::LoginResult result;
        result.Result = 1;
        result.TurnTime = 25;
        Deliver(result.Encode());
        Deliver(testing::FirstSeatDeal(*client));
    }

    void Deliver(const protocol::Packet &packet) {
        socket.Deliver({packet.begin(), packet.end()});
        clock.Advance(platform::Milliseconds{150});
    }

    std::unique_ptr<Client> client;
};

platform::ScreenSize ScreenOf(const benchmark::State &state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

// Everything drawn again, as after the window was uncovered: the pictures
// are made already.
void BM_FullRepaint(benchmark::State &state) {
    DealtTable table(ScreenOf(state));
    app::TableWindows windows(*table.client, 1.0);
    QImage image(windows.main.size(), QImage::Format_ARGB32_Premultiplied);
    windows.main.render(&image);
    for (auto _ : state) {
        windows.main.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}
BENCHMARK(BM_FullRepaint)
    ->Args({1024, 768})
    ->Args({3840, 2160})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The view brought in step with a model in which anything may have moved
// (window, text boxes, panes, fingerprint), then painted whole.
void BM_SyncAndRepaint(benchmark::State &state) {
    DealtTable table(ScreenOf(state));
    app::TableWindows windows(*table.client, 1.0);
    QImage image(windows.main.size(), QImage::Format_ARGB32_Premultiplied);
    windows.main.render(&image);
    for (auto _ : state) {
        table.client->forms.MainForm("cardImage0", 0).Top ^= 1;
        windows.main.Sync();
        windows.main.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SyncAndRepaint)
    ->Args({1024, 768})
    ->Args({3840, 2160})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The first paint of fresh windows: every picture made at the screen's zoom,
// the view laid out and painted.
void BM_FirstPaint(benchmark::State &state) {
    DealtTable table(ScreenOf(state));
    for (auto _ : state) {
        app::TableWindows windows(*table.client, 1.0);
        QImage image(windows.main.size(), QImage::Format_ARGB32_Premultiplied);
        windows.main.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FirstPaint)
    ->Args({1024, 768})
    ->Args({3840, 2160})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
