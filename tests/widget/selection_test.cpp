// Cell editing: how the grid turns Qt's input into the cells it names, and
// what that does to the field.
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <ostream>
#include <vector>

#include "classicbutton.h"
#include "intervaltimer.h"
#include "windowfixture.h"

namespace {

using user_input::click;
using user_input::doubleClick;
using user_input::key;
using user_input::move;
using user_input::press;
using user_input::release;

QPoint at(int col, int row) { return cellPoint(col, row); }
// The pointer is over cell (40, 12), yet the wheel case expects cells counted from the current
// cell: its first notch down names (0, 1).
UserInput wheel(int delta, Qt::KeyboardModifiers m = {}) {
  return user_input::wheel(at(40, 12), delta, m);
}

struct SelectionCase {
  const char* name;
  bool gridFocused;  // the grid has the focus before the first step
  std::vector<UserInput> steps;
  // In order and with repeats: a cell named twice is inverted twice, so the repeats decide what is
  // left in the field.
  std::vector<Cell> notified;
};

// googletest finds this through the argument's type and would print the raw bytes of the struct
// without it.
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

using window_layout::cellRect;

// One pixel left of the cells' area, so it lies on the left edge beside column 0 and belongs to no
// cell.
constexpr QPoint kOnTheEdge(window_layout::kGridClient.left() - 1, 100);

// What reaches the grid from Qt, and how the grid passes it on: buttons,
// points inside the edge and outside the window, Qt's keys and modifiers,
// the wheel's direction. Which cells each input names is the input core's
// to test (toolkit_core_tests); the cases here cover each translation once.
const SelectionCase kSelectionCases[] = {
    {"clicks on a cell's first and last pixel",
     false,
     {click(cellRect(5, 3).topLeft()), click(cellRect(6, 3).bottomRight())},
     {{5, 3}, {6, 3}}},
    {"double click", false, {doubleClick(at(7, 2))}, {{7, 2}, {7, 2}}},
    {"click on the edge", false, {click(kOnTheEdge)}, {}},
    {"right and middle clicks",
     false,
     {click(at(5, 5), Qt::RightButton), click(at(6, 6), Qt::MiddleButton)},
     {}},
    {"drag over the panel and out of the window",
     false,
     {press(at(78, 22)), move(QPoint(1000, 600)), move(QPoint(1300, 700)),
      release(QPoint(1300, 700))},
     {{78, 22}, {79, 23}, {79, 23}, {79, 23}}},
    {"right button during a drag changes nothing",
     false,
     {press(at(4, 4)), click(at(4, 4), Qt::RightButton), release(at(4, 4))},
     {{4, 4}}},
    {"navigation keys",
     true,
     {key(Qt::Key_Right), key(Qt::Key_Down, Qt::ControlModifier),
      key(Qt::Key_Left, Qt::ShiftModifier), key(Qt::Key_Up), key(Qt::Key_PageDown),
      key(Qt::Key_PageUp), key(Qt::Key_End), key(Qt::Key_End, Qt::ControlModifier),
      key(Qt::Key_Home), key(Qt::Key_Home, Qt::ControlModifier)},
     {{1, 0}, {1, 0}, {1, 1},  {1, 1},  {0, 1},   {0, 1},   {0, 0},  {0, 0},  {0, 23}, {0, 23},
      {0, 0}, {0, 0}, {79, 0}, {79, 0}, {79, 23}, {79, 23}, {0, 23}, {0, 23}, {0, 0},  {0, 0}}},
    {"keys that are not for the grid",
     true,
     {key(Qt::Key_Return), key(Qt::Key_Space), key(Qt::Key_Q), key(Qt::Key_Right, Qt::AltModifier),
      key(Qt::Key_Tab), key(Qt::Key_Backtab, Qt::ShiftModifier)},
     {}},
    {"arrow keys on a button", false, {key(Qt::Key_Right), key(Qt::Key_Down)}, {}},
    {"wheel over the unfocused grid, with ctrl sideways",
     false,
     {wheel(-120), wheel(-120, Qt::ControlModifier), wheel(120)},
     {{0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 0}, {1, 0}}},
};

// Records the cells the grid names.
class SelectionFixture : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // With the timer still, no tick changes the field between an input and the check, so field A
    // can be worked out from the notifications.
    stopTimer();
    allowWarning(QStringLiteral("Mouse event at"));  // points outside the window
    QObject::connect(window().Spielfeld, &DrawGrid::selectCell,
                     [this](int col, int row, bool& canSelect) {
                       EXPECT_TRUE(canSelect);
                       m_notified.push_back({col, row});
                     });
  }

  std::vector<Cell> m_notified;
};

// The TEST_F cases below use this fixture as well; they run without a parameter and must not call
// GetParam.
class SelectionTest : public SelectionFixture,
                      public ::testing::WithParamInterface<SelectionCase> {};

// The expected field A is derived from the notifications: each one flips its cell in an empty
// field. A double click on (7, 2) names it twice and leaves nothing; the drag names (78, 22) once
// and (79, 23) three times and leaves both alive.
TEST_P(SelectionTest, InputNamesTheseCellsAndInvertsThem) {
  const SelectionCase& c = GetParam();
  // Cases with false keep the focus where the window starts with it, on btnNext; this is how the
  // arrow keys reach a button in one of them.
  if (c.gridFocused) window().Spielfeld->setFocus();
  settle();
  for (const UserInput& step : c.steps) send(step);
  settle();
  EXPECT_EQ(m_notified, c.notified);

  Field expected;
  for (const Cell& cell : c.notified) expected.flip(cell);
  EXPECT_EQ(fieldA(), expected);
  // Editing works on A; B must stay empty however many cells were named.
  EXPECT_EQ(fieldB(), Field{});
}

INSTANTIATE_TEST_SUITE_P(Inputs, SelectionTest, ::testing::ValuesIn(kSelectionCases),
                         caseName<SelectionCase>);

TEST_F(SelectionTest, PressOnUnfocusedGridTakesFocusBeforeNotifying) {
  // Without the focus elsewhere first, the check below would pass whatever the order was.
  ASSERT_EQ(QApplication::focusWidget(), window().btnNext);
  // Starts false, so a press that names no cell fails the test too.
  bool focusedAtNotification = false;
  QObject::connect(window().Spielfeld, &DrawGrid::selectCell, [&](int, int, bool&) {
    focusedAtNotification = window().Spielfeld->hasFocus();
  });
  QTest::mousePress(handle(), Qt::LeftButton, {}, at(3, 3));
  EXPECT_TRUE(focusedAtNotification);
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, at(3, 3));
}

TEST_F(SelectionTest, TicksCommandsRepaintsAndFocusNameNoCell) {
  // SetUp stopped the timer; it runs again here for about 100 ms, until btnStopp is clicked.
  window().tmrAnimation->setEnabled(true);
  QTest::qWait(100);
  window().btnStopp->click();
  window().btnLeer->click();
  window().btnZufall->click();
  window().btnNext->click();
  window().Spielfeld->repaintNow();
  window().Spielfeld->setFocus();
  settle();
  window().btnNext->setFocus();
  settle();
  // m_notified collects over the whole test, so one check at the end covers every step.
  EXPECT_TRUE(m_notified.empty());
}

struct PressCase {
  const char* name;
  bool gridFocused;  // before the press
  Cell cell;
  // What is read off the screen, which may lag behind field A until the button is up.
  Field shownWhilePressed;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

const PressCase kPressCases[] = {
    // Focused already: focus entering the grid would repaint the current cell.
    {"on the current cell it shows only after the release", true, {0, 0}, Field{}},
    {"elsewhere it shows at once", false, {6, 4}, Field::withLiving({{6, 4}})},
};

class PressedCell : public SelectionFixture, public ::testing::WithParamInterface<PressCase> {};

// For (0, 0), already current, A holds the cell after the press while the screen still reads
// empty, and the release brings them together. For (6, 4) the screen has it at the press.
TEST_P(PressedCell, IsInvertedAtThePressAndShownWhenItIsRepainted) {
  const PressCase& c = GetParam();
  if (c.gridFocused) window().Spielfeld->setFocus();
  settle();
  const Field inverted = Field::withLiving({c.cell});
  QTest::mousePress(handle(), Qt::LeftButton, {}, at(c.cell.col, c.cell.row));
  settle();
  EXPECT_EQ(fieldA(), inverted);
  EXPECT_EQ(fieldIn(screen()), c.shownWhilePressed) << "while the button is down";
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, at(c.cell.col, c.cell.row));
  settle();
  EXPECT_EQ(fieldIn(screen()), inverted) << "after the release";
}

INSTANTIATE_TEST_SUITE_P(Press, PressedCell, ::testing::ValuesIn(kPressCases), caseName<PressCase>);

}  // namespace
