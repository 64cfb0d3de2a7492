// Waiting on events with a guard timeout, for the game hall's tests.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace tw::lobby::test {

// Generous: the sanitizer build starts programs slowly.
inline constexpr int kGuardMs = 30000;

// Processes events until done() holds; false when the guard ran out first.
inline bool WaitFor(const std::function<bool()> &done, int guardMs = kGuardMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > guardMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace tw::lobby::test
