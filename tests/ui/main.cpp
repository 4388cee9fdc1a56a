#include "ui/GuardedApplication.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs this binary without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The program's own application object, so that the windows are tested as they run.
    verbilon::GuardedApplication app(argc, argv);
    // The windows under test end their loops themselves. Qt's own quit when a test's last window
    // closed was seen to end the modal loops and menus of the tests that ran after it at once.
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
