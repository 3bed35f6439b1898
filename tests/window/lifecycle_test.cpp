// Creation and close: the rings, the timer, and events still queued at close.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "ringtracker.h"
#include "toolkit/classicbutton.h"
#include "toolkit/intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

using LifecycleTest = WindowTest;

TEST_F(LifecycleTest, CreationBuildsTheRingsAndClearsBothFields) {
  using namespace unitvorla;
  // ASSERT, because the checks below dereference both pointers.
  ASSERT_NE(XA, nullptr);
  ASSERT_NE(YA, nullptr);
  EXPECT_EQ(XA->I, 1);
  EXPECT_EQ(XA->V->I, 80);
  EXPECT_EQ(YA->V->I, 24);
  EXPECT_TRUE(livingCells().empty());
  for (int x = 1; x <= Spalten; ++x)
    for (int y = 1; y <= Zeilen; ++y) EXPECT_FALSE(B(x, y));
}

TEST_F(LifecycleTest, CloseWhileRunningStopsTheTimerAndFreesEachNodeOnce) {
  RingTracker::armForRings();
  // One node for each of the 80 columns and 24 rows. An empty record would let the loop at the end
  // pass without checking anything.
  ASSERT_EQ(RingTracker::watchedCount(), 104u);
  QSignalSpy ticks(window().tmrAnimation, &IntervalTimer::onTimer);
  ASSERT_TRUE(window().tmrAnimation->isCounting());
  EXPECT_TRUE(window().close());
  EXPECT_FALSE(window().tmrAnimation->isCounting());
  // The wait runs the event loop with the tracker still armed, so frees that come late are counted
  // too.
  QTest::qWait(120);  // three periods: no tick may come
  RingTracker::disarm();
  EXPECT_EQ(ticks.count(), 0);
  for (const auto& [node, frees] : RingTracker::frees()) EXPECT_EQ(frees, 1) << node;
}

TEST_F(LifecycleTest, EventsQueuedAtCloseNeverReachTheRings) {
  using namespace unitvorla;
  stopTimer();
  // A row of three stands upright after one step, at (11,4), (11,5) and (11,6), so a single stray
  // step shows when the cells are compared.
  setLiving({{10, 5}, {11, 5}, {12, 5}});
  const Cells before = livingCells();
  RingTracker::armForRings();
  int closes = 0;
  QObject::connect(&window(), &DialogForm::onClose, [&](DialogForm::CloseAction&) { ++closes; });

  // A click and a key for the step button, a cell click, a second close and
  // a field command, all queued before the window closes.
  QMetaObject::invokeMethod(window().btnNext, "click", Qt::QueuedConnection);
  // postEvent takes ownership of the event and deletes it, so it has to come from new.
  QCoreApplication::postEvent(window().btnNext,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n"));
  QMetaObject::invokeMethod(window().btnStart, "click", Qt::QueuedConnection);
  QMetaObject::invokeMethod(window().btnZufall, "click", Qt::QueuedConnection);
  QMetaObject::invokeMethod(&window(), "close", Qt::QueuedConnection);
  // Called directly, so it runs before anything queued above. The wait then works off the queue
  // with the window closed, and the second close must not raise onClose again.
  window().close();
  QTest::qWait(120);
  RingTracker::disarm();

  EXPECT_EQ(closes, 1);
  EXPECT_EQ(livingCells(), before) << "no step or fill ran after the close";
  EXPECT_FALSE(window().tmrAnimation->isCounting());
  for (const auto& [node, frees] : RingTracker::frees()) EXPECT_EQ(frees, 1) << node;
}

class AltF4Test : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AltF4Test, ClosesTheWindowWhateverHasTheFocus) {
  // The parameter is an object name. findChild returns null when no child has it, so each value
  // listed below must match one.
  window().findChild<QWidget*>(QLatin1String(GetParam()))->setFocus();
  settle();
  // Qt passes a key sent to the window on to the focus widget, so this also shows that the widget
  // does not swallow Alt+F4.
  QTest::keyClick(handle(), Qt::Key_F4, Qt::AltModifier);
  EXPECT_TRUE(window().isClosed());
  EXPECT_FALSE(window().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Focus, AltF4Test, ::testing::Values("btnNext", "btnZufall", "Spielfeld"));

TEST_F(LifecycleTest, F4AloneDoesNotClose) {
  QTest::keyClick(handle(), Qt::Key_F4);
  QTest::keyClick(handle(), Qt::Key_F4, Qt::ControlModifier);
  EXPECT_FALSE(window().isClosed());
}

}  // namespace
