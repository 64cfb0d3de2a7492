// Every event the wrapped services carry into the logic ends with one call,
// after the handler, also when the handler fails.
#include "platform/event_ends.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_world.h"

namespace tw::platform {
namespace {

class EventEndsTest : public ::testing::Test, public fakes::FakeWorld {
protected:
    EventEndsTest() : ends(Services()), wrapped(ends.Wrapped()) {
        ends.SetOnEnd([this] { log.push_back("end"); });
    }

    EventEnds ends;
    platform::Services wrapped;
    std::vector<std::string> log;
};

TEST_F(EventEndsTest, EachEventEndsOnceAfterItsHandler) {
    auto timer = wrapped.clock.CreateTimer(Milliseconds{50}, [this] { log.push_back("tick"); });
    timer->SetEnabled(true);
    wrapped.socket.SetEvents({
        .Connected = [this] { log.push_back("connected"); },
        .DataArrival =
            [this](std::span<const std::uint8_t> bytes) {
                log.push_back("data " + std::to_string(bytes.size()));
            },
        .Closed = [this] { log.push_back("closed"); },
        .Error = [this](SocketError) { log.push_back("error"); },
    });
    ASSERT_TRUE(wrapped.windows.Listen("qorvu", [this](const WindowMessage &message) {
        log.push_back("message " + std::to_string(message.Number));
        return 7u;
    }));
    wrapped.webPanes.SetEvents({
        .DocumentComplete = [this](const std::string &pane) { log.push_back("page " + pane); },
        .NavigateError = [this](const std::string &pane) { log.push_back("no page " + pane); },
    });

    struct Row {
        const char *name;
        std::function<void()> event;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"tick", [&] { clock.Advance(Milliseconds{50}); }, {"tick", "end"}},
        {"two ticks", [&] { clock.Advance(Milliseconds{100}); }, {"tick", "end", "tick", "end"}},
        {"connect",
         [&] {
             wrapped.socket.Connect("127.0.0.1", 4000);
             socket.Accept();
         },
         {"connected", "end"}},
        {"data",
         [&] {
             socket.Deliver({1, 2, 3});
         },
         {"data 3", "end"}},
        {"hang-up", [&] { socket.HangUp(); }, {"closed", "end"}},
        {"refused",
         [&] {
             wrapped.socket.Connect("127.0.0.1", 4000);
             socket.Refuse();
         },
         {"error", "end"}},
        {"window message",
         [&] {
             EXPECT_EQ(hub.Send("qorvu", {1024, 0, 0}), std::optional<std::uint32_t>(7u));
         },
         {"message 1024", "end"}},
        {"page", [&] { webPanes.Complete("WebBrowser1"); }, {"page WebBrowser1", "end"}},
        {"failed page", [&] { webPanes.Fail("WebBrowser2"); }, {"no page WebBrowser2", "end"}},
        {"the logic's own calls", [&] { wrapped.clock.Now(); }, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        row.event();
        EXPECT_EQ(log, row.expected);
    }
}

TEST_F(EventEndsTest, AHandlerThatFailsStillEndsItsEvent) {
    wrapped.socket.SetEvents({.DataArrival = [](std::span<const std::uint8_t>) {
        throw std::out_of_range("bad packet");
    }});
    wrapped.socket.Connect("127.0.0.1", 4000);
    socket.Accept();
    EXPECT_THROW(socket.Deliver({1}), std::out_of_range);
    EXPECT_EQ(log, std::vector<std::string>{"end"});

    // Without a call to make, events pass as they are.
    log.clear();
    ends.SetOnEnd({});
    EXPECT_THROW(socket.Deliver({1}), std::out_of_range);
    EXPECT_TRUE(log.empty());
}

// Work that waits for the paint runs after the end call of the event that
// queued it: at once without a poster, when the poster's one call runs with
// one, and before the client ends in any case.
TEST_F(EventEndsTest, WorkAfterThePaintFollowsTheEndOfItsEvent) {
    auto timer = wrapped.clock.CreateTimer(Milliseconds{50}, [this] {
        log.push_back("tick");
        ends.AfterPaint([this] { log.push_back("work"); });
    });
    timer->SetEnabled(true);
    using Log = std::vector<std::string>;
    clock.Advance(Milliseconds{50});
    EXPECT_EQ(log, (Log{"tick", "end", "work"}));

    // One call for every event until it runs; the work in the order queued.
    std::vector<std::function<void()>> posted;
    ends.SetPoster([&posted](std::function<void()> call) { posted.push_back(std::move(call)); });
    log.clear();
    clock.Advance(Milliseconds{100});
    EXPECT_EQ(log, (Log{"tick", "end", "tick", "end"}));
    ASSERT_EQ(posted.size(), 1u);
    posted[0]();
    EXPECT_EQ(log, (Log{"tick", "end", "tick", "end", "work", "work"}));
    clock.Advance(Milliseconds{50});
    EXPECT_EQ(posted.size(), 2u) << "a new call once the last one has run";

    // A step that must see the work done runs it itself; the call that comes
    // later finds nothing.
    log.clear();
    ends.RunAfterPaint();
    EXPECT_EQ(log, Log{"work"});
    posted[1]();
    EXPECT_EQ(log, Log{"work"});

    // Work queued outside an event waits for the next event's end.
    timer->SetEnabled(false);
    ends.SetPoster({});
    log.clear();
    ends.AfterPaint([this] { log.push_back("outside"); });
    EXPECT_TRUE(log.empty());
    auto other = wrapped.clock.CreateTimer(Milliseconds{10}, [this] { log.push_back("other"); });
    other->SetEnabled(true);
    clock.Advance(Milliseconds{10});
    EXPECT_EQ(log, (Log{"other", "end", "outside"}));
    other->SetEnabled(false);

    // The client's end runs what waits, then ends.
    log.clear();
    ends.SetPoster([&posted](std::function<void()> call) { posted.push_back(std::move(call)); });
    timer->SetEnabled(true);
    clock.Advance(Milliseconds{50});
    EXPECT_EQ(log, (Log{"tick", "end"}));
    EXPECT_THROW(wrapped.desktop.Terminate(3), TerminateRequest);
    EXPECT_EQ(log, (Log{"tick", "end", "work"}));
    EXPECT_EQ(desktop.terminations, 1);
}

}  // namespace
}  // namespace tw::platform
