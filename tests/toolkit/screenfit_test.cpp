// The scale a form is shown at and where its frame goes, by the monitor's
// scale and work area: tables of screens people have, worked out by hand.
#include <gtest/gtest.h>

#include <ostream>

#include "case_name.h"
#include "toolkit/core/screenfit.h"

namespace {

using toolkit::FrameMargins;
using toolkit::Point;
using toolkit::Rect;
using toolkit::Size;

// The main window's client area, and a title bar with thin borders.
constexpr Size kClient{1236, 621};
// The frame adds 6 to the width and 29 to the height at every scale; only the client is
// multiplied, so scale 2 gives 2 * 1236 + 6 = 2478 by 2 * 621 + 29 = 1271.
constexpr FrameMargins kFrame{3, 26, 3, 3};

struct WholeScaleCase {
  const char* name;
  // Dots per inch divided by 96, so 146 dpi gives about 1.52.
  double monitorScale;
  int scale;
};

// GoogleTest finds this by argument-dependent lookup and shows the name instead of the struct's
// bytes, so it has to stay in the struct's namespace.
void PrintTo(const WholeScaleCase& c, std::ostream* os) { *os << c.name; }

class WholeScaleTest : public ::testing::TestWithParam<WholeScaleCase> {};

TEST_P(WholeScaleTest, IsTheNearestWholeNumberWithHalvesDown) {
  EXPECT_EQ(toolkit::wholeScale(GetParam().monitorScale), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(
    MonitorScales, WholeScaleTest,
    ::testing::Values(WholeScaleCase{"96 dpi", 1.0, 1}, WholeScaleCase{"120 dpi", 1.25, 1},
                      WholeScaleCase{"144 dpi, a half", 1.5, 1},
                      WholeScaleCase{"146 dpi, just past a half", 146.0 / 96, 2},
                      WholeScaleCase{"168 dpi", 1.75, 2}, WholeScaleCase{"192 dpi", 2.0, 2},
                      WholeScaleCase{"240 dpi, a half", 2.5, 2}, WholeScaleCase{"288 dpi", 3.0, 3},
                      WholeScaleCase{"72 dpi, never below 1", 0.75, 1},
                      WholeScaleCase{"no dpi, never below 1", 0.0, 1}),
    caseName<WholeScaleCase>);

struct FitCase {
  const char* name;
  // The scale asked for is an upper limit: the result may be lower but not higher.
  int scale;
  Size workArea;
  int fitting;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FittingScaleTest : public ::testing::TestWithParam<FitCase> {};

// With 3 asked on 2560 by 1400, 3714 is too wide but 2478 by 1271 fits, so the result is 2. Scale
// 1 is the floor even where 1242 by 650 does not fit.
TEST_P(FittingScaleTest, IsTheLargestUpToTheMonitorsAtWhichTheFramedWindowFits) {
  EXPECT_EQ(toolkit::fittingScale(GetParam().scale, kClient, kFrame, GetParam().workArea),
            GetParam().fitting);
}

// Framed: 1242 x 650 at scale 1, 2478 x 1271 at 2, 3714 x 1892 at 3.
INSTANTIATE_TEST_SUITE_P(
    Screens, FittingScaleTest,
    ::testing::Values(FitCase{"1920x1080 at 1", 1, {1920, 1040}, 1},
                      FitCase{"3840x2160 at 2", 2, {3840, 2120}, 2},
                      FitCase{"1920x1080 at 2 falls to 1", 2, {1920, 1040}, 1},
                      FitCase{"3840x2160 at 3", 3, {3840, 2120}, 3},
                      FitCase{"2560x1440 at 3 falls to 2", 3, {2560, 1400}, 2},
                      FitCase{"the client fits, the frame does not", 2, {2478, 1270}, 1},
                      FitCase{"the client fits across, the frame does not", 2, {2477, 1271}, 1},
                      FitCase{"fits exactly", 2, {2478, 1271}, 2},
                      FitCase{"even scale 1 too large stays 1", 2, {1024, 560}, 1},
                      FitCase{"scale 1 asked", 1, {800, 600}, 1}),
    caseName<FitCase>);

struct PlaceCase {
  const char* name;
  int scale;
  // Left, top, right and bottom edges, so {1920, 0, 3286, 728} is 1366 wide.
  Rect workArea;
  Point frame;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlacedFrameTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlacedFrameTest, KeepsTheFormPositionWhereTheFramedWindowFitsElseTheNearestPlace) {
  const PlaceCase& c = GetParam();
  const Size framed = toolkit::framedSize(kClient, c.scale, kFrame);
  // The form position is given at scale 1 and multiplied by the scale: 413, 201 becomes 826, 402
  // at 2.
  const Point placed = toolkit::placedFrame({413, 201}, c.scale, framed, c.workArea);
  EXPECT_EQ(placed.x, c.frame.x);
  EXPECT_EQ(placed.y, c.frame.y);
}

// A frame that would pass the right or bottom edge moves back just enough: 1366 - 1242 = 124 and
// 768 - 650 = 118. One that would start before the left or top edge moves to that edge. If either
// dimension is too large, both coordinates go to the work area's corner: 1024 by 768 gives 0, 0,
// although 118 would do for the height.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlacedFrameTest,
    ::testing::Values(
        PlaceCase{"1920x1080", 1, {0, 0, 1920, 1080}, {413, 201}},
        PlaceCase{"1920x1080, panel below", 1, {0, 0, 1920, 1040}, {413, 201}},
        PlaceCase{"3840x2160 at 2, in its own pixels", 2, {0, 0, 3840, 2120}, {826, 402}},
        PlaceCase{"just fits there", 1, {0, 0, 1655, 851}, {413, 201}},
        PlaceCase{"1366x768", 1, {0, 0, 1366, 768}, {124, 118}},
        PlaceCase{"1366x768, panel below", 1, {0, 0, 1366, 728}, {124, 78}},
        PlaceCase{"1280x720, panel below", 1, {0, 0, 1280, 680}, {38, 30}},
        PlaceCase{"1536x864, panel above", 1, {0, 40, 1536, 864}, {294, 201}},
        PlaceCase{"a monitor to the right", 1, {1920, 0, 3286, 728}, {1920, 78}},
        PlaceCase{"a panel wider than the gap", 1, {500, 250, 1900, 1000}, {500, 250}},
        PlaceCase{"too narrow even at 1", 1, {0, 0, 1024, 768}, {0, 0}},
        PlaceCase{"too low even at 1", 1, {0, 30, 1366, 660}, {0, 30}},
        PlaceCase{"too small even at 1", 1, {0, 0, 800, 600}, {0, 0}}),
    caseName<PlaceCase>);

}  // namespace
