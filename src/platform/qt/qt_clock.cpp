// Clock and timers over Qt's timer events and QElapsedTimer.
#include "platform/qt/qt_clock.h"

#include <QBasicTimer>
#include <QObject>
#include <QTime>
#include <QTimerEvent>
#include <algorithm>
#include <exception>
#include <iostream>
#include <limits>

namespace tw::platform::qt {
namespace {

// The object the event loop sends a timer's events to. The 50 ms tick
// stops its timer and starts it again on every tick, and an idle client does
// little else, so the timer is a QBasicTimer whose events come straight to
// timerEvent: a QTimer would add its timeout signal and QObject's list of
// running timers to every tick.
class TimerTarget final : public QObject {
public:
    explicit TimerTarget(std::function<void()> onTimeout) : onTimeout_(std::move(onTimeout)) {}

    // Starts a fresh interval, also when the timer runs already.
    void Start(int milliseconds) {
        // A coarse timer may drift by 5% of its interval; the 50 ms pump must not.
        timer_.start(milliseconds, Qt::PreciseTimer, this);
    }
    void Stop() { timer_.stop(); }

protected:
    void timerEvent(QTimerEvent *event) override {
        if (event->timerId() == timer_.timerId()) {
            onTimeout_();
        } else {
            QObject::timerEvent(event);
        }
    }

private:
    QBasicTimer timer_;
    std::function<void()> onTimeout_;
};

class QtTimer final : public Timer {
public:
    QtTimer(Milliseconds interval, std::function<void()> onTick)
        : target_(new TimerTarget([this] { Fire(); })),
          onTick_(std::make_shared<std::function<void()>>(std::move(onTick))),
          interval_(interval < Milliseconds(0) ? Milliseconds(0) : interval) {}

    ~QtTimer() override {
        target_->Stop();
        if (destroyedWhileFiring_ != nullptr) {
            // Destroyed by its own callback: the target is still inside its
            // timer event, so it may only go once control is back in the loop.
            *destroyedWhileFiring_ = true;
            target_->deleteLater();
        } else {
            delete target_;
        }
    }

    QtTimer(const QtTimer &) = delete;
    QtTimer &operator=(const QtTimer &) = delete;

    // Like a form timer: enabling or re-timing starts a fresh interval, and
    // an interval of 0 disables the timer (it cannot be enabled until it has one).
    void SetInterval(Milliseconds interval) override {
        interval_ = interval < Milliseconds(0) ? Milliseconds(0) : interval;
        if (interval_ == Milliseconds(0)) {
            enabled_ = false;
        }
        Rearm();
    }

    void SetEnabled(bool enabled) override {
        enabled_ = enabled && interval_ > Milliseconds(0);
        Rearm();
    }

    bool Enabled() const override { return enabled_; }
    Milliseconds Interval() const override { return interval_; }

private:
    void Rearm() {
        if (enabled_) {
            target_->Start(static_cast<int>(
                std::min<Milliseconds::rep>(interval_.count(), std::numeric_limits<int>::max())));
        } else {
            target_->Stop();
        }
    }

    void Fire() {
        // A callback that runs a nested event loop (a modal box) may see this
        // timer fire again inside it, so the flags form a chain.
        bool destroyed = false;
        bool *outer = destroyedWhileFiring_;
        destroyedWhileFiring_ = &destroyed;
        // The callback may destroy this timer; the local copy keeps the
        // callable alive until it returns.
        std::shared_ptr<std::function<void()>> callback = onTick_;
        try {
            (*callback)();
        } catch (const std::exception &error) {
            std::cerr << "timer callback failed: " << error.what() << '\n';
        }
        if (!destroyed) {
            destroyedWhileFiring_ = outer;
        } else if (outer != nullptr) {
            *outer = true;
        }
    }

    TimerTarget *target_;
    std::shared_ptr<std::function<void()>> onTick_;
    Milliseconds interval_;
    bool enabled_ = false;
    bool *destroyedWhileFiring_ = nullptr;
};

}  // namespace

QtClock::QtClock() {
    elapsed_.start();
}

std::unique_ptr<Timer> QtClock::CreateTimer(Milliseconds interval, std::function<void()> onTick) {
    return std::make_unique<QtTimer>(interval, std::move(onTick));
}

Milliseconds QtClock::Now() const {
    return Milliseconds(elapsed_.elapsed());
}

TimeOfDay QtClock::LocalTime() const {
    const QTime now = QTime::currentTime();
    return {now.hour(), now.minute(), now.second()};
}

}  // namespace tw::platform::qt
