#include "ui/MainForm.h"

#include "QtPrinters.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace verbilon {
namespace {

// A main window widget shown without a frame at a placement asked for. The desktop here draws
// frames of 2 pixels around the windows that have one.
class MainFormTest : public ::testing::Test {
protected:
    MainFormTest() {
        form.setWindowFlag(Qt::FramelessWindowHint);
        form.setOuterPlacement(asked);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    struct Form : MainForm {
        void destroyNativeWindow() { destroy(); }
    };
    const QRect asked{100, 50, 600, 400};
    Form form;
};

TEST_F(MainFormTest, AFrameToldLateDoesNotShiftTheAskedPlacement) {
    // Before it tells the frame, the desktop reports the window moved by the frame's size.
    form.move(form.pos() + QPoint(2, 2));
    // Then the frame is told: the window comes back with one, where the desktop put it.
    form.hide();
    form.destroyNativeWindow();
    form.setAttribute(Qt::WA_Moved, false);
    form.setWindowFlag(Qt::FramelessWindowHint, false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_FALSE(form.windowHandle()->frameMargins().isNull());

    EXPECT_EQ(form.frameGeometry(), asked);
    EXPECT_EQ(form.outerPlacement(), asked);
}

TEST_F(MainFormTest, WithoutAFrameTheWindowIsItsOwnOuterPlacement) {
    form.move(33, 44);
    form.resize(500, 300);
    EXPECT_EQ(form.outerPlacement(), QRect(33, 44, 500, 300));
    form.close();
    EXPECT_EQ(form.outerPlacement(), QRect(33, 44, 500, 300)) << "also once closed";
}

// Some desktops (X11 window managers placing a window by its frame) report the frame's position as
// the client's until the window next moves. Read as a client position, the placement would creep
// by the frame at every restore.
TEST(MainFormFrameTest, AClientReportedAtTheFramesPositionMeansTheFrameIsThere) {
    MainForm form;
    const QRect asked{100, 50, 600, 400};
    form.setOuterPlacement(asked);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QMargins frame = form.windowHandle()->frameMargins();
    ASSERT_FALSE(frame.isNull());
    ASSERT_EQ(form.frameGeometry(), asked);

    // The desktop's report: the client where the frame was asked to be (move() places a window by
    // its frame).
    form.move(asked.topLeft() - QPoint(frame.left(), frame.top()));
    QTest::qWait(20);
    ASSERT_EQ(form.geometry().topLeft(), asked.topLeft());
    EXPECT_EQ(form.outerPlacement(), asked);
    // A move after that is the user's.
    form.move(asked.topLeft() + QPoint(30, 40));
    QTest::qWait(20);
    EXPECT_EQ(form.outerPlacement(), asked.translated(30, 40));
}

} // namespace
} // namespace verbilon
