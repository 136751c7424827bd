// Where a window goes on screens of every size: as designed wherever that fits the work area
// of its screen, else moved the least distance inside, and made smaller only where it is
// larger than the work area. Pure arithmetic, so no display is needed.

#include "tests/support/designed_windows.h"
#include "ui/windowing/window_placement.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

// The frame openbox's stock theme draws: left 1, top 20, right 1, bottom 5.
const QMargins Frame(1, 20, 1, 5);

// Three pages' designed rectangles, the tests' transcription of them.
const QRect Form1 = test_support::DesignedOuterRectangle(0);
const QRect Form6 = test_support::DesignedOuterRectangle(5);
const QRect Form8 = test_support::DesignedOuterRectangle(7);

// A screen with no panel: its work area is its whole geometry. Rows with a panel spell out both
// rectangles instead, the work area second.
ui::TScreenArea Screen(const QRect& geometry) {
    return {geometry, geometry};
}

struct TPlacementCase {
    const char* name;
    // The outer rectangle, frame and title bar included, as are the expected ones.
    QRect designed;
    // Order matters: a window that lies on none of the screens goes onto the first. An empty list
    // leaves the design unchanged.
    std::vector<ui::TScreenArea> screens;
    QRect expected;
};

void PrintTo(const TPlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowPlacement : public testing::TestWithParam<TPlacementCase> {};

// The client rectangle is derived from the expected outer one, so a row states only the latter.
// For example, outer 154,124 870x550 loses 1 at the left and right, 20 at the top and 5 at the
// bottom, giving client 155,144 868x525.
TEST_P(WindowPlacement, PlacesTheOuterRectangleAndTheClientInsideItsFrame) {
    const TPlacementCase& c = GetParam();
    const ui::TWindowPlacement placed = ui::PlaceWindow(c.designed, Frame, c.screens);
    EXPECT_EQ(placed.outer, c.expected);
    EXPECT_EQ(placed.client, c.expected.marginsRemoved(Frame));
}

const QRect Desktop1024(0, 0, 1024, 768);
const QRect Laptop720(0, 0, 1280, 720);

// Each axis is settled by itself. Form1 is 870 wide, so on a 1024 wide screen its left edge moves
// to 1024 - 870 = 154 while its top stays at 124; at 800 wide it is cut to 800 and starts at 0,
// and its height of 550 is kept by moving the top to 600 - 550 = 50. Touching an edge still counts
// as fitting: 154 + 870 = 1024 and 218 + 550 = 768. With two screens the larger share decides: a
// window at 1000 has 24 columns on the first and 846 on the second, so it moves to 1024.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacement,
    testing::Values(
        TPlacementCase{"FitsAndStaysAsDesigned", Form1, {Screen({0, 0, 1280, 1024})}, Form1},
        TPlacementCase{"TouchingTheRightAndBottomEdgesStillFits",
                       {154, 218, 870, 550},
                       {Screen(Desktop1024)},
                       {154, 218, 870, 550}},
        TPlacementCase{
            "SticksOutRightMovesLeftOnly", Form1, {Screen(Desktop1024)}, {154, 124, 870, 550}},
        TPlacementCase{"SticksOutBelowAPanelMovesUpOnly",
                       Form8,
                       {{Laptop720, {0, 0, 1280, 680}}},
                       {217, 108, 929, 572}},
        TPlacementCase{"SticksOutRightAndBottomMovesBothWays",
                       Form6,
                       {Screen({0, 0, 1024, 600})},
                       {148, 78, 876, 522}},
        TPlacementCase{"AboveAndLeftOfTheScreenMovesIn",
                       {-50, -10, 400, 300},
                       {Screen(Desktop1024)},
                       {0, 0, 400, 300}},
        TPlacementCase{"WiderThanTheAreaTakesItsWidthAndKeepsItsHeight",
                       Form1,
                       {Screen({0, 0, 800, 600})},
                       {0, 50, 800, 550}},
        TPlacementCase{"TallerThanTheAreaTakesItsHeightAndKeepsItsWidth",
                       Form8,
                       {Screen({0, 0, 1280, 480})},
                       {217, 0, 929, 480}},
        TPlacementCase{
            "LargerBothWaysTakesTheWholeArea", Form8, {Screen({0, 0, 640, 480})}, {0, 0, 640, 480}},
        TPlacementCase{"PanelOnTheLeftPushesItRight",
                       {20, 124, 870, 550},
                       {{Desktop1024, {60, 0, 964, 768}}},
                       {60, 124, 870, 550}},
        TPlacementCase{"PanelOnTheTopPushesItDown",
                       {192, 10, 870, 550},
                       {{{0, 0, 1280, 1024}, {0, 30, 1280, 994}}},
                       {192, 30, 870, 550}},
        TPlacementCase{"PanelOnTheLeftOfANarrowScreenShrinksItToTheRestOfTheWidth",
                       Form1,
                       {{{0, 0, 800, 600}, {60, 0, 740, 600}}},
                       {60, 50, 740, 550}},
        TPlacementCase{"AcrossTwoScreensGoesOntoTheOneItMostlyLiesOn",
                       Form1,
                       {Screen(Desktop1024), Screen({1024, 0, 1280, 1024})},
                       {154, 124, 870, 550}},
        TPlacementCase{"MostlyOnTheSecondScreenMovesOntoIt",
                       {1000, 124, 870, 550},
                       {Screen(Desktop1024), Screen({1024, 0, 1280, 1024})},
                       {1024, 124, 870, 550}},
        TPlacementCase{"OnASmallSecondScreenShrinksToThatScreen",
                       {1100, 100, 870, 550},
                       {Screen(Desktop1024), Screen({1024, 0, 800, 600})},
                       {1024, 50, 800, 550}},
        TPlacementCase{"OffEveryScreenComesOntoTheFirst",
                       {3000, 100, 870, 550},
                       {Screen(Desktop1024), Screen({1024, 0, 1280, 1024})},
                       {154, 100, 870, 550}},
        TPlacementCase{"NoScreenKnownKeepsTheDesign", Form6, {}, Form6}),
    [](const testing::TestParamInfo<TPlacementCase>& info) { return info.param.name; });

} // namespace
