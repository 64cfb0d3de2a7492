// Support for tests that need Qt's event loop: waiting for a condition
// without fixed sleeps, and counting what a widget paints.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <functional>

namespace tw::testing {

// The longest any event-driven wait in these tests may take before it counts
// as a failure; generous because sanitizer builds on shared machines are slow.
inline constexpr std::chrono::milliseconds kGuard{10000};

// Runs the Qt event loop until condition() holds (checked whenever the loop
// has handled what was pending) or the guard time has passed. Returns the
// condition's final value.
bool RunUntil(const std::function<bool()> &condition, std::chrono::milliseconds guard = kGuard);

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

}  // namespace tw::testing
