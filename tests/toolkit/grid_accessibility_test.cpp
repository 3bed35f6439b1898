// What a draw grid is to assistive technology: the numbering of its cells,
// the steps and hit test between them, and when it tells of its changes
// (the focus, "visible data changed", the focused cell's name at most once a
// second), on a grid of 80 x 24 cells of 10 x 20 and a clock of our own.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "toolkit/core/gridaccessibility.h"

namespace {

using std::chrono::milliseconds;
using toolkit::CellStep;
using toolkit::GridAnnouncer;
using toolkit::GridGeometry;
using toolkit::Point;

// Checks the functions that number, step through and hit-test the cells directly on this one
// geometry, and the announcer through a scripted host. For the latter, run() turns each step's
// words into a change of the host's state, a call to the announcer or a wait. The announcer reads
// the state back through the host's methods and tells its news or sets timers there. Time moves
// only in wait(), so the stamps in the expected lists are exact.
constexpr GridGeometry kCells{80, 24, 10, 20, {803, 484}};

// Turns both sides of a comparison into strings, so that a failure shows "12,5" or "none". A plain
// Point converts to the optional.
std::string text(std::optional<Point> cell) {
  return cell ? std::to_string(cell->x) + "," + std::to_string(cell->y) : "none";
}

// The owner's texts reach the reader as they are, with the cell they were
// asked for; missing ones read as empty.
TEST(AccessibleGridTexts, AskTheOwnerForTheCellInQuestion) {
  const toolkit::AccessibleGridTexts texts{
      "Spielfeld", [] { return std::string("Generation 7"); },
      [](int col, int row) { return col == 12 && row == 5 ? "lebend" : "tot"; },
      [](int col, int row) {
        return "Spalte " + std::to_string(col + 1) + ", Zeile " + std::to_string(row + 1);
      },
      [](int col, int row) { return col == 12 && row == 5; }};
  EXPECT_EQ(texts.describe(), "Generation 7");
  // Asking for 12,5 and then 5,12 would show a mix-up of column and row.
  EXPECT_EQ(texts.nameOf({12, 5}), "lebend");
  EXPECT_EQ(texts.nameOf({5, 12}), "tot");
  EXPECT_EQ(texts.descriptionOf({12, 5}), "Spalte 13, Zeile 6");
  EXPECT_TRUE(texts.isChecked({12, 5}));
  EXPECT_FALSE(texts.isChecked({5, 12}));
  // The callbacks are empty std::function objects here. Calling one would throw
  // std::bad_function_call, so each method has to test its callback first and fall back to "" or
  // false.
  const toolkit::AccessibleGridTexts none{"Spielfeld", {}, {}, {}, {}};
  EXPECT_EQ(none.describe(), "");
  EXPECT_EQ(none.nameOf({0, 0}), "");
  EXPECT_EQ(none.descriptionOf({0, 0}), "");
  EXPECT_FALSE(none.isChecked({0, 0}));
}

struct IndexCase {
  const char* name;
  int index;
  std::optional<Point> cell;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class CellIndexTest : public ::testing::TestWithParam<IndexCase> {};

// Row by row from 0; the index of a cell and the cell of an index agree.
TEST_P(CellIndexTest, NumbersTheCellsRowByRow) {
  const IndexCase& c = GetParam();
  EXPECT_EQ(text(toolkit::cellOfIndex(kCells, c.index)), text(c.cell));
  // The way back is checked only where there is a cell; an index outside the grid has none to
  // convert.
  if (c.cell) {
    EXPECT_EQ(toolkit::cellIndex(kCells, *c.cell), c.index);
  }
}

// The index is row * 80 + column: 12,5 gives 5 * 80 + 12 = 412, and the last cell 23 * 80 + 79 =
// 1919. The count of cells, 1920, is thus the first index past the end.
INSTANTIATE_TEST_SUITE_P(Grid80x24, CellIndexTest,
                         ::testing::Values(IndexCase{"first", 0, Point{0, 0}},
                                           IndexCase{"end of row 0", 79, Point{79, 0}},
                                           IndexCase{"start of row 1", 80, Point{0, 1}},
                                           IndexCase{"12,5", 412, Point{12, 5}},
                                           IndexCase{"last", 1919, Point{79, 23}},
                                           IndexCase{"past the last", 1920, std::nullopt},
                                           IndexCase{"negative", -1, std::nullopt}),
                         caseName<IndexCase>);

struct StepCase {
  const char* name;
  Point from;
  CellStep step;
  std::optional<Point> to;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class CellStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(CellStepTest, StopsAtTheTablesEdge) {
  const StepCase& c = GetParam();
  EXPECT_EQ(text(toolkit::stepFrom(kCells, c.from, c.step)), text(c.to));
}

// A step off the edge gives no cell rather than wrapping: right of column 79 does not lead to the
// next row. First and Last mean the corners of the whole grid, not the ends of the row.
INSTANTIATE_TEST_SUITE_P(
    Grid80x24, CellStepTest,
    ::testing::Values(StepCase{"left", {12, 5}, CellStep::Left, Point{11, 5}},
                      StepCase{"right", {12, 5}, CellStep::Right, Point{13, 5}},
                      StepCase{"up", {12, 5}, CellStep::Up, Point{12, 4}},
                      StepCase{"down", {12, 5}, CellStep::Down, Point{12, 6}},
                      StepCase{"first", {12, 5}, CellStep::First, Point{0, 0}},
                      StepCase{"last", {12, 5}, CellStep::Last, Point{79, 23}},
                      StepCase{"left of column 0", {0, 5}, CellStep::Left, std::nullopt},
                      StepCase{"right of column 79", {79, 5}, CellStep::Right, std::nullopt},
                      StepCase{"above row 0", {12, 0}, CellStep::Up, std::nullopt},
                      StepCase{"below row 23", {12, 23}, CellStep::Down, std::nullopt}),
    caseName<StepCase>);

struct HitCase {
  const char* name;
  Point client;
  std::optional<Point> cell;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class CellUnderTest : public ::testing::TestWithParam<HitCase> {};

// A cell's grid lines belong to it; the background past the cells to none.
TEST_P(CellUnderTest, FindsTheCellOrNone) {
  const HitCase& c = GetParam();
  EXPECT_EQ(text(toolkit::cellUnder(kCells, c.client)), text(c.cell));
}

// Pixel 129,119 is the last one of cell 12,5, as 129 / 10 = 12 and 119 / 20 = 5. The cells end at
// 800 x 480 inside a client area of 803 x 484, which leaves the strips hit at 801 and 481.
// Negative points need a check of their own, since -1 / 10 is 0 in C++ and would land in the first
// column.
INSTANTIATE_TEST_SUITE_P(
    Grid80x24, CellUnderTest,
    ::testing::Values(HitCase{"origin", {0, 0}, Point{0, 0}},
                      HitCase{"inside 12,5", {125, 105}, Point{12, 5}},
                      HitCase{"right line of 12,5", {129, 119}, Point{12, 5}},
                      HitCase{"last pixel", {799, 479}, Point{79, 23}},
                      HitCase{"right strip", {801, 10}, std::nullopt},
                      HitCase{"bottom strip", {10, 481}, std::nullopt},
                      HitCase{"left of the client area", {-1, 10}, std::nullopt},
                      HitCase{"above the client area", {10, -1}, std::nullopt}),
    caseName<HitCase>);

// The grid as the announcer sees it, with a clock of its own; writes down
// what the announcer tells, stamped with the clock's milliseconds: "focus
// c,r", "name c,r <name>", "data".
class Grid : public GridAnnouncer::Host {
 public:
  std::vector<std::string> told;
  bool focused = false;
  Point current;
  std::map<std::pair<int, int>, std::string> living;  // every other cell is "tot"
  milliseconds now{0};
  // Holds one due time per timer, so scheduling a timer again replaces its earlier time.
  std::map<GridAnnouncer::Timer, milliseconds> due;
  // Declared last so that the fields its callbacks read are initialised before it. It holds a
  // reference to this object and a clock that captures it, so a Grid must stay where it was made.
  GridAnnouncer announcer{*this, [this] { return std::chrono::steady_clock::time_point(now); }};

  bool hasFocus() const override { return focused; }
  Point currentCell() const override { return current; }
  std::string cellName(Point cell) const override {
    return living.contains({cell.x, cell.y}) ? "lebend" : "tot";
  }
  void tellFocus(Point cell) override { note("focus " + text(cell)); }
  // Writes the name the cell has at the moment of telling, which for a held back change may differ
  // from the name at the repaint.
  void tellNameChanged(Point cell) override { note("name " + text(cell) + " " + cellName(cell)); }
  void tellVisibleDataChanged() override { note("data"); }
  void scheduleTimer(GridAnnouncer::Timer timer, milliseconds delay) override {
    due[timer] = now + delay;
  }
  void cancelTimer(GridAnnouncer::Timer timer) override { due.erase(timer); }

  // Lets ms pass, running out the timers that fall due on the way.
  void wait(milliseconds ms) {
    const milliseconds until = now + ms;
    // Looks for the earliest timer afresh each round, because the one just fired may have set
    // another that also falls due within the wait.
    for (;;) {
      auto next = due.end();
      for (auto it = due.begin(); it != due.end(); ++it) {
        // A timer due exactly at the end of the wait still fires. Of two due together, the one
        // first in the map's order goes first.
        if (it->second <= until && (next == due.end() || it->second < next->second)) next = it;
      }
      if (next == due.end()) break;
      // The clock stands at the timer's own time while it fires, not at the end of the wait;
      // otherwise a change held until 1010 would be stamped later.
      now = next->second;
      // Copied because the erase ends the iterator's life. The erase comes before the call so that
      // the announcer can set the same timer again without losing it.
      const GridAnnouncer::Timer timer = next->first;
      due.erase(next);
      announcer.timerFired(timer);
    }
    // Covers what is left of the wait after the last timer, or all of it if none was due.
    now = until;
  }

 private:
  void note(const std::string& what) { told.push_back(std::to_string(now.count()) + " " + what); }
};

// One step of a scenario, as the grid's events reach the announcer:
// "focus" (the grid takes the focus), "blur", "move c r" (the current cell
// moves there), "live c r" / "die c r" (a cell's state changes, unpainted),
// "paint" (a repaint that changed cells), "toggle c r" (the cell's action:
// it changes and is repainted), "wait ms".
void run(Grid& grid, const std::string& step) {
  std::istringstream in(step);
  std::string act;
  // Both stay 0 for a step that gives no numbers, such as "focus".
  int a = 0;
  int b = 0;
  in >> act >> a >> b;
  if (act == "focus") {
    // The state changes before the announcer is called, as it asks the host for the focus and the
    // current cell.
    grid.focused = true;
    grid.announcer.focusEntered();
  } else if (act == "blur") {
    // The announcer is not called here, so a timer already running has to find out through
    // hasFocus() that the focus is gone.
    grid.focused = false;
  } else if (act == "move") {
    grid.current = {a, b};
    grid.announcer.currentCellMoved();
  } else if (act == "live") {
    // Changes the cell silently; the announcer can notice it at the next "paint" at the earliest.
    grid.living[{a, b}] = "lebend";
  } else if (act == "die") {
    grid.living.erase({a, b});
  } else if (act == "paint") {
    grid.announcer.cellsChanged();
  } else if (act == "toggle") {
    // erase() returns how many entries it removed: 1 for a living cell, which is then dead, and 0
    // for a dead one, which is made living.
    if (!grid.living.erase({a, b})) grid.living[{a, b}] = "lebend";
    grid.announcer.cellToggled({a, b});
  } else if (act == "wait") {
    grid.wait(milliseconds(a));
  } else {
    // A misspelt step fails the case instead of being passed over.
    ADD_FAILURE() << "unknown step " << step;
  }
}

struct AnnounceCase {
  const char* name;
  std::vector<std::string> steps;
  std::vector<std::string> told;
};

void PrintTo(const AnnounceCase& c, std::ostream* os) { *os << c.name; }

class GridAnnouncerTest : public ::testing::TestWithParam<AnnounceCase> {};

TEST_P(GridAnnouncerTest, TellsWhatTheRulesSay) {
  const AnnounceCase& c = GetParam();
  Grid grid;
  for (const std::string& step : c.steps) run(grid, step);
  // Longer than the one second a name can be held back, so a late telling appears in the list, and
  // so would one that should have been dropped.
  grid.wait(milliseconds(5000));  // what is held back comes out
  EXPECT_EQ(grid.told, c.told);
}

// On entering, the focus is told only once the clock runs, so "focus", "move 4 2" gives one line;
// "wait 10" lets it out first. A name told at 10 holds the next until 1010. If the cell dies at
// 110, lives at 210 and dies at 310, then "tot" differs from the last name told and comes out at
// 1010; without the last change the name is "lebend" again and nothing is told. A toggle is not
// held back: names come at both 10 and 20.
INSTANTIATE_TEST_SUITE_P(
    Rules, GridAnnouncerTest,
    ::testing::Values(
        AnnounceCase{"focus entering tells the current cell after the grid's own",
                     {"move 3 2", "focus"},
                     {"0 focus 3,2"}},
        AnnounceCase{"a move right after entering tells the new cell alone",
                     {"focus", "move 4 2"},
                     {"0 focus 4,2"}},
        AnnounceCase{"every move with the focus tells its cell",
                     {"focus", "wait 10", "move 1 0", "move 1 1", "move 0 1"},
                     {"0 focus 0,0", "10 focus 1,0", "10 focus 1,1", "10 focus 0,1"}},
        AnnounceCase{"a move without the focus tells nothing",
                     {"move 5 5", "paint", "live 5 5", "paint"},
                     {"0 data", "0 data"}},
        AnnounceCase{"a repaint tells one data change and nothing else if the focused "
                     "cell kept its name",
                     {"focus", "wait 10", "live 7 7", "paint", "paint"},
                     {"0 focus 0,0", "10 data", "10 data"}},
        AnnounceCase{"the focused cell's new name at the first repaint",
                     {"focus", "wait 10", "live 0 0", "paint"},
                     {"0 focus 0,0", "10 data", "10 name 0,0 lebend"}},
        AnnounceCase{"within a second of the last name the change is held back, then "
                     "told once without another data change",
                     {"focus", "wait 10", "live 0 0", "paint", "wait 100", "die 0 0", "paint",
                      "wait 100", "live 0 0", "paint", "wait 100", "die 0 0", "paint"},
                     {"0 focus 0,0", "10 data", "10 name 0,0 lebend", "110 data", "210 data",
                      "310 data", "1010 name 0,0 tot"}},
        AnnounceCase{"a change undone before the second is up is not told",
                     {"focus", "wait 10", "live 0 0", "paint", "wait 100", "die 0 0", "paint",
                      "wait 100", "live 0 0", "paint"},
                     {"0 focus 0,0", "10 data", "10 name 0,0 lebend", "110 data", "210 data"}},
        AnnounceCase{
            "after a second the next change is told at once",
            {"focus", "wait 10", "live 0 0", "paint", "wait 1000", "die 0 0", "paint"},
            {"0 focus 0,0", "10 data", "10 name 0,0 lebend", "1010 data", "1010 name 0,0 tot"}},
        AnnounceCase{
            "a held back change of a cell left since is not told",
            {"focus", "wait 10", "live 0 0", "paint", "wait 100", "die 0 0", "paint", "move 1 0"},
            {"0 focus 0,0", "10 data", "10 name 0,0 lebend", "110 data", "110 focus 1,0"}},
        AnnounceCase{
            "a held back change after the focus left is not told",
            {"focus", "wait 10", "live 0 0", "paint", "wait 100", "die 0 0", "paint", "blur"},
            {"0 focus 0,0", "10 data", "10 name 0,0 lebend", "110 data"}},
        AnnounceCase{"a toggle tells the cell's name at once, and its repaint no second time",
                     {"focus", "wait 10", "toggle 0 0", "paint"},
                     {"0 focus 0,0", "10 name 0,0 lebend", "10 data"}},
        AnnounceCase{"toggles are told every time, each within the second",
                     {"focus", "wait 10", "toggle 0 0", "wait 10", "toggle 0 0"},
                     {"0 focus 0,0", "10 name 0,0 lebend", "20 name 0,0 tot"}}),
    caseName<AnnounceCase>);

}  // namespace
