// Services that follow every event they carry into the logic with one call.
#include "platform/event_ends.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

namespace tw::platform {

// Each timer tick runs inside Run, so End follows every firing, even one that throws. Time queries
// pass straight through. The tick wrapper keeps a reference to this EventEnds, so it must outlive
// the timers.
class EventEnds::WrappedClock final : public Clock {
public:
    WrappedClock(Clock &inner, EventEnds &ends) : inner_(inner), ends_(ends) {}

    std::unique_ptr<Timer> CreateTimer(Milliseconds interval,
                                       std::function<void()> onTick) override {
        return inner_.CreateTimer(
            interval, [&ends = ends_, onTick = std::move(onTick)] { ends.Run([&] { onTick(); }); });
    }
    Milliseconds Now() const override { return inner_.Now(); }
    TimeOfDay LocalTime() const override { return inner_.LocalTime(); }

private:
    Clock &inner_;
    EventEnds &ends_;
};

class EventEnds::WrappedSocket final : public Socket {
public:
    WrappedSocket(Socket &inner, EventEnds &ends) : inner_(inner), ends_(ends) {}

    // Only handlers that are set get wrapped. An empty one stays empty, so the inner socket sees
    // the same set of events as the caller gave.
    void SetEvents(SocketEvents events) override {
        EventEnds &ends = ends_;
        SocketEvents wrapped;
        if (events.Connected) {
            wrapped.Connected = [&ends, handler = std::move(events.Connected)] {
                ends.Run([&] { handler(); });
            };
        }
        if (events.DataArrival) {
            wrapped.DataArrival = [&ends, handler = std::move(events.DataArrival)](
                                      std::span<const std::uint8_t> bytes) {
                // The byte span is used inside Run before the outer call returns, so it is still
                // the span the socket passed in.
                ends.Run([&] { handler(bytes); });
            };
        }
        if (events.Closed) {
            wrapped.Closed = [&ends, handler = std::move(events.Closed)] {
                ends.Run([&] { handler(); });
            };
        }
        if (events.Error) {
            wrapped.Error = [&ends, handler = std::move(events.Error)](SocketError error) {
                ends.Run([&] { handler(error); });
            };
        }
        inner_.SetEvents(std::move(wrapped));
    }
    void Connect(const std::string &host, std::uint16_t port) override {
        inner_.Connect(host, port);
    }
    void Close() override { inner_.Close(); }
    SocketState State() const override { return inner_.State(); }
    void Send(std::span<const std::uint8_t> bytes) override { inner_.Send(bytes); }

private:
    Socket &inner_;
    EventEnds &ends_;
};

// Only incoming messages through Listen end an event. Exists, Post and Send from the logic pass
// through without an End call.
class EventEnds::WrappedWindows final : public WindowMessages {
public:
    WrappedWindows(WindowMessages &inner, EventEnds &ends) : inner_(inner), ends_(ends) {}

    bool Exists(const std::string &caption) override { return inner_.Exists(caption); }
    void Post(const std::string &caption, const WindowMessage &message) override {
        inner_.Post(caption, message);
    }
    std::optional<std::uint32_t> Send(const std::string &caption,
                                      const WindowMessage &message) override {
        return inner_.Send(caption, message);
    }
    bool Listen(const std::string &caption, WindowProcedure procedure) override {
        return inner_.Listen(caption, [&ends = ends_, procedure = std::move(procedure)](
                                          const WindowMessage &message) {
            // Run hands back the procedure's result, and End runs from a destructor after that
            // result has been computed.
            return ends.Run([&] { return procedure(message); });
        });
    }
    void StopListening(const std::string &caption) override { inner_.StopListening(caption); }

private:
    WindowMessages &inner_;
    EventEnds &ends_;
};

class EventEnds::WrappedWebPanes final : public WebPanes {
public:
    WrappedWebPanes(WebPanes &inner, EventEnds &ends) : inner_(inner), ends_(ends) {}

    // As with the socket, each web pane event that is set is wrapped so that its End follows it.
    void SetEvents(WebPaneEvents events) override {
        EventEnds &ends = ends_;
        WebPaneEvents wrapped;
        if (events.DocumentComplete) {
            wrapped.DocumentComplete =
                [&ends, handler = std::move(events.DocumentComplete)](const std::string &pane) {
                    ends.Run([&] { handler(pane); });
                };
        }
        if (events.NavigateError) {
            wrapped.NavigateError =
                [&ends, handler = std::move(events.NavigateError)](const std::string &pane) {
                    ends.Run([&] { handler(pane); });
                };
        }
        inner_.SetEvents(std::move(wrapped));
    }
    void Navigate(Element &pane, const std::string &address) override {
        inner_.Navigate(pane, address);
    }

private:
    WebPanes &inner_;
    EventEnds &ends_;
};

// Terminate ends the process at once in the program: the work waiting for
// the paint runs first.
class EventEnds::WrappedDesktop final : public Desktop {
public:
    WrappedDesktop(Desktop &inner, EventEnds &ends) : inner_(inner), ends_(ends) {}

    void MessageBox(const std::string &title, const std::string &text) override {
        inner_.MessageBox(title, text);
    }
    void OpenWebPage(const std::string &url) override { inner_.OpenWebPage(url); }
    bool AcquireInstanceLock() override { return inner_.AcquireInstanceLock(); }
    ScreenSize Screen() const override { return inner_.Screen(); }
    std::string ProgramFolder() const override { return inner_.ProgramFolder(); }
    std::string StateFolder() const override { return inner_.StateFolder(); }
    std::string ConfigFolder() const override { return inner_.ConfigFolder(); }
    [[noreturn]] void Terminate(int exitCode) override {
        // Queued after-paint work runs before the inner Terminate, because that call does not come
        // back.
        ends_.RunAfterPaint();
        inner_.Terminate(exitCode);
        // The compiler does not carry [[noreturn]] through a virtual call.
        std::abort();
    }

private:
    Desktop &inner_;
    EventEnds &ends_;
};

// inner_ is declared before the wrappers, so it is initialised first and each wrapper is built
// from the stored services.
EventEnds::EventEnds(Services inner)
    : inner_(std::move(inner)),
      clock_(std::make_unique<WrappedClock>(inner_.clock, *this)),
      socket_(std::make_unique<WrappedSocket>(inner_.socket, *this)),
      windows_(std::make_unique<WrappedWindows>(inner_.windows, *this)),
      webPanes_(std::make_unique<WrappedWebPanes>(inner_.webPanes, *this)),
      desktop_(std::make_unique<WrappedDesktop>(inner_.desktop, *this)) {}

EventEnds::~EventEnds() = default;

// Sound, log files, statistics and the command line go out unwrapped, so their calls never end an
// event. The wrapped services refer to this object, which must outlive what is returned.
Services EventEnds::Wrapped() {
    return {*clock_,    *socket_,        *windows_,         inner_.sound,      *desktop_,
            *webPanes_, inner_.logFiles, inner_.statistics, inner_.commandLine};
}

// onEnd_ runs after every event. Then, if work is queued, at most one call is posted. For example,
// two events before the poster runs: the second sees posted_ set and returns, and the single call
// drains both pieces of queued work.
void EventEnds::End() {
    if (onEnd_) {
        onEnd_();
    }
    if (afterPaint_.empty() || posted_) {
        return;
    }
    if (!poster_) {
        RunAfterPaint();
        return;
    }
    posted_ = true;
    poster_([this] {
        // The flag is cleared before running, so an event ended during the run can post a new call
        // for work queued after this drain.
        posted_ = false;
        RunAfterPaint();
    });
}

// Each item is moved out and popped before it runs. A nested RunAfterPaint (from Terminate, say)
// drains what remains, so the outer loop finds an empty queue, and work that throws is not run
// again.
void EventEnds::RunAfterPaint() {
    // Work may queue more work; it runs in this same call.
    while (!afterPaint_.empty()) {
        std::function<void()> work = std::move(afterPaint_.front());
        afterPaint_.pop_front();
        work();
    }
}

}  // namespace tw::platform
