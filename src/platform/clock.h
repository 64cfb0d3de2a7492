// Timers and elapsed time: the only source of time for the logic.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tw::platform {

using Milliseconds = std::chrono::milliseconds;

// A repeating timer in the manner of a form timer: while enabled it fires
// every interval; enabling it or changing its interval starts a new interval.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetInterval(Milliseconds interval) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual Milliseconds Interval() const = 0;
};

// The local wall-clock time of day, for the times shown in notices.
struct TimeOfDay {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // The timer starts disabled; onTick runs on the UI thread each time it fires.
    virtual std::unique_ptr<Timer> CreateTimer(Milliseconds interval,
                                               std::function<void()> onTick) = 0;
    // Monotonic time since some fixed moment.
    virtual Milliseconds Now() const = 0;
    virtual TimeOfDay LocalTime() const = 0;
};

}  // namespace tw::platform
