// The field commands: "&leer" and "&Zufall", and how "Sto&pp" meets them.
#include <QSignalSpy>
#include <QTest>
#include <ostream>
#include <vector>

#include "classicbutton.h"
#include "intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

std::uint32_t g_tick = 0;
std::uint32_t fixedTick() { return g_tick; }

using CommandsTest = WindowTest;

TEST_F(CommandsTest, LeerWhileRunningLeavesAnEmptyFieldThatStaysEmpty) {
  setFieldA(kBlinker);
  window().btnNext->click();
  window().btnLeer->click();
  EXPECT_EQ(fieldA(), Field{});
  EXPECT_EQ(fieldIn(screen()), Field{});
  EXPECT_TRUE(window().tmrAnimation->isCounting());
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
  EXPECT_EQ(fieldA(), first);
  g_tick = 124;
  window().btnZufall->click();
  EXPECT_NE(fieldA(), first);
}

// What "Sto&pp" brings back after a field was set up: it copies B, the last
// computed generation, over A, whatever was edited since.
enum class Before { Blinker, Next, Leer, Click };
struct Action {
  Before what;
  Cell cell{};  // for Click
};

struct StoppCase {
  const char* name;
  std::vector<Action> before;
  Field afterStopp;
};

void PrintTo(const StoppCase& c, std::ostream* os) { *os << c.name; }

const StoppCase kStoppCases[] = {
    // The ticks that ran before the timer was stopped computed from an
    // empty A, and no generation was computed since: B is all dead.
    {"right after start the field is emptied", {{Before::Blinker}}, Field{}},
    {"a pattern clicked after leer is wiped",
     {{Before::Leer}, {Before::Click, {10, 5}}, {Before::Click, {11, 5}}, {Before::Click, {12, 5}}},
     Field{}},
    {"an edited field gives way to the last generation",
     {{Before::Blinker}, {Before::Next}, {Before::Click, {30, 10}}},
     kBlinkerTurned},
    {"a cell clicked after a generation gives way to it",
     {{Before::Blinker}, {Before::Next}, {Before::Click, {50, 20}}},
     kBlinkerTurned},
};

class StoppTest : public CommandsTest, public ::testing::WithParamInterface<StoppCase> {};

TEST_P(StoppTest, BringsBackTheLastGeneration) {
  const StoppCase& c = GetParam();
  stopTimer();
  Field shown;  // what A holds after each action
  for (const Action& action : c.before) {
    switch (action.what) {
      case Before::Blinker:
        setFieldA(kBlinker);
        shown = kBlinker;
        break;
      case Before::Next:
        window().btnNext->click();
        shown = life::nextGeneration(shown);
        break;
      case Before::Leer:
        window().btnLeer->click();
        shown = Field{};
        break;
      case Before::Click:
        QTest::mouseClick(handle(), Qt::LeftButton, {},
                          cellPoint(action.cell.col, action.cell.row));
        shown.flip(action.cell);
        break;
    }
    ASSERT_EQ(fieldA(), shown) << "before Stopp";
  }
  window().btnStopp->click();
  EXPECT_EQ(fieldA(), c.afterStopp);
  EXPECT_EQ(fieldIn(screen()), c.afterStopp);
  EXPECT_FALSE(window().tmrAnimation->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Fields, StoppTest, ::testing::ValuesIn(kStoppCases), caseName<StoppCase>);

}  // namespace
