// Undo and redo through the window: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z wherever
// the focus is, what one step is, and the animation they stop.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <ostream>

#include "classicbutton.h"
#include "drawgrid.h"
#include "intervaltimer.h"
#include "raum_field.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

class UndoTest : public WindowTest {
 protected:
  // Ctrl (and Shift) with a letter, as the focused widget gets it from the
  // window system.
  static void keys(Qt::Key letter, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, letter, modifiers);
  }
  static void undo() { keys(Qt::Key_Z); }
  static void redo() { keys(Qt::Key_Y); }
  void clickCell(Cell c) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, cellPoint(c.col, c.row));
  }
  // A and the screen both show field.
  ::testing::AssertionResult shows(const Field& field) {
    if (fieldA() != field) return ::testing::AssertionFailure() << "A:\n" << fieldA().picture();
    return gridShows(screen(), field);
  }
};

struct FocusCase {
  const char* name;
  const char* focus;  // the object name of the widget with the focus
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class UndoKeysTest : public UndoTest, public ::testing::WithParamInterface<FocusCase> {};

// Every key reaches the history and shows its field at once; none clicks
// "&Zufall", whose letter Z is.
TEST_P(UndoKeysTest, CtrlZCtrlYAndCtrlShiftZReachTheHistory) {
  stopTimer();
  clickCell({10, 5});
  clickCell({11, 5});
  auto* focus = window().findChild<QWidget*>(GetParam().focus);
  ASSERT_NE(focus, nullptr);
  focus->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), focus);
  const Field one = Field::withLiving({{10, 5}});
  const Field two = Field::withLiving({{10, 5}, {11, 5}});

  undo();
  EXPECT_TRUE(shows(one));
  undo();
  EXPECT_TRUE(shows(Field{}));
  redo();
  EXPECT_TRUE(shows(one));
  keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(shows(two));
  // Nothing left to redo.
  redo();
  keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(shows(two));
  EXPECT_EQ(QApplication::focusWidget(), focus);
}

INSTANTIATE_TEST_SUITE_P(Focus, UndoKeysTest,
                         ::testing::Values(FocusCase{"on a button", "btnStart"},
                                           FocusCase{"on the grid", "Spielfeld"}),
                         caseName<FocusCase>);

TEST_F(UndoTest, CtrlZAndCtrlYWithAnEmptyHistoryChangeNothing) {
  // Right after the start: the animation runs on.
  undo();
  redo();
  EXPECT_TRUE(window().tmrAnimation->isEnabled());
  EXPECT_TRUE(shows(Field{}));
  // A field that came by no step of the history stays.
  stopTimer();
  setFieldA(kBlinker);
  unitvorla::B = raum_field::raumOf(kBlinkerTurned);
  window().Spielfeld->repaintNow();
  undo();
  redo();
  EXPECT_TRUE(shows(kBlinker));
  EXPECT_EQ(fieldB(), kBlinkerTurned);
  EXPECT_FALSE(window().tmrAnimation->isEnabled());
}

TEST_F(UndoTest, ADragIsOneStepAndKeyMovesAreNone) {
  stopTimer();
  clickCell({1, 1});
  send(user_input::press(cellPoint(20, 5)));
  send(user_input::move(cellPoint(21, 5)));
  send(user_input::move(cellPoint(22, 5)));
  send(user_input::release(cellPoint(22, 5)));
  // The release names the cell the pointer left the press for once more.
  const Field dragged = Field::withLiving({{1, 1}, {20, 5}, {21, 5}});
  ASSERT_EQ(fieldA(), dragged);
  // Each key and wheel notch inverts its cell twice.
  QTest::keyClick(window().Spielfeld, Qt::Key_Right);
  QTest::keyClick(window().Spielfeld, Qt::Key_Down);
  wheel(cellPoint(30, 10), -120, {});
  ASSERT_EQ(fieldA(), dragged);
  const QPoint current = window().Spielfeld->currentCell();
  undo();
  EXPECT_TRUE(shows(Field::withLiving({{1, 1}})));
  EXPECT_EQ(window().Spielfeld->currentCell(), current) << "the current cell stays";
  undo();
  EXPECT_TRUE(shows(Field{}));
  keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(shows(dragged));
}

// Ctrl+Z while the animation runs turns the timer off and brings back the
// field where it started, both generations; Ctrl+Y gives the field where it
// stopped.
TEST_F(UndoTest, CtrlZStopsTheAnimationAndGoesBackToItsStart) {
  window().btnStopp->click();
  clickCell({10, 5});
  clickCell({11, 5});
  clickCell({12, 5});
  ASSERT_EQ(fieldA(), kBlinker);
  window().btnStart->click();
  QSignalSpy ticks(window().tmrAnimation, &IntervalTimer::onTimer);
  while (ticks.count() < 3) ASSERT_TRUE(ticks.wait(1000));
  const Field stopped = ticks.count() % 2 == 1 ? kBlinkerTurned : kBlinker;
  ASSERT_EQ(fieldA(), stopped);
  undo();
  EXPECT_FALSE(window().tmrAnimation->isEnabled());
  EXPECT_FALSE(window().tmrAnimation->isCounting());
  EXPECT_TRUE(shows(kBlinker));
  EXPECT_EQ(fieldB(), Field{}) << "B as it was at Start";
  const qsizetype ticked = ticks.count();
  settle();
  QTest::qWait(3 * window().tmrAnimation->interval());
  EXPECT_EQ(ticks.count(), ticked) << "no tick after Ctrl+Z";
  redo();
  EXPECT_TRUE(shows(stopped));
  EXPECT_EQ(fieldB(), stopped);
  EXPECT_FALSE(window().tmrAnimation->isEnabled());
}

}  // namespace
