// Services that follow every event they carry into the logic with one call,
// made once the logic's handler has returned: the place where the windows
// catch up with the model, instead of polling it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/services.h"

namespace tw::platform {

class EventEnds {
public:
    // The inner services must outlive this object.
    explicit EventEnds(Services inner);
    ~EventEnds();
    EventEnds(const EventEnds &) = delete;
    EventEnds &operator=(const EventEnds &) = delete;

    // The services to hand the logic: timers, socket events, window
    // messages and web pane events reach it through these.
    Services Wrapped();

    // Called after each event (also after one whose handler threw); an empty
    // function stops the calls.
    void SetOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }
    // What every wrapped event calls once its handler is done.
    void End();

    // Work that waits until the windows have painted what the event being
    // handled changed, so that a slow step (a file written) is no part of
    // that event. Queued work runs in the order queued, after the end call of
    // the event: handed to the poster when there is one (the program posts it
    // behind the paints), at once otherwise. Work queued outside any event
    // waits for the next event's end. Terminate runs whatever still waits
    // before the client ends, so nothing queued is lost.
    void AfterPaint(std::function<void()> work) { afterPaint_.push_back(std::move(work)); }
    // Receives one call that runs the queued work, at most one outstanding at
    // a time; an empty function runs the work at the end of the event. A new
    // poster is handed the next call even if the old one never ran its own.
    void SetPoster(std::function<void(std::function<void()>)> poster) {
        poster_ = std::move(poster);
        posted_ = false;
    }
    // Runs the queued work now: for a step that must see its result first.
    void RunAfterPaint();

    // Runs a handler and then End(), also when the handler throws.
    template <typename Handler>
    decltype(auto) Run(Handler &&handler) {
        struct AtEnd {
            EventEnds &ends;
            ~AtEnd() { ends.End(); }
        } atEnd{*this};
        return std::forward<Handler>(handler)();
    }

private:
    class WrappedClock;
    class WrappedSocket;
    class WrappedWindows;
    class WrappedWebPanes;
    class WrappedDesktop;

    Services inner_;
    std::unique_ptr<WrappedClock> clock_;
    std::unique_ptr<WrappedSocket> socket_;
    std::unique_ptr<WrappedWindows> windows_;
    std::unique_ptr<WrappedWebPanes> webPanes_;
    std::unique_ptr<WrappedDesktop> desktop_;
    std::function<void()> onEnd_;
    std::deque<std::function<void()>> afterPaint_;
    std::function<void(std::function<void()>)> poster_;
    bool posted_ = false;  // the poster holds a call that has not run yet
};

}  // namespace tw::platform
