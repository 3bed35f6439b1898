// The timer's contract, the same on every backend: it counts from its
// construction and ticks once per interval, through the event loop only,
// with at most one tick pending; enabling an enabled timer keeps its
// period, disabling drops a tick that is due, enabling again starts a new
// period.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "event_loop.h"
#include "intervaltimer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kIntervalMs = 40;
constexpr std::chrono::milliseconds kInterval{kIntervalMs};
// How much earlier than its time a host may deliver a tick: Windows and
// Wine count timers in whole milliseconds.
constexpr std::chrono::milliseconds kEarly{2};

// Keeps the thread busy, as a long step would, with no event handled.
void stepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

// A fresh timer for every test, without an owner; the time of each tick.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest() : m_created(Clock::now()) {
    m_timer.setOnTimer([this] { m_ticks.push_back(Clock::now()); });
  }

  // Runs the event loop until count ticks have come, for a second at most.
  void runUntilTicks(std::size_t count) {
    const Clock::time_point deadline = Clock::now() + 1s;
    while (m_ticks.size() < count && Clock::now() < deadline) event_loop::runFor(5ms);
  }

  IntervalTimer m_timer{kIntervalMs, nullptr};
  // Taken once the timer is made: under Wine a process's first window takes
  // half a second.
  const Clock::time_point m_created;
  std::vector<Clock::time_point> m_ticks;
};

TEST_F(TimerTest, TicksOncePerIntervalFromItsConstruction) {
  EXPECT_TRUE(m_timer.isEnabled());
  runUntilTicks(5);
  ASSERT_GE(m_ticks.size(), 5U);
  EXPECT_GE(m_ticks[0] - m_created, kInterval - kEarly);
  EXPECT_GE(m_ticks[4] - m_created, 5 * kInterval - kEarly);
}

// Three periods pass while no event is handled: one tick, not three, when
// the loop runs again, and none before.
TEST_F(TimerTest, ALongStepIsFollowedByOneTickNotABurst) {
  stepFor(3 * kInterval + 30ms);
  EXPECT_TRUE(m_ticks.empty()) << "a tick came outside the event loop";
  event_loop::processPending();
  EXPECT_EQ(m_ticks.size(), 1U);
}

// Enabling it every 10 ms would hold back every tick if it began a new
// period.
TEST_F(TimerTest, EnablingAnEnabledTimerKeepsItsPeriod) {
  const Clock::time_point end = m_created + 300ms;
  while (Clock::now() < end) {
    m_timer.setEnabled(true);
    event_loop::runFor(10ms);
  }
  EXPECT_GE(m_ticks.size(), 3U);
}

TEST_F(TimerTest, DisablingDropsATickThatIsDue) {
  stepFor(kInterval + 20ms);
  m_timer.setEnabled(false);
  EXPECT_FALSE(m_timer.isEnabled());
  event_loop::runFor(3 * kInterval);
  EXPECT_TRUE(m_ticks.empty());
}

// A tick was due when the timer was disabled: enabled again, it waits a
// whole interval first.
TEST_F(TimerTest, EnablingAgainStartsANewPeriod) {
  stepFor(kInterval + 20ms);
  m_timer.setEnabled(false);
  m_timer.setEnabled(true);
  const Clock::time_point enabled = Clock::now();
  EXPECT_TRUE(m_timer.isEnabled());
  runUntilTicks(1);
  ASSERT_EQ(m_ticks.size(), 1U);
  EXPECT_GE(m_ticks[0] - enabled, kInterval - kEarly);
}

TEST(TimerLifetimeTest, ADestroyedTimerDeliversNoTick) {
  int ticks = 0;
  {
    IntervalTimer timer(kIntervalMs, nullptr);
    timer.setOnTimer([&ticks] { ++ticks; });
    stepFor(kInterval + 20ms);  // a tick is due
  }
  event_loop::runFor(3 * kInterval);
  EXPECT_EQ(ticks, 0);
}

}  // namespace
