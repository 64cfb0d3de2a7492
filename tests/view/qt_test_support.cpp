// Entry point for test suites that need a QApplication, and the event-driven
// wait they share.
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace tw::testing {

bool RunUntil(const std::function<bool()> &condition, std::chrono::milliseconds guard) {
    if (condition()) {
        return true;
    }
    QEventLoop loop;
    QTimer guardTimer;
    guardTimer.setSingleShot(true);
    QObject::connect(&guardTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // aboutToBlock: the loop has run out of work and is about to sleep, the
    // moment at which every effect of the last events can be seen.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, [&] {
                         if (condition()) {
                             loop.quit();
                         }
                     });
    // A loop that never runs dry (a server in this process with timers of
    // 0 ms) never blocks: look at the condition every few milliseconds too.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    poll.start(5);
    guardTimer.start(guard);
    loop.exec();
    return condition();
}

}  // namespace tw::testing

int main(int argc, char **argv) {
    // No screen in CI: Qt's offscreen platform unless the caller chose another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
