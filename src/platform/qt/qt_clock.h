// Clock and timers over Qt's timer events and QElapsedTimer.
#pragma once

#include <QElapsedTimer>

#include "platform/clock.h"

namespace tw::platform::qt {

class QtClock final : public platform::Clock {
public:
    QtClock();
    // Timers fire on the thread that created them (the UI thread).
    std::unique_ptr<Timer> CreateTimer(Milliseconds interval,
                                       std::function<void()> onTick) override;
    Milliseconds Now() const override;
    TimeOfDay LocalTime() const override;

private:
    QElapsedTimer elapsed_;
};

}  // namespace tw::platform::qt
