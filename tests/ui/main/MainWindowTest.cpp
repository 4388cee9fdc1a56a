#include "ui/main/MainWindow.h"

#include "support/QtPrinters.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace verbilon {
namespace {

// A main window widget shown without a frame at a placement asked for. The desktop here draws
// frames of 2 pixels around the windows that have one.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setOuterPlacement(asked);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    struct TestWindow : MainWindow {
        void destroyNativeWindow() { destroy(); }
    };
    const QRect asked{100, 50, 600, 400};
    TestWindow window;
};

TEST_F(MainWindowTest, AFrameToldLateDoesNotShiftTheAskedPlacement) {
    // Before it tells the frame, the desktop reports the window moved by the frame's size.
    window.move(window.pos() + QPoint(2, 2));
    // Then the frame is told: the window comes back with one, where the desktop put it.
    window.hide();
    window.destroyNativeWindow();
    window.setAttribute(Qt::WA_Moved, false);
    window.setWindowFlag(Qt::FramelessWindowHint, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_FALSE(window.windowHandle()->frameMargins().isNull());

    EXPECT_EQ(window.frameGeometry(), asked);
    EXPECT_EQ(window.outerPlacement(), asked);
}

TEST_F(MainWindowTest, WithoutAFrameTheWindowIsItsOwnOuterPlacement) {
    window.move(33, 44);
    window.resize(500, 300);
    EXPECT_EQ(window.outerPlacement(), QRect(33, 44, 500, 300));
    window.close();
    EXPECT_EQ(window.outerPlacement(), QRect(33, 44, 500, 300)) << "also once closed";
}

// Some desktops (X11 window managers placing a window by its frame) report the frame's position as
// the client's until the window next moves. Read as a client position, the placement would creep
// by the frame at every restore.
TEST(MainWindowFrameTest, AClientReportedAtTheFramesPositionMeansTheFrameIsThere) {
    MainWindow window;
    const QRect asked{100, 50, 600, 400};
    window.setOuterPlacement(asked);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QMargins frame = window.windowHandle()->frameMargins();
    ASSERT_FALSE(frame.isNull());
    ASSERT_EQ(window.frameGeometry(), asked);

    // The desktop's report: the client where the frame was asked to be (move() places a window by
    // its frame).
    window.move(asked.topLeft() - QPoint(frame.left(), frame.top()));
    QTest::qWait(20);
    ASSERT_EQ(window.geometry().topLeft(), asked.topLeft());
    EXPECT_EQ(window.outerPlacement(), asked);
    // A move after that is the user's.
    window.move(asked.topLeft() + QPoint(30, 40));
    QTest::qWait(20);
    EXPECT_EQ(window.outerPlacement(), asked.translated(30, 40));
}

} // namespace
} // namespace verbilon
