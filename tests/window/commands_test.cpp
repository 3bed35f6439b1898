// The field commands: "&leer" and "&Zufall", and how "Sto&pp" meets them.
#include <QSignalSpy>
#include <QTest>

#include "toolkit/classicbutton.h"
#include "toolkit/intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

// fixedTick passes this to Zufall through the unitvorla::Millisekunden hook, so a test that
// installs it chooses the seed.
std::uint32_t g_tick = 0;
std::uint32_t fixedTick() { return g_tick; }

using CommandsTest = WindowTest;

TEST_F(CommandsTest, LeerWhileRunningLeavesAnEmptyFieldThatStaysEmpty) {
  setFieldA(kBlinker);
  window().btnNext->click();
  // Next left the turned blinker in B as well as in A. Stopp copies B back to A, so the last check
  // fails if Leer empties only A.
  window().btnLeer->click();
  EXPECT_EQ(fieldA(), Field{});
  EXPECT_EQ(fieldIn(screen()), Field{});
  EXPECT_TRUE(window().tmrAnimation->isCounting());
  // Made after the click, so the wait succeeds only on a tick that follows Leer and steps the
  // empty field.
  QSignalSpy ticks(window().tmrAnimation, &IntervalTimer::onTimer);
  ASSERT_TRUE(ticks.wait(1000));
  EXPECT_EQ(fieldA(), Field{});
  window().btnStopp->click();
  EXPECT_EQ(fieldA(), Field{}) << "B was cleared too";
}

TEST_F(CommandsTest, ZufallFillsOnlyTheShownFieldAndPaintsIt) {
  stopTimer();
  unitvorla::Millisekunden = fixedTick;
  g_tick = 4711;
  setFieldA(kBlinker);
  window().btnNext->click();  // B holds the turned blinker
  window().btnZufall->click();
  const Field random = fieldA();
  // The bounds lie 260 either side of 960, half of the 80 by 24 cells.
  EXPECT_GT(random.living(), 700);
  EXPECT_LT(random.living(), 1220);
  EXPECT_EQ(fieldIn(screen()), random) << "painted inside the click";
  EXPECT_EQ(random, life::randomFill(4711));

  // Stopp brings back the last computed generation.
  window().btnStopp->click();
  EXPECT_EQ(fieldA(), kBlinkerTurned);
}

TEST_F(CommandsTest, ZufallTwiceInOneMillisecondGivesTheSamePattern) {
  stopTimer();
  unitvorla::Millisekunden = fixedTick;
  g_tick = 123;
  window().btnZufall->click();
  const Field first = fieldA();
  window().btnZufall->click();
  // The second fill starts from a filled field, so equality also shows that the old cells have no
  // effect.
  EXPECT_EQ(fieldA(), first);
  g_tick = 124;
  window().btnZufall->click();
  EXPECT_NE(fieldA(), first);
}

TEST_F(CommandsTest, PatternSetUpAfterLeerIsWipedByStopp) {
  stopTimer();
  window().btnLeer->click();
  for (const Cell& c : kBlinker.livingCells())
    QTest::mouseClick(handle(), Qt::LeftButton, {}, cellPoint(c.col, c.row));
  ASSERT_EQ(fieldA(), kBlinker);
  window().btnStopp->click();
  EXPECT_EQ(fieldA(), Field{});
  EXPECT_EQ(fieldIn(screen()), Field{});
}

TEST_F(CommandsTest, PatternSetUpAfterAGenerationIsReplacedByIt) {
  stopTimer();
  setFieldA(kBlinker);
  window().btnNext->click();
  // This changes A alone; B still holds the turned blinker that Stopp restores.
  QTest::mouseClick(handle(), Qt::LeftButton, {}, cellPoint(50, 20));
  window().btnStopp->click();
  EXPECT_EQ(fieldA(), kBlinkerTurned);
}

TEST_F(CommandsTest, EditedCellsFeedTheNextTick) {
  stopTimer();
  for (const Cell& c : kBlinker.livingCells())
    QTest::mouseClick(handle(), Qt::LeftButton, {}, cellPoint(c.col, c.row));
  QSignalSpy ticks(window().tmrAnimation, &IntervalTimer::onTimer);
  window().btnStart->click();
  ASSERT_TRUE(ticks.wait(1000));
  stopTimer();
  // More than one tick may have come before the timer stopped. A blinker has period two: one tick
  // turns it, a second gives kBlinker again.
  EXPECT_EQ(fieldA(), ticks.count() % 2 == 1 ? kBlinkerTurned : kBlinker);
}

}  // namespace
