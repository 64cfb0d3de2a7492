// The event loop the loopback tests run their server and clients on.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
