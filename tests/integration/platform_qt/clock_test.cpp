// QtClock: timers fire on the event loop, follow their interval and enabled
// state, and may be changed or destroyed by their own callback.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "platform/qt/qt_clock.h"
#include "qt_test_support.h"

namespace tw::platform::qt {
namespace {

using namespace std::chrono_literals;
using tw::testing::RunUntil;

TEST(QtClockTest, AnEnabledTimerFiresEveryInterval) {
    QtClock clock;
    std::vector<Milliseconds> ticks;
    auto timer = clock.CreateTimer(20ms, [&] { ticks.push_back(clock.Now()); });
    EXPECT_FALSE(timer->Enabled());
    timer->SetEnabled(true);
    Milliseconds started = clock.Now();
    ASSERT_TRUE(RunUntil([&] { return ticks.size() >= 3; }));
    // Never early: three intervals have passed by the third tick (1 ms for rounding).
    EXPECT_GE(ticks[2] - started, 58ms);
    EXPECT_LE(ticks[0], ticks[1]);
}

TEST(QtClockTest, DisabledAndZeroIntervalTimersStaySilent) {
    QtClock clock;
    int silentTicks = 0;
    int referenceTicks = 0;
    auto disabled = clock.CreateTimer(10ms, [&] { ++silentTicks; });
    auto zero = clock.CreateTimer(10ms, [&] { ++silentTicks; });
    zero->SetEnabled(true);
    zero->SetInterval(0ms);
    EXPECT_FALSE(zero->Enabled());
    zero->SetEnabled(true);
    EXPECT_FALSE(zero->Enabled()) << "a timer without an interval cannot be enabled";

    auto reference = clock.CreateTimer(30ms, [&] { ++referenceTicks; });
    reference->SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return referenceTicks >= 3; }));
    EXPECT_EQ(silentTicks, 0);

    // Given an interval again and enabled, it runs.
    zero->SetInterval(10ms);
    zero->SetEnabled(true);
    EXPECT_TRUE(RunUntil([&] { return silentTicks > 0; }));
}

// The 50 ms tick turns its timer off for the tick and on again at its end:
// the next tick is a whole interval after the timer came on again, not one
// interval after the tick before (as a timer left running would give).
TEST(QtClockTest, ATimerEnabledAgainByItsCallbackStartsAFreshInterval) {
    QtClock clock;
    std::vector<Milliseconds> ticks;
    std::vector<Milliseconds> enabledAgain;
    std::unique_ptr<Timer> timer;
    timer = clock.CreateTimer(20ms, [&] {
        ticks.push_back(clock.Now());
        timer->SetEnabled(false);
        // A long tick: most of an interval passes before the timer is on again.
        while (clock.Now() - ticks.back() < 15ms) {
        }
        enabledAgain.push_back(clock.Now());
        timer->SetEnabled(true);
    });
    timer->SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return ticks.size() >= 3; }));
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        // 1 ms for rounding, as above.
        EXPECT_GE(ticks[i] - enabledAgain[i - 1], 19ms);
    }
}

TEST(QtClockTest, ACallbackMayChangeOrDestroyItsOwnTimer) {
    QtClock clock;
    int selfDestroyingTicks = 0;
    int selfStoppingTicks = 0;
    int referenceTicks = 0;
    std::unique_ptr<Timer> selfDestroying;
    selfDestroying = clock.CreateTimer(5ms, [&] {
        ++selfDestroyingTicks;
        selfDestroying.reset();
    });
    std::unique_ptr<Timer> selfStopping;
    selfStopping = clock.CreateTimer(5ms, [&] {
        ++selfStoppingTicks;
        selfStopping->SetInterval(7ms);
        selfStopping->SetEnabled(false);
    });
    selfDestroying->SetEnabled(true);
    selfStopping->SetEnabled(true);
    auto reference = clock.CreateTimer(25ms, [&] { ++referenceTicks; });
    reference->SetEnabled(true);

    ASSERT_TRUE(RunUntil([&] { return referenceTicks >= 3; }));
    EXPECT_EQ(selfDestroyingTicks, 1);
    EXPECT_EQ(selfDestroying, nullptr);
    EXPECT_EQ(selfStoppingTicks, 1);
    EXPECT_EQ(selfStopping->Interval(), 7ms);
    EXPECT_FALSE(selfStopping->Enabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace tw::platform::qt
