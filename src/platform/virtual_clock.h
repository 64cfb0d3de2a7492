// A virtual clock: time moves only when told, and due timers fire in
// deadline order (ties in creation order), so hundreds of seconds of table
// time run in milliseconds. The replay of a logged game runs on it, and so
// does every test of the logic.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/clock.h"

namespace tw::platform {

class VirtualClock final : public Clock {
public:
    VirtualClock() = default;
    VirtualClock(const VirtualClock &) = delete;
    VirtualClock &operator=(const VirtualClock &) = delete;
    ~VirtualClock() override;

    std::unique_ptr<Timer> CreateTimer(Milliseconds interval,
                                       std::function<void()> onTick) override;
    Milliseconds Now() const override { return now_; }
    // The virtual day starts at midnight.
    TimeOfDay LocalTime() const override;

    // Moves time forward, firing every tick that falls due on the way.
    void Advance(Milliseconds span);
    // Moves time to the first tick that falls due and fires it; false when
    // no timer is running.
    bool RunNext();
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
    void Fire(Entry &due);

    Milliseconds now_{0};
    std::uint64_t nextSerial_ = 0;
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace tw::platform
