// The generation clock and run control: the step, Start, Stopp and the
// window's timer. What enabling and disabling a timer means in time is the
// timer's contract, tested on every backend (tests/backend).
#include <QSignalSpy>
#include <QTest>
#include <ostream>

#include "classicbutton.h"
#include "intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

using ClockTest = WindowTest;

TEST_F(ClockTest, TimerRunsFromTheStartEveryFortyMilliseconds) {
  const IntervalTimer* timer = window().tmrAnimation;
  EXPECT_TRUE(timer->isEnabled());
  EXPECT_TRUE(timer->isCounting());
  EXPECT_EQ(timer->interval(), 40);
  QSignalSpy ticks(timer, &IntervalTimer::onTimer);
  EXPECT_TRUE(ticks.wait(1000));
}

// A blinker set up while the timer runs, or clicked cell by cell while it is
// stopped and followed by "&Start": each tick steps it and shows the step.
struct TickCase {
  const char* name;
  bool clickedThenStarted;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

const TickCase kTickCases[] = {
    {"a field set while running", false},
    {"cells clicked while stopped, then Start", true},
};

class TickTest : public ClockTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickTest, StepsAndShowsTheNewGeneration) {
  const TickCase& c = GetParam();
  IntervalTimer* timer = window().tmrAnimation;
  if (c.clickedThenStarted) {
    stopTimer();
    for (const Cell& cell : kBlinker.livingCells())
      QTest::mouseClick(handle(), Qt::LeftButton, {}, cellPoint(cell.col, cell.row));
    ASSERT_EQ(fieldA(), kBlinker);
  } else {
    setFieldA(kBlinker);
  }
  QSignalSpy ticks(timer, &IntervalTimer::onTimer);
  if (c.clickedThenStarted) window().btnStart->click();
  ASSERT_TRUE(ticks.wait(1000));
  stopTimer();
  const Field expected = ticks.count() % 2 == 1 ? kBlinkerTurned : kBlinker;
  EXPECT_EQ(fieldA(), expected);
  EXPECT_EQ(fieldIn(screen()), expected);
}

INSTANTIATE_TEST_SUITE_P(Blinker, TickTest, ::testing::ValuesIn(kTickCases), caseName<TickCase>);

TEST_F(ClockTest, NextComputesOneGenerationAndShowsIt) {
  stopTimer();
  setFieldA(kBlinker);
  window().btnNext->click();
  EXPECT_EQ(fieldA(), kBlinkerTurned);
  EXPECT_EQ(fieldIn(screen()), kBlinkerTurned) << "painted inside the click";
  EXPECT_EQ(unitvorla::A.Zellen, unitvorla::B.Zellen);
  window().btnNext->click();
  EXPECT_EQ(fieldA(), kBlinker);
}

TEST_F(ClockTest, NextWorksWhileTheTimerRuns) {
  setFieldA(kBlinker);
  window().btnNext->click();
  EXPECT_EQ(fieldA(), kBlinkerTurned);
  EXPECT_TRUE(window().tmrAnimation->isCounting());
}

TEST_F(ClockTest, StartOnARunningTimerDoesNotDelayTheNextTick) {
  IntervalTimer* timer = window().tmrAnimation;
  const int before = timer->remainingTime();
  window().btnStart->click();
  EXPECT_TRUE(timer->isCounting());
  EXPECT_LE(timer->remainingTime(), before);
}

}  // namespace
