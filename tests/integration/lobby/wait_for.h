// Waiting on events with a guard timeout, for the game hall's tests.
#pragma once

#include <chrono>
#include <functional>

#include "qt_test_support.h"

namespace tw::lobby::test {

// Generous: the sanitizer build starts programs slowly.
inline constexpr int kGuardMs = 30000;

// Processes events until done() holds; false when the guard ran out first.
inline bool WaitFor(const std::function<bool()> &done, int guardMs = kGuardMs) {
    return tw::testing::RunUntil(done, std::chrono::milliseconds(guardMs));
}

}  // namespace tw::lobby::test
