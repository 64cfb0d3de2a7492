// A one-shot wait: runs its continuation once, when the time is up. Waits
// that "keep processing events" are these rather than nested event loops.
#pragma once

#include <functional>
#include <memory>

#include "platform/clock.h"

namespace tw {

class Delay {
public:
    Delay(platform::Clock &clock, platform::Milliseconds interval)
        : timer_(clock.CreateTimer(interval, [this] { Fire(); })) {}

    // Starts the wait afresh; `then` replaces any continuation still waiting.
    void Start(std::function<void()> then) {
        then_ = std::move(then);
        timer_->SetEnabled(true);
    }
    void Start(platform::Milliseconds interval, std::function<void()> then) {
        timer_->SetInterval(interval);
        Start(std::move(then));
    }
    bool Running() const { return timer_->Enabled(); }

private:
    void Fire() {
        timer_->SetEnabled(false);
        if (auto then = std::move(then_)) {
            then_ = nullptr;
            then();
        }
    }

    std::unique_ptr<platform::Timer> timer_;
    std::function<void()> then_;
};

}  // namespace tw
