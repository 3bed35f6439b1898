// The field commands: "&leer" and "&Zufall", and how "Sto&pp" meets them.
#include <QSignalSpy>
#include <QTest>

#include "toolkit/classicbutton.h"
#include "toolkit/intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

std::uint32_t g_tick = 0;
std::uint32_t fixedTick() { return g_tick; }

const Cells kBlinker = {{10, 5}, {11, 5}, {12, 5}};
const Cells kBlinkerTurned = {{11, 4}, {11, 5}, {11, 6}};

using CommandsTest = WindowTest;

TEST_F(CommandsTest, LeerWhileRunningLeavesAnEmptyFieldThatStaysEmpty) {
  setLiving(kBlinker);
  window().btnNext->click();
  window().btnLeer->click();
  EXPECT_TRUE(livingCells().empty());
  EXPECT_TRUE(cellsIn(screen()).empty());
  EXPECT_TRUE(window().tmrAnimation->isCounting());
  QSignalSpy ticks(window().tmrAnimation, &IntervalTimer::onTimer);
  ASSERT_TRUE(ticks.wait(1000));
  EXPECT_TRUE(livingCells().empty());
  window().btnStopp->click();
  EXPECT_TRUE(livingCells().empty()) << "B was cleared too";
}

TEST_F(CommandsTest, ZufallFillsOnlyTheShownFieldAndPaintsIt) {
  stopTimer();
  unitvorla::Millisekunden = fixedTick;
  g_tick = 4711;
  setLiving(kBlinker);
  window().btnNext->click();  // B holds the turned blinker
  window().btnZufall->click();
  const Cells random = livingCells();
  EXPECT_GT(random.size(), 700u);
  EXPECT_LT(random.size(), 1220u);
  EXPECT_EQ(cellsIn(screen()), random) << "painted inside the click";

  unitvorla::Raum expected{};
  unitvorla::Zufall(expected);
  EXPECT_EQ(unitvorla::A.Zellen, expected.Zellen);

  // Stopp brings back the last computed generation.
  window().btnStopp->click();
  EXPECT_EQ(livingCells(), kBlinkerTurned);
}

TEST_F(CommandsTest, ZufallTwiceInOneMillisecondGivesTheSamePattern) {
  stopTimer();
  unitvorla::Millisekunden = fixedTick;
  g_tick = 123;
  window().btnZufall->click();
  const Cells first = livingCells();
  window().btnZufall->click();
  EXPECT_EQ(livingCells(), first);
  g_tick = 124;
  window().btnZufall->click();
  EXPECT_NE(livingCells(), first);
}

TEST_F(CommandsTest, PatternSetUpAfterLeerIsWipedByStopp) {
  stopTimer();
  window().btnLeer->click();
  for (const auto& [col, row] : kBlinker)
    QTest::mouseClick(handle(), Qt::LeftButton, {}, cellPoint(col, row));
  ASSERT_EQ(livingCells(), kBlinker);
  window().btnStopp->click();
  EXPECT_TRUE(livingCells().empty());
  EXPECT_TRUE(cellsIn(screen()).empty());
}

TEST_F(CommandsTest, PatternSetUpAfterAGenerationIsReplacedByIt) {
  stopTimer();
  setLiving(kBlinker);
  window().btnNext->click();
  QTest::mouseClick(handle(), Qt::LeftButton, {}, cellPoint(50, 20));
  window().btnStopp->click();
  EXPECT_EQ(livingCells(), kBlinkerTurned);
}

TEST_F(CommandsTest, EditedCellsFeedTheNextTick) {
  stopTimer();
  for (const auto& [col, row] : kBlinker)
    QTest::mouseClick(handle(), Qt::LeftButton, {}, cellPoint(col, row));
  QSignalSpy ticks(window().tmrAnimation, &IntervalTimer::onTimer);
  window().btnStart->click();
  ASSERT_TRUE(ticks.wait(1000));
  stopTimer();
  EXPECT_EQ(livingCells(), ticks.count() % 2 == 1 ? kBlinkerTurned : kBlinker);
}

}  // namespace
