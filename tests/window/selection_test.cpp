// Cell editing: which input makes the grid name which cells, and what that
// does to the field.
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <ostream>
#include <vector>

#include "classicbutton.h"
#include "intervaltimer.h"
#include "windowfixture.h"

namespace {

enum class Act { Press, Move, Release, Click, DoubleClick, Key, Wheel };

// Which fields count depends on act: Move reads only pos, Key ignores pos and button, and
// wheelDelta matters to Wheel alone. The helpers below fill the members by position, so their
// order here must not change without them.
struct Step {
  Act act;
  QPoint pos{};  // window coordinates
  Qt::MouseButton button = Qt::LeftButton;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers{};
  int wheelDelta = 0;
};

QPoint at(int col, int row) { return cellPoint(col, row); }
Step press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { return {Act::Press, p, b}; }
Step move(QPoint p) { return {Act::Move, p}; }
Step release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { return {Act::Release, p, b}; }
Step click(QPoint p, Qt::MouseButton b = Qt::LeftButton) { return {Act::Click, p, b}; }
Step doubleClick(QPoint p) { return {Act::DoubleClick, p}; }
Step key(Qt::Key k, Qt::KeyboardModifiers m = {}) { return {Act::Key, {}, Qt::NoButton, k, m}; }
// Turns over cell (40, 12), well inside the grid, so the wheel reaches it without the focus. A
// negative delta moves the current cell down, or right with Ctrl: from (0, 0), -120 names (0, 1).
Step wheel(int delta, Qt::KeyboardModifiers m = {}) {
  return {Act::Wheel, at(40, 12), Qt::NoButton, Qt::Key_unknown, m, delta};
}

struct SelectionCase {
  const char* name;
  bool gridFocused;  // the grid has the focus before the first step
  std::vector<Step> steps;
  // In order, repeats included. Each entry inverts its cell once, so a cell listed twice ends as
  // it began.
  std::vector<Cell> notified;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

using window_layout::cellRect;
using window_layout::kCells;

// Inside the strips of the client area right of and below the cells.
constexpr QPoint kRightStrip(kCells.right() + 3, cellRect(79, 4).top() + 5);      // row 4
// Two pixels below the last cell line, yet still inside the client area, so the row is held at 23
// instead of becoming 24.
constexpr QPoint kBottomStrip(cellRect(10, 23).left() + 3, kCells.bottom() + 2);  // column 10
// One pixel left of the client area, on the sunken edge: it belongs to the widget but to no cell.
constexpr QPoint kOnTheEdge(window_layout::kGridClient.left() - 1, 100);

// A press names its cell, and each move to a new point during a drag names the cell there, even
// the same one again. The release adds one more only if the last move ended off the pressed cell.
// Points outside the cells go to the nearest one: (1000, 600) gives (79, 23). Keys and wheel steps
// that move the current cell name their target twice, even when the border holds it in place.
const SelectionCase kSelectionCases[] = {
    {"click", false, {click(at(5, 3))}, {{5, 3}}},
    {"click on the current cell", false, {click(at(0, 0))}, {{0, 0}}},
    {"double click", false, {doubleClick(at(7, 2))}, {{7, 2}, {7, 2}}},
    {"click in the strip right of the last column", false, {click(kRightStrip)}, {{79, 4}}},
    {"click in the strip below the last row", false, {click(kBottomStrip)}, {{10, 23}}},
    {"click on the edge", false, {click(kOnTheEdge)}, {}},
    {"right and middle clicks",
     false,
     {click(at(5, 5), Qt::RightButton), click(at(6, 6), Qt::MiddleButton)},
     {}},
    {"drag along a row",
     false,
     {press(at(5, 3)), move(at(5, 3) + QPoint(2, 3)), move(at(6, 3)), move(at(7, 3)),
      release(at(7, 3))},
     {{5, 3}, {5, 3}, {6, 3}, {7, 3}, {7, 3}}},
    {"drag back onto the pressed cell",
     false,
     {press(at(5, 3)), move(at(6, 3)), move(at(5, 3)), release(at(5, 3))},
     {{5, 3}, {6, 3}, {5, 3}}},
    {"no move means no second notification at release",
     false,
     {press(at(9, 9)), release(at(9, 9))},
     {{9, 9}}},
    {"drag over the panel and out of the window",
     false,
     {press(at(78, 22)), move(QPoint(1000, 600)), move(QPoint(1300, 700)),
      release(QPoint(1300, 700))},
     {{78, 22}, {79, 23}, {79, 23}, {79, 23}}},
    {"drag above and left of the grid",
     false,
     {press(at(2, 2)), move(QPoint(-15, -40)), release(QPoint(-15, -40))},
     {{2, 2}, {0, 0}, {0, 0}}},
    {"right button during a drag changes nothing",
     false,
     {press(at(4, 4)), click(at(4, 4), Qt::RightButton), release(at(4, 4))},
     {{4, 4}}},
    {"arrow keys",
     true,
     {key(Qt::Key_Right), key(Qt::Key_Down), key(Qt::Key_Left), key(Qt::Key_Up)},
     {{1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}}},
    {"arrow keys at the border name the current cell",
     true,
     {key(Qt::Key_Left), key(Qt::Key_Up)},
     {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {"arrow keys with shift or ctrl",
     true,
     {key(Qt::Key_Right, Qt::ShiftModifier), key(Qt::Key_Down, Qt::ControlModifier)},
     {{1, 0}, {1, 0}, {1, 1}, {1, 1}}},
    {"page keys",
     true,
     {key(Qt::Key_PageDown), key(Qt::Key_PageDown), key(Qt::Key_PageUp)},
     {{0, 23}, {0, 23}, {0, 23}, {0, 23}, {0, 0}, {0, 0}}},
    {"home and end",
     true,
     {key(Qt::Key_Down), key(Qt::Key_End), key(Qt::Key_Home)},
     {{0, 1}, {0, 1}, {79, 1}, {79, 1}, {0, 1}, {0, 1}}},
    {"ctrl home and ctrl end",
     true,
     {key(Qt::Key_Right), key(Qt::Key_End, Qt::ControlModifier),
      key(Qt::Key_Home, Qt::ControlModifier)},
     {{1, 0}, {1, 0}, {1, 23}, {1, 23}, {1, 0}, {1, 0}}},
    {"keys that are not for the grid",
     true,
     {key(Qt::Key_Return), key(Qt::Key_Space), key(Qt::Key_Q), key(Qt::Key_Right, Qt::AltModifier),
      key(Qt::Key_Tab), key(Qt::Key_Backtab, Qt::ShiftModifier)},
     {}},
    {"arrow keys on a button", false, {key(Qt::Key_Right), key(Qt::Key_Down)}, {}},
    {"wheel over the unfocused grid",
     false,
     {wheel(-120), wheel(-120), wheel(120), wheel(120)},
     {{0, 1}, {0, 1}, {0, 2}, {0, 2}, {0, 1}, {0, 1}, {0, 0}, {0, 0}}},
    {"wheel at the border", false, {wheel(120)}, {{0, 0}, {0, 0}}},
    {"wheel with ctrl moves sideways",
     false,
     {wheel(-120, Qt::ControlModifier), wheel(120, Qt::ControlModifier)},
     {{1, 0}, {1, 0}, {0, 0}, {0, 0}}},
    {"half wheel steps add up", false, {wheel(-60), wheel(-60)}, {{0, 1}, {0, 1}}},
    {"keys follow the current cell a click set",
     false,
     {click(at(30, 10)), key(Qt::Key_Right)},
     {{30, 10}, {31, 10}, {31, 10}}},
};

// Records the cells the grid names.
class SelectionFixture : public WindowTest {
 protected:
  // The base must come first, since it creates the window used below. With the timer off, no tick
  // can compute a generation in the middle of a test.
  void SetUp() override {
    WindowTest::SetUp();
    stopTimer();
    allowWarning(QStringLiteral("Mouse event at"));  // points outside the window
    // The slot holds this fixture and is not disconnected; that works because WindowTest::TearDown
    // destroys the window, and the grid's connections with it, while the fixture still exists.
    QObject::connect(window().Spielfeld, &DrawGrid::selectCell,
                     [this](int col, int row, bool& canSelect) {
                       EXPECT_TRUE(canSelect);
                       m_notified.push_back({col, row});
                     });
  }

  // Events go to the native window, not to a widget, so Qt itself picks the widget under the
  // pointer or the one with the focus, as with real input.
  void run(const Step& step) {
    QWindow* w = handle();
    switch (step.act) {
      case Act::Press:
        QTest::mousePress(w, step.button, step.modifiers, step.pos);
        break;
      case Act::Move:
        // Carries no button of its own; it is a drag only while an earlier Press has not been
        // released.
        QTest::mouseMove(w, step.pos);
        break;
      case Act::Release:
        QTest::mouseRelease(w, step.button, step.modifiers, step.pos);
        break;
      case Act::Click:
        QTest::mouseClick(w, step.button, step.modifiers, step.pos);
        break;
      case Act::DoubleClick:
        QTest::mouseDClick(w, step.button, step.modifiers, step.pos);
        break;
      case Act::Key:
        QTest::keyClick(w, step.key, step.modifiers);
        break;
      case Act::Wheel:
        wheel(step.pos, step.wheelDelta, step.modifiers);
        break;
    }
  }

  std::vector<Cell> m_notified;
};

class SelectionTest : public SelectionFixture,
                      public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, InputNamesTheseCellsAndInvertsThem) {
  const SelectionCase& c = GetParam();
  if (c.gridFocused) window().Spielfeld->setFocus();
  settle();
  for (const Step& step : c.steps) run(step);
  settle();
  EXPECT_EQ(m_notified, c.notified);

  Field expected;
  // Flips once per entry: the drag along a row names (5, 3) twice, (6, 3) once and (7, 3) twice,
  // which leaves only (6, 3) alive.
  for (const Cell& cell : c.notified) expected.flip(cell);
  EXPECT_EQ(fieldA(), expected);
  EXPECT_EQ(fieldB(), Field{});
}

INSTANTIATE_TEST_SUITE_P(Inputs, SelectionTest, ::testing::ValuesIn(kSelectionCases),
                         caseName<SelectionCase>);

TEST_F(SelectionTest, PressOnUnfocusedGridTakesFocusBeforeNotifying) {
  // The test proves something only if the focus starts elsewhere.
  ASSERT_EQ(QApplication::focusWidget(), window().btnNext);
  bool focusedAtNotification = false;
  // The focus is read inside the signal, because a check after mousePress would also pass if the
  // grid took it only after notifying.
  QObject::connect(window().Spielfeld, &DrawGrid::selectCell, [&](int, int, bool&) {
    focusedAtNotification = window().Spielfeld->hasFocus();
  });
  QTest::mousePress(handle(), Qt::LeftButton, {}, at(3, 3));
  EXPECT_TRUE(focusedAtNotification);
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, at(3, 3));
}

// SetUp has stopped the timer, so it is switched on again here. Events are handled after each
// change of focus, so that a notification arriving late is caught too.
TEST_F(SelectionTest, TicksCommandsRepaintsAndFocusNameNoCell) {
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
  EXPECT_TRUE(m_notified.empty());
}

struct PressCase {
  const char* name;
  bool gridFocused;  // before the press
  Cell cell;
  // What the pixels show, which can lag behind the field while the button is down.
  Field shownWhilePressed;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

const PressCase kPressCases[] = {
    // Focused already: focus entering the grid would repaint the current cell.
    {"on the current cell it shows only after the release", true, {0, 0}, Field{}},
    {"elsewhere it shows at once", false, {6, 4}, Field::withLiving({{6, 4}})},
};

class PressedCell : public SelectionFixture, public ::testing::WithParamInterface<PressCase> {};

// Checks two things apart: the field, which must change at the press, and the screen, which may
// follow as late as the release.
TEST_P(PressedCell, IsInvertedAtThePressAndShownWhenItIsRepainted) {
  const PressCase& c = GetParam();
  if (c.gridFocused) window().Spielfeld->setFocus();
  // Lets the repaint caused by the focus finish before the press; left pending, it could draw the
  // inverted cell early and the first case would fail.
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
