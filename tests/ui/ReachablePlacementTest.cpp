/*
 * Checks that reachablePlacement brings a window back when its title bar could not be reached on a
 * screen, and leaves it alone otherwise. Each row of the table goes through the function with its
 * input, then again with its expected result, which must come back unchanged.
 */
#include "ui/ReachablePlacement.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace verbilon {
namespace {

struct ReachCase {
    const char* name;
    QRect outer;
    QList<QRect> areas;
    QRect expected;
    friend void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }
};

class ReachablePlacementTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ReachablePlacementTest, TitleBarEndsOnAScreen) {
    const ReachCase& c = GetParam();
    EXPECT_EQ(reachablePlacement(c.outer, c.areas), c.expected);
    // What it gives is kept as it is at the next start.
    EXPECT_EQ(reachablePlacement(c.expected, c.areas), c.expected);
}

// Screen and Right touch at x = 800, and Right is taller, so the strip from y = 600 to 767 exists
// on Right alone.
const QRect Screen(0, 0, 800, 600);
const QRect Right(800, 0, 1024, 768);
// The same screen with its top 30 pixels taken off; it still ends at y = 600.
const QRect BelowAPanel(0, 30, 800, 570);

// CloseBoxOffTheRight would end at 400 + 650 = 1050, so x becomes 800 - 650 = 150.
// NearestIsTheSecond is pushed into Right: x = 800 + 1024 - 600 = 1224, y = 768 - 400 = 368.
// HangingOffTheBottom stays, as its top edge at y = 500 is on the screen. With no screens at all
// the rectangle comes back as given.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReachablePlacementTest,
    ::testing::Values(
        ReachCase{"OnTheScreen", {100, 50, 600, 400}, {Screen}, {100, 50, 600, 400}},
        ReachCase{"EdgesAFewPixelsOff", {-4, -3, 500, 300}, {Screen}, {-4, -3, 500, 300}},
        ReachCase{"HangingOffTheBottom", {100, 500, 600, 400}, {Screen}, {100, 500, 600, 400}},
        ReachCase{"TitleBarAbove", {100, -143, 600, 400}, {Screen}, {100, 0, 600, 400}},
        ReachCase{"CloseBoxOffTheRight", {400, 100, 650, 370}, {Screen}, {150, 100, 650, 370}},
        ReachCase{"LargerThanTheScreen", {-100, -1, 1001, 601}, {Screen}, {0, 0, 800, 600}},
        ReachCase{"UnderAPanel", {100, 0, 600, 400}, {BelowAPanel}, {100, 30, 600, 400}},
        ReachCase{"ScreenGone", {2000, 900, 600, 400}, {Screen}, {200, 200, 600, 400}},
        ReachCase{"AcrossTwoScreens", {500, 50, 600, 400}, {Screen, Right}, {500, 50, 600, 400}},
        ReachCase{"OnTheSecondScreen", {900, 50, 600, 400}, {Screen, Right}, {900, 50, 600, 400}},
        ReachCase{
            "NearestIsTheSecond", {1900, 700, 600, 400}, {Screen, Right}, {1224, 368, 600, 400}},
        ReachCase{"MostlyOnTheSecond", {1500, -50, 600, 400}, {Screen, Right}, {1224, 0, 600, 400}},
        ReachCase{"NoSize", {5000, -5000, 0, 0}, {Screen}, {768, 0, 0, 0}},
        ReachCase{"NoScreens", {5000, -5000, 600, 400}, {}, {5000, -5000, 600, 400}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace verbilon
