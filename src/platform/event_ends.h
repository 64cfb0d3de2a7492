// Services that follow every event they carry into the logic with one call,
// made once the logic's handler has returned: the place where the windows
// catch up with the model, instead of polling it.
#pragma once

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
    void End() const {
        if (onEnd_) {
            onEnd_();
        }
    }

    // Runs a handler and then End(), also when the handler throws.
    template <typename Handler>
    decltype(auto) Run(Handler &&handler) const {
        struct AtEnd {
            const EventEnds &ends;
            ~AtEnd() { ends.End(); }
        } atEnd{*this};
        return std::forward<Handler>(handler)();
    }

private:
    class WrappedClock;
    class WrappedSocket;
    class WrappedWindows;
    class WrappedWebPanes;

    Services inner_;
    std::unique_ptr<WrappedClock> clock_;
    std::unique_ptr<WrappedSocket> socket_;
    std::unique_ptr<WrappedWindows> windows_;
    std::unique_ptr<WrappedWebPanes> webPanes_;
    std::function<void()> onEnd_;
};

}  // namespace tw::platform
