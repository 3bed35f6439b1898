// Which select-cell notifications, repaints and moves of the current cell
// the grid's mouse, key, wheel and focus handling give, on a grid of 80 x 24
// cells of 10 x 20.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "toolkit/core/grid.h"

namespace {

using toolkit::GridInput;
using toolkit::Key;
using toolkit::Modifiers;
using toolkit::MouseButton;
using toolkit::Point;
using toolkit::Rect;

// The host turns pixels back into cells with these, so play and the counts test must give the grid
// the same sizes.
constexpr int kColWidth = 10;
constexpr int kRowHeight = 20;

std::string cellName(Point cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }

// Writes down what the grid asks of it: "focus", "select c,r", "cells
// c1,r1-c2,r2" (the cells of a scheduled repaint), "grid" and "moved c,r"
// (the current cell as the grid reports its move). Apart from them, inputs:
// "[" where one begins, "]" where it ends, and the cells notified between.
class RecordingHost : public GridInput::Host {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> inputs;
  bool canSelect = true;
  // The host has to exist before the GridInput built on it, so this is set afterwards, and before
  // the first step that can move the current cell.
  const GridInput* input = nullptr;

  // Each notification goes into both lists, in calls among the repaints and in inputs among the
  // brackets. The answer is the same for every cell of a case; false stands for a handler that
  // refuses.
  bool notifySelectCell(int col, int row) override {
    calls.emplace_back("select " + std::to_string(col) + "," + std::to_string(row));
    inputs.push_back(cellName({col, row}));
    return canSelect;
  }
  void invalidateCells(const Rect& r) override {
    // Right and bottom are exclusive, so one is taken off before dividing to name the last cell
    // covered: {20, 40, 50, 80} is written as "cells 2,2-4,3".
    calls.emplace_back("cells " + std::to_string(r.left / kColWidth) + "," +
                       std::to_string(r.top / kRowHeight) + "-" +
                       std::to_string((r.right - 1) / kColWidth) + "," +
                       std::to_string((r.bottom - 1) / kRowHeight));
    // With coordinates of zero or more the sum of the remainders is zero just when each of them
    // is, so one comparison checks all four edges.
    EXPECT_EQ(r.left % kColWidth + r.top % kRowHeight + r.right % kColWidth + r.bottom % kRowHeight,
              0)
        << "a repaint takes whole cells";
  }
  void invalidateGrid() override { calls.emplace_back("grid"); }
  void takeFocus() override { calls.emplace_back("focus"); }
  void currentCellMoved() override {
    // The cell is read from the grid at the time of the call, so the record also proves that the
    // current cell has already changed when the move is reported.
    calls.emplace_back("moved " + cellName(input->currentCell()));
  }
  void inputBegins() override { inputs.emplace_back("["); }
  void inputEnds() override { inputs.emplace_back("]"); }
};

enum class Act { Press, Move, Release, Key, Wheel, Focus, SelectCell };

// One flat record serves all acts. play reads the fields its act needs and ignores the rest, so
// the defaults only have to be valid, not meaningful.
struct Step {
  Act act;
  // For SelectCell this holds a column and a row instead, and play passes it on without converting
  // it.
  Point at{};  // client coordinates
  MouseButton button = MouseButton::Left;
  Key key = Key::Other;
  Modifiers modifiers{};
  int delta = 0;
  bool leftHeld = true;  // for Move
};

// A point inside cell (col, row), off its lines.
constexpr Point in(int col, int row) { return {col * kColWidth + 4, row * kRowHeight + 9}; }
Step press(Point p, MouseButton b = MouseButton::Left) { return {Act::Press, p, b}; }
Step move(Point p, bool leftHeld = true) {
  // Aggregate values go by position, so the defaults between the point and leftHeld have to be
  // spelled out here. A new field in Step before leftHeld must be added to this list too.
  return {Act::Move, p, MouseButton::Left, Key::Other, {}, 0, leftHeld};
}
Step release(Point p, MouseButton b = MouseButton::Left) { return {Act::Release, p, b}; }
Step key(Key k, Modifiers m = {}) { return {Act::Key, {}, MouseButton::Left, k, m}; }
Step wheel(int delta, Modifiers m = {}) {
  return {Act::Wheel, {}, MouseButton::Left, Key::Other, m, delta};
}
Step focus() { return {Act::Focus}; }
Step selectCell(Point cell) { return {Act::SelectCell, cell}; }

constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kMeta{.meta = true};

// canSelect stands last with a default, so that a case names it just when its handler refuses.
struct InputCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> calls;
  Point current;  // the current cell afterwards
  bool canSelect = true;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

// Plays steps on a grid of 80 x 24 cells of 10 x 20 whose host is host.
Point play(RecordingHost& host, const std::vector<Step>& steps) {
  GridInput input(host);
  // currentCellMoved dereferences this pointer, so it must be set before the steps run.
  host.input = &input;
  // Setting up the grid calls nothing on the host that is recorded: the cases that expect no calls
  // at all would fail otherwise. The current cell starts at (0, 0), which the expected repaints of
  // the old cell rely on.
  input.setColCount(80);
  input.setRowCount(24);
  input.setColWidth(kColWidth);
  input.setRowHeight(kRowHeight);
  input.setClientSize({805, 484});
  for (const Step& s : steps) {
    switch (s.act) {
      case Act::Press:
        input.press(s.button, s.at);
        break;
      case Act::Move:
        input.move(s.at, s.leftHeld);
        break;
      case Act::Release:
        input.release(s.button, s.at);
        break;
      case Act::Key:
        input.key(s.key, s.modifiers);
        break;
      case Act::Wheel:
        input.wheel(s.delta, s.modifiers);
        break;
      case Act::Focus:
        input.focusChanged();
        break;
      case Act::SelectCell:
        input.selectCell(s.at);
        break;
    }
  }
  // The GridInput is local and ends with this function while the caller's host lives on, so the
  // pointer must not stay behind.
  host.input = nullptr;
  return input.currentCell();
}

class GridInputTest : public ::testing::TestWithParam<InputCase> {};

// The calls are compared as one ordered list, so a repaint too many, or a move reported before its
// repaints, fails as surely as one that is missing.
TEST_P(GridInputTest, NotifiesAndRepaintsAsTheGridDoes) {
  const InputCase& c = GetParam();
  RecordingHost host;
  host.canSelect = c.canSelect;
  const Point current = play(host, c.steps);
  EXPECT_EQ(host.calls, c.calls);
  EXPECT_EQ(current, c.current);
}

// The notifications of a key or a wheel step: the same cell twice; the
// first moves the current cell and repaints the old and the new one, and
// the move is reported after both.
std::vector<std::string> twice(const std::string& cell, const std::string& from) {
  // This fits a step that really moves. At the edge the cell stays, so Left at (0, 0) gives the
  // two selects without repaints or a report, and with shift one repaint spans the old and the new
  // cell.
  return {"select " + cell, "cells " + from + "-" + from, "cells " + cell + "-" + cell,
          "select " + cell, "moved " + cell};
}

// A left press takes the focus, notifies and moves; the release repaints the grid and notifies no
// more when it is in the pressed cell, as in a click. A drag released in another cell notifies
// that cell once more. Of two moves to the same point just one notifies. Dragging away from the
// pressed cell repaints the rectangle between the two cells, from (2, 2) to (4, 3) as "cells
// 2,2-4,3", while coming back onto it repaints the old and the new cell apart. The release at {-1,
// 100} repaints though no drag began; the one at {900, 700} does so just to end a drag.
const InputCase kInputCases[] = {
    // Mouse.
    {"click",
     {press(in(5, 3)), release(in(5, 3))},
     {"focus", "select 5,3", "cells 0,0-0,0", "cells 5,3-5,3", "moved 5,3", "grid"},
     {5, 3}},
    {"click on the current cell",
     {press(in(0, 0)), release(in(0, 0))},
     {"focus", "select 0,0", "grid"},
     {0, 0}},
    {"double click",
     {press(in(7, 2)), release(in(7, 2)), press(in(7, 2)), release(in(7, 2))},
     {"focus", "select 7,2", "cells 0,0-0,0", "cells 7,2-7,2", "moved 7,2", "grid", "focus",
      "select 7,2", "grid"},
     {7, 2}},
    {"press in the strip right of the last column",
     {press({802, 85})},
     {"focus", "select 79,4", "cells 0,0-0,0", "cells 79,4-79,4", "moved 79,4"},
     {79, 4}},
    {"press in the strip below the last row",
     {press({103, 482})},
     {"focus", "select 10,23", "cells 0,0-0,0", "cells 10,23-10,23", "moved 10,23"},
     {10, 23}},
    {"press on the edge", {press({-1, 100}), release({-1, 100})}, {"grid"}, {0, 0}},
    {"right and middle buttons",
     {press(in(3, 3), MouseButton::Right), release(in(3, 3), MouseButton::Right),
      press(in(3, 3), MouseButton::Middle), move(in(4, 4)), release(in(3, 3), MouseButton::Middle)},
     {"grid", "grid"},
     {0, 0}},
    {"right button during a drag, released outside the grid",
     {press(in(4, 4)), press(in(4, 4), MouseButton::Right), release({900, 700}, MouseButton::Right),
      release(in(4, 4))},
     {"focus", "select 4,4", "cells 0,0-0,0", "cells 4,4-4,4", "moved 4,4", "grid"},
     {4, 4}},
    {"releases outside the grid that end no drag",
     {release({900, 700}, MouseButton::Right), release({900, 700})},
     {},
     {0, 0}},
    {"move without a press", {move(in(4, 4))}, {}, {0, 0}},
    {"move with the left button up",
     {press(in(2, 2)), move(in(4, 2), false)},
     {"focus", "select 2,2", "cells 0,0-0,0", "cells 2,2-2,2", "moved 2,2"},
     {2, 2}},
    {"drag within the pressed cell and on",
     {press(in(2, 2)), move(in(2, 2) + Point{1, 0}), move(in(2, 2) + Point{1, 0}), move(in(4, 3)),
      release(in(4, 3))},
     {"focus", "select 2,2", "cells 0,0-0,0", "cells 2,2-2,2", "moved 2,2", "select 2,2",
      "select 4,3", "cells 2,2-4,3", "moved 4,3", "select 4,3", "grid"},
     {4, 3}},
    {"drag off and back to the pressed cell",
     {press(in(2, 2)), move(in(3, 2)), move(in(2, 2)), release(in(2, 2))},
     {"focus", "select 2,2", "cells 0,0-0,0", "cells 2,2-2,2", "moved 2,2", "select 3,2",
      "cells 2,2-3,2", "moved 3,2", "select 2,2", "cells 3,2-3,2", "cells 2,2-2,2", "moved 2,2",
      "grid"},
     {2, 2}},
    {"drag out above and left",
     {press(in(2, 2)), move({-50, -50})},
     {"focus", "select 2,2", "cells 0,0-0,0", "cells 2,2-2,2", "moved 2,2", "select 0,0",
      "cells 0,0-2,2", "moved 0,0"},
     {0, 0}},
    // Moves that name the current cell repaint nothing; the release ends
    // the drag and repaints the grid, outside it too.
    {"drag up out of the grid, released there",
     {press(in(40, 5)), move({404, -30}), move({404, -60}), release({404, -60})},
     {"focus", "select 40,5", "cells 0,0-0,0", "cells 40,5-40,5", "moved 40,5", "select 40,0",
      "cells 40,0-40,5", "moved 40,0", "select 40,0", "select 40,0", "grid"},
     {40, 0}},
    {"release outside the grid",
     {press(in(78, 5)), move({900, 700}), release({900, 700})},
     {"focus", "select 78,5", "cells 0,0-0,0", "cells 78,5-78,5", "moved 78,5", "select 79,23",
      "cells 78,5-79,23", "moved 79,23", "select 79,23", "grid"},
     {79, 23}},
    // Keys.
    {"right", {key(Key::Right)}, twice("1,0", "0,0"), {1, 0}},
    {"down with ctrl", {key(Key::Down, kCtrl)}, twice("0,1", "0,0"), {0, 1}},
    {"shift right repaints the range",
     {key(Key::Right, kShift)},
     {"select 1,0", "cells 0,0-1,0", "select 1,0", "moved 1,0"},
     {1, 0}},
    {"left and up at the edge",
     {key(Key::Left), key(Key::Up)},
     {"select 0,0", "select 0,0", "select 0,0", "select 0,0"},
     {0, 0}},
    {"page down", {key(Key::PageDown)}, twice("0,23", "0,0"), {0, 23}},
    {"page down and up clamp",
     {key(Key::Down), key(Key::PageDown), key(Key::PageUp)},
     [] {
       // A page here is 23 rows. From row 1 page down aims at row 24 and is held at 23, and page
       // up then lands on row 0, not back on row 1.
       auto calls = twice("0,1", "0,0");
       for (const auto& s : twice("0,23", "0,1")) calls.push_back(s);
       for (const auto& s : twice("0,0", "0,23")) calls.push_back(s);
       return calls;
     }(),
     {0, 0}},
    {"end and home",
     {key(Key::End), key(Key::Home)},
     [] {
       // Without ctrl, End and Home move along the row: to column 79 and back to column 0.
       auto calls = twice("79,0", "0,0");
       for (const auto& s : twice("0,0", "79,0")) calls.push_back(s);
       return calls;
     }(),
     {0, 0}},
    {"ctrl end and ctrl home",
     {key(Key::Right), key(Key::End, kCtrl), key(Key::Home, kCtrl)},
     [] {
       // With ctrl they move along the column instead. The step to the right first puts the grid
       // in column 1, which shows that the column is kept on the way to row 23 and back.
       auto calls = twice("1,0", "0,0");
       for (const auto& s : twice("1,23", "1,0")) calls.push_back(s);
       for (const auto& s : twice("1,0", "1,23")) calls.push_back(s);
       return calls;
     }(),
     {1, 0}},
    {"alt and meta leave the keys alone",
     {key(Key::Right, kAlt), key(Key::Down, kMeta)},
     {},
     {0, 0}},
    {"other keys", {key(Key::Enter), key(Key::Space), key(Key::Other)}, {}, {0, 0}},
    // Wheel.
    {"wheel towards the user moves down", {wheel(-120)}, twice("0,1", "0,0"), {0, 1}},
    {"wheel away at the top stays", {wheel(120)}, {"select 0,0", "select 0,0"}, {0, 0}},
    {"ctrl wheel moves sideways", {wheel(-120, kCtrl)}, twice("1,0", "0,0"), {1, 0}},
    {"half notches add up", {wheel(-60), wheel(-60)}, twice("0,1", "0,0"), {0, 1}},
    {"two notches at once",
     {wheel(-240)},
     [] {
       // A delta of -240 is played as two steps of 120, each with its own pair of notifications
       // and its own report, so the second one starts from (0, 1) and not from (0, 0).
       auto calls = twice("0,1", "0,0");
       for (const auto& s : twice("0,2", "0,1")) calls.push_back(s);
       return calls;
     }(),
     {0, 2}},
    // Focus.
    {"focus in or out repaints the current cell",
     {key(Key::Right), focus()},
     [] {
       auto calls = twice("1,0", "0,0");
       // The focus change adds a repaint of the one cell and no notification, since the current
       // cell stays where it is.
       calls.emplace_back("cells 1,0-1,0");
       return calls;
     }(),
     {1, 0}},
    // Selecting a cell without the pointer, as a click on it.
    {"select a cell",
     {selectCell({6, 2}), selectCell({6, 2})},
     {"select 6,2", "cells 0,0-0,0", "cells 6,2-6,2", "moved 6,2", "grid", "select 6,2", "grid"},
     {6, 2}},
    // A handler that refuses keeps the current cell.
    {"refused",
     {press(in(3, 3)), release(in(3, 3)), key(Key::Right)},
     {"focus", "select 3,3", "grid", "select 1,0", "select 1,0"},
     {0, 0},
     false},
};

INSTANTIATE_TEST_SUITE_P(Table, GridInputTest, ::testing::ValuesIn(kInputCases),
                         caseName<InputCase>);

// Where each input's notifications begin and end: the host makes one step
// of whatever they changed.
struct BracketCase {
  const char* name;
  std::vector<Step> steps;
  const char* inputs;
};

void PrintTo(const BracketCase& c, std::ostream* os) { *os << c.name; }

class GridInputBracketTest : public ::testing::TestWithParam<BracketCase> {};

TEST_P(GridInputBracketTest, EachInputsNotificationsAreBracketedOnce) {
  const BracketCase& c = GetParam();
  RecordingHost host;
  // The cell that play returns is dropped on purpose: the table before this one covers it, and
  // here just the order of brackets and cells counts.
  play(host, c.steps);
  std::string inputs;
  for (const std::string& token : host.inputs) {
    // The space goes between tokens and not after them, so a case without any input compares equal
    // to the empty string.
    if (!inputs.empty()) inputs.push_back(' ');
    inputs.append(token);
  }
  EXPECT_EQ(inputs, c.inputs);
}

// The bracket of a drag opens at the press and closes at the release, so all cells between are one
// input: press (2, 2), two moves in (3, 2), a move to (4, 2) and the release there give "[ 2,2 3,2
// 3,2 4,2 4,2 ]". A key or a wheel turn has its own pair, unless a button press is still open,
// whose pair then takes it in. A second press closes an open pair before it opens its own. Two
// half notches leave one pair, so the first half alone writes nothing, not even an empty pair.
const BracketCase kBracketCases[] = {
    {"click", {press(in(5, 3)), release(in(5, 3))}, "[ 5,3 ]"},
    {"double click",
     {press(in(5, 3)), release(in(5, 3)), press(in(5, 3)), release(in(5, 3))},
     "[ 5,3 ] [ 5,3 ]"},
    {"a whole drag is one input",
     {press(in(2, 2)), move(in(3, 2)), move(in(3, 2) + Point{1, 0}), move(in(4, 2)),
      release(in(4, 2))},
     "[ 2,2 3,2 3,2 4,2 4,2 ]"},
    {"a drag released outside the grid",
     {press(in(2, 2)), move({900, 700}), release({900, 700})},
     "[ 2,2 79,23 79,23 ]"},
    {"a press whose release never came ends at the next press",
     {press(in(1, 1)), move(in(2, 1)), press(in(6, 6)), release(in(6, 6))},
     "[ 1,1 2,1 ] [ 6,6 ]"},
    {"keys", {key(Key::Right), key(Key::End, kCtrl)}, "[ 1,0 1,0 ] [ 1,23 1,23 ]"},
    {"a key while the button is held belongs to the press",
     {press(in(2, 2)), key(Key::Right), release(in(3, 2))},
     "[ 2,2 3,2 3,2 ]"},
    {"a wheel turn of two notches", {wheel(-240)}, "[ 0,1 0,1 0,2 0,2 ]"},
    {"half notches are one input when whole", {wheel(-60), wheel(-60)}, "[ 0,1 0,1 ]"},
    {"select a cell", {selectCell({6, 2})}, "[ 6,2 ]"},
    {"what the grid does not handle is no input",
     {press(in(3, 3), MouseButton::Right), release(in(3, 3), MouseButton::Right), press({-1, 100}),
      release({-1, 100}), key(Key::Enter), key(Key::Right, kAlt), move(in(4, 4)), release(in(4, 4)),
      focus()},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Table, GridInputBracketTest, ::testing::ValuesIn(kBracketCases),
                         caseName<BracketCase>);

// Built by hand and not with play, since the counts have to change after the current cell has
// moved.
TEST(GridInputCountsTest, FewerCellsKeepTheCurrentCellInside) {
  RecordingHost host;
  GridInput input(host);
  // Needed before the first key, because the move that the key reports is read through this
  // pointer.
  host.input = &input;
  input.setColCount(80);
  input.setRowCount(24);
  input.setColWidth(kColWidth);
  input.setRowHeight(kRowHeight);
  input.setClientSize({805, 484});
  // End alone reaches (79, 0); the one with ctrl then goes down the column to (79, 23), the far
  // corner, so that both counts cut the current cell off.
  input.key(Key::End, {});
  input.key(Key::End, kCtrl);
  ASSERT_EQ(input.currentCell(), (Point{79, 23}));
  input.setColCount(10);
  // A count of zero is raised to one row, so the current cell still has a row to be in: (79, 23)
  // becomes (9, 0) after both calls.
  input.setRowCount(0);
  EXPECT_EQ(input.currentCell(), (Point{9, 0}));
  EXPECT_EQ(input.geometry().rowCount, 1);
}

}  // namespace
