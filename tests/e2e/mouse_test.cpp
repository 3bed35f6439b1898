// Cell editing with the mouse: clicks, drags inside and out of the window,
// the strips right of and below the cells, other buttons, double clicks.
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "e2e_fixture.h"

namespace vorla_e2e {
namespace {

// The cases below are screen points of a default session of the Linux
// program: scale 1, no window manager. shiftedTo() moves them to where the
// session under test shows its client area.
const ScreenLayout kScreen;
QPoint shiftedTo(const ScreenLayout& session, QPoint p) {
  return p + session.clientRect().topLeft() - kScreen.clientRect().topLeft();
}
QPoint inCell(int col, int row, int dx = 4, int dy = 9) { return kScreen.inCell(col, row, dx, dy); }
QPoint inGrid(int gx, int gy) { return kScreen.inGrid(gx, gy); }

// The cell a pointer position names: clamped to the grid on every side.
Cell cellUnder(QPoint p) {
  const QPoint g = p - kScreen.gridClientRect().topLeft();
  const int col = g.x() / kScreen.device(ScreenLayout::kCellWidth);
  const int row = g.y() / kScreen.device(ScreenLayout::kCellHeight);
  Cell c;
  c.col = g.x() < 0 ? 0 : (col > kColumns - 1 ? kColumns - 1 : col);
  c.row = g.y() < 0 ? 0 : (row > kRows - 1 ? kRows - 1 : row);
  return c;
}

struct DragCase {
  const char* name;
  QPoint press;
  std::vector<QPoint> moves;  // one motion each; the release comes at the last one
  std::vector<Cell> living;   // the field afterwards
  std::vector<Cell> clickedFirst{};
};

const DragCase kDrags[] = {
    // Press inverts (10,5); each motion inverts the cell it enters; the
    // release inverts (15,5) once more because it is not the pressed cell.
    {"AlongARow",
     inCell(10, 5),
     {inCell(11, 5), inCell(12, 5), inCell(13, 5), inCell(14, 5), inCell(15, 5)},
     {{10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}}},
    // Two motions inside the pressed cell invert it twice more.
    {"WithinThePressedCell",
     inCell(20, 10, 2, 5),
     {inCell(20, 10, 5, 5), inCell(20, 10, 7, 12), inCell(21, 10), inCell(22, 10)},
     {{20, 10}, {21, 10}}},
    // Back on the pressed cell at the last motion: the release inverts nothing.
    {"BackToThePressedCell",
     inCell(30, 3),
     {inCell(31, 3), inCell(31, 4), inCell(30, 3, 6, 3)},
     {{31, 3}, {31, 4}}},
    // Out of the window to the right and below: clamped to column 79 and row
    // 23; the release below column 70 inverts (70,23) a second time.
    {"LeavingRightAndBelow",
     inCell(76, 22),
     {inCell(77, 22),
      inCell(78, 22),
      {1700, inCell(0, 22).y()},
      {1700, 900},
      {inCell(70, 0).x(), 900}},
     {{76, 22}, {77, 22}, {78, 22}, {79, 22}, {79, 23}}},
    // Out of the window to the left and above: clamped to column 0 and row 0.
    {"LeavingLeftAndAbove",
     inCell(2, 1),
     {inCell(1, 1), {100, 100}, {100, inCell(0, 5).y()}, {inCell(3, 0).x(), 50}},
     {{2, 1}, {1, 1}, {0, 0}, {0, 5}}},
    // Down a column into the strip below row 23, which counts as row 23.
    {"IntoTheStripBelowTheCells",
     inCell(40, 20),
     {inCell(40, 21), inCell(40, 22), inCell(40, 23), inGrid(405, 482)},
     {{40, 20}, {40, 21}, {40, 22}, {40, 23}}},
    // Straight up out of the window in one motion, between two living
    // cells of row 0: the motion inverts (40,0) and the release, outside,
    // inverts it back; row 0 must not go on showing three living cells.
    {"StraightUpOutOfTheWindow",
     inCell(40, 5),
     {{inCell(40, 0).x(), 50}},
     {{39, 0}, {41, 0}, {40, 5}},
     {{39, 0}, {41, 0}}},
};

void PrintTo(const DragCase& d, std::ostream* os) { *os << d.name; }

class DragTest : public VorlaE2e, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, InvertsTheCellsAlongThePath) {
  const DragCase& d = GetParam();
  session.key(XK_p);  // stopped, so only the mouse changes cells

  // Follows the rules step by step, to pace the input: after every motion
  // that moves to another cell, the program repaints the cells between the
  // old and the new one, so the screen shows the whole field as it is now;
  // the next motion is sent only then (a fast stream of motions may be
  // merged on the way). A motion within one cell shows nothing until later,
  // so it gets a moment instead.
  Field model;
  Cell current{0, 0};  // the grid's current cell at start
  auto apply = [&](QPoint p) {
    const Cell c = cellUnder(p);
    model.flip(c);
    const bool moved = !(c == current);
    current = c;
    return moved;
  };
  for (Cell c : d.clickedFirst) {
    session.clickCell(c);
    apply(inCell(c.col, c.row));
    ASSERT_TRUE(session.waitForSteadyField(model))
        << "after the click on (" << c.col << "," << c.row << ")";
  }

  session.desktop().moveTo(shiftedTo(session.layout(), d.press));
  session.desktop().press(1);
  const Cell pressed = cellUnder(d.press);
  ASSERT_TRUE(apply(d.press));
  ASSERT_TRUE(session.waitForField(model)) << "after the press";
  for (std::size_t i = 0; i < d.moves.size(); ++i) {
    SCOPED_TRACE("motion " + std::to_string(i + 1));
    session.desktop().moveTo(shiftedTo(session.layout(), d.moves[i]));
    if (apply(d.moves[i])) {
      ASSERT_TRUE(session.waitForField(model));
    } else {
      pause(milliseconds(250));
    }
  }
  session.desktop().release(1);
  if (!(current == pressed)) model.flip(current);

  Field expected;
  for (Cell c : d.living) expected.set(c, true);
  ASSERT_EQ(model, expected) << "the test case's own count is off";

  // The release that ends a drag repaints the whole grid, also outside it,
  // where the motions and the release invert the edge cell they clamp to.
  ASSERT_TRUE(session.waitForSteadyField(expected)) << "after the release";
  // A click on a cell away from the path repaints the whole grid.
  const Cell witness{50, 15};
  session.clickCell(witness);
  expected.flip(witness);
  EXPECT_TRUE(session.waitForSteadyField(expected)) << "after a click on (50,15)";
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest, ::testing::ValuesIn(kDrags), caseName<DragCase>);

using ClickTest = VorlaE2e;

TEST_F(ClickTest, ClicksInvertCellsAndOtherButtonsDoNot) {
  session.key(XK_p);
  // A left click inverts the cell named; right and middle clicks change
  // nothing, which the left click after them on the witness cell proves
  // (it is handled after them, and the release repaints the whole grid).
  const Cell witness{50, 15};
  struct Click {
    const char* what = "";
    QPoint at;
    unsigned button = 1;
    bool inverts = false;
    Cell cell;
  };
  const Click clicks[] = {
      {"a cell", inCell(12, 6), 1, true, {12, 6}},
      {"the same cell again", inCell(12, 6, 6, 14), 1, true, {12, 6}},
      {"the strip right of column 79", inGrid(802, 20 * 7 + 9), 1, true, {79, 7}},
      {"the strip below row 23", inGrid(10 * 12 + 4, 481), 1, true, {12, 23}},
      {"the corner of both strips", inGrid(804, 483), 1, true, {79, 23}},
      {"the right edge of the strip at the top", inGrid(804, 0), 1, true, {79, 0}},
      {"the top-left pixel of the cells", inGrid(0, 0), 1, true, {0, 0}},
      {"a cell's silver corner", inGrid(10 * 33 + 9, 20 * 9 + 19), 1, true, {33, 9}},
      {"right button on a dead cell", inCell(30, 10), 3, false, {30, 10}},
      {"middle button on a dead cell", inCell(31, 10), 2, false, {31, 10}},
      {"right button on a living cell", inCell(79, 7), 3, false, {79, 7}},
      {"middle button on a living cell", inCell(12, 23), 2, false, {12, 23}},
  };
  Field expected;
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.what);
    session.desktop().clickAt(shiftedTo(session.layout(), c.at), c.button);
    if (c.inverts) {
      expected.flip(c.cell);
    } else {
      session.clickCell(witness);
      expected.flip(witness);
    }
    ASSERT_TRUE(session.waitForSteadyField(expected, milliseconds(200)));
  }
}

TEST_F(ClickTest, DoubleClickInvertsTwice) {
  session.key(XK_p);
  Field expected;
  // A double click on a dead cell and on a living one: each press inverts,
  // so both end as they were. A single click after each shows that the
  // double click has been handled.
  session.clickCell({44, 8});
  expected.flip({44, 8});
  ASSERT_TRUE(session.waitForField(expected));
  for (Cell c : {Cell{20, 8}, Cell{44, 8}}) {
    SCOPED_TRACE("double click on (" + std::to_string(c.col) + "," + std::to_string(c.row) + ")");
    session.clickCell(c);
    session.clickCell(c);
    const Cell after{c.col, c.row + 5};
    session.clickCell(after);
    expected.flip(after);
    ASSERT_TRUE(session.waitForSteadyField(expected, milliseconds(200)));
  }
}

}  // namespace
}  // namespace vorla_e2e
