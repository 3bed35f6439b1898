// Creation and close: the rings, the timer, and events still queued at close.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <vector>

#include "alloc_counter.h"
#include "classicbutton.h"
#include "intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

using LifecycleTest = WindowTest;

// Collects the addresses of both rings, 80 + 24 = 104 nodes. Call it before the window closes,
// because closing frees the nodes it walks through.
std::vector<const void*> ringNodes() {
  std::vector<const void*> nodes;
  for (unitvorla::Zahl head : {unitvorla::XA, unitvorla::YA}) {
    unitvorla::Zahl node = head;
    // A ring has no null at its end, so the walk stops on coming back to the head. The size limit
    // ends it in a ring that never does; the count then exceeds 104 and the caller's check fails.
    do {
      nodes.push_back(node);
      node = node->N;
    } while (node != head && nodes.size() <= 104);
  }
  return nodes;
}

// Every node was released, and never twice without being handed out again
// in between (the allocator may reuse a freed node's address for anything).
void expectEachNodeFreedOnce(const std::vector<const void*>& nodes,
                             const alloc_counter::Report& report) {
  // An overflowed recording is incomplete, and counts taken from it would prove nothing.
  ASSERT_FALSE(report.overflowed);
  for (const void* node : nodes) {
    const auto releases = std::count(report.releases.begin(), report.releases.end(), node);
    const auto reuses =
        std::count_if(report.allocations.begin(), report.allocations.end(),
                      [node](const alloc_counter::Block& b) { return b.address == node; });
    // Two releases of one address are right if it was allocated once in between; two releases
    // without an allocation are a double free.
    EXPECT_GE(releases, 1) << node;
    EXPECT_LE(releases, 1 + reuses) << node;
  }
}

// The timer already runs here, but a tick that comes early changes nothing: the generation after
// an empty field is empty again.
TEST_F(LifecycleTest, CreationBuildsTheRingsAndClearsBothFields) {
  using namespace unitvorla;
  ASSERT_NE(XA, nullptr);
  ASSERT_NE(YA, nullptr);
  EXPECT_EQ(XA->I, 1);
  EXPECT_EQ(XA->V->I, 80);
  EXPECT_EQ(YA->V->I, 24);
  EXPECT_EQ(fieldA(), Field{});
  EXPECT_EQ(fieldB(), Field{});
}

TEST_F(LifecycleTest, CloseWhileRunningStopsTheTimerAndFreesEachNodeOnce) {
  const std::vector<const void*> nodes = ringNodes();
  ASSERT_EQ(nodes.size(), 104u);
  // Starts after the nodes are collected and before the close, so that every release made by
  // closing falls within the recording.
  alloc_counter::Recording recording;
  QSignalSpy ticks(window().tmrAnimation, &IntervalTimer::onTimer);
  // Without a running timer the missing ticks below would prove nothing.
  ASSERT_TRUE(window().tmrAnimation->isCounting());
  EXPECT_TRUE(window().close());
  EXPECT_FALSE(window().tmrAnimation->isCounting());
  QTest::qWait(120);  // three periods: no tick may come
  // Stopped before the checks, so that their own allocations stay out of the report.
  const alloc_counter::Report report = recording.Stop();
  EXPECT_EQ(ticks.count(), 0);
  expectEachNodeFreedOnce(nodes, report);
}

TEST_F(LifecycleTest, EventsQueuedAtCloseNeverReachTheRings) {
  using namespace unitvorla;
  stopTimer();
  setFieldA(kBlinker);
  const std::vector<const void*> nodes = ringNodes();
  alloc_counter::Recording recording;
  int closes = 0;
  QObject::connect(&window(), &DialogForm::onClose, [&](DialogForm::CloseAction&) { ++closes; });

  // A click and a key for the step button, a cell click, a second close and
  // a field command, all queued before the window closes.
  QMetaObject::invokeMethod(window().btnNext, "click", Qt::QueuedConnection);
  QCoreApplication::postEvent(window().btnNext,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n"));
  QMetaObject::invokeMethod(window().btnStart, "click", Qt::QueuedConnection);
  QMetaObject::invokeMethod(window().btnZufall, "click", Qt::QueuedConnection);
  QMetaObject::invokeMethod(&window(), "close", Qt::QueuedConnection);
  // This close runs at once, ahead of everything queued above. The wait that follows lets the
  // event loop deliver the queued calls to a window that is already closed.
  window().close();
  QTest::qWait(120);
  const alloc_counter::Report report = recording.Stop();

  // Only the direct close may emit onClose; the queued one finds the window closed and adds
  // nothing.
  EXPECT_EQ(closes, 1);
  // A step would have turned the blinker and a fill would have replaced it, so an unchanged field
  // shows that neither took place.
  EXPECT_EQ(fieldA(), kBlinker) << "no step or fill ran after the close";
  EXPECT_FALSE(window().tmrAnimation->isCounting());
  expectEachNodeFreedOnce(nodes, report);
}

class AltF4Test : public WindowTest, public ::testing::WithParamInterface<const char*> {};

// Runs with the first button, the last button and the grid focused, since each receives the key
// before the window does.
TEST_P(AltF4Test, ClosesTheWindowWhateverHasTheFocus) {
  window().findChild<QWidget*>(QLatin1String(GetParam()))->setFocus();
  settle();
  QTest::keyClick(handle(), Qt::Key_F4, Qt::AltModifier);
  EXPECT_TRUE(window().isClosed());
  EXPECT_FALSE(window().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Focus, AltF4Test, ::testing::Values("btnNext", "btnZufall", "Spielfeld"));

// Neither F4 by itself nor Ctrl+F4 may close the window; only Alt makes it the closing key.
TEST_F(LifecycleTest, F4AloneDoesNotClose) {
  QTest::keyClick(handle(), Qt::Key_F4);
  QTest::keyClick(handle(), Qt::Key_F4, Qt::ControlModifier);
  EXPECT_FALSE(window().isClosed());
}

}  // namespace
