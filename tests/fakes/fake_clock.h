// A virtual clock: time moves only in Advance(), and due timers fire in
// deadline order (ties in creation order), so hundreds of seconds of table
// time run in milliseconds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/clock.h"

namespace tw::fakes {

using platform::Milliseconds;

class FakeClock final : public platform::Clock {
public:
    FakeClock() = default;
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;
    ~FakeClock() override;

    std::unique_ptr<platform::Timer> CreateTimer(Milliseconds interval,
                                                 std::function<void()> onTick) override;
    Milliseconds Now() const override { return now_; }
    // The virtual day starts at midnight.
    platform::TimeOfDay LocalTime() const override {
        const long seconds = static_cast<long>(now_.count() / 1000);
        return {static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60)};
    }

    // Moves time forward, firing every tick that falls due on the way.
    void Advance(Milliseconds span);
    // Number of live timers that are enabled.
    int EnabledTimers() const;

private:
    struct Entry {
        std::uint64_t Serial = 0;
        Milliseconds Interval{0};
        Milliseconds Deadline{0};
        bool Enabled = false;
        bool Alive = true;
        std::function<void()> OnTick;
    };
    class VirtualTimer;
    friend class VirtualTimer;

    Entry *NextDue(Milliseconds limit);

    Milliseconds now_{0};
    std::uint64_t nextSerial_ = 0;
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace tw::fakes
