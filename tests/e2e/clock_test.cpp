// Generations on the screen: single steps across the torus seams, steps from
// a random field, what "Sto&pp", "&leer" and "&Zufall" do to the two fields,
// and the running animation.
#include <chrono>
#include <iostream>
#include <vector>

#include "e2e_fixture.h"

namespace vorla_e2e {
namespace {

using ClockTest = VorlaE2e;

TEST(ReferenceRule, GliderCrossesBothSeamsIntoTheOppositeCorner) {
  // Anchors the tests' own rule: the glider below leaves across the right
  // and bottom edges and comes back in the top-left corner.
  const Field glider = Field::withLiving({{78, 21}, {79, 22}, {77, 23}, {78, 23}, {79, 23}});
  const Field after4 = Field::withLiving({{79, 22}, {0, 23}, {78, 0}, {79, 0}, {0, 0}});
  EXPECT_EQ(generations(glider, 4), after4);
  const Field blinker = Field::withLiving({{0, 5}, {1, 5}, {79, 5}});
  EXPECT_EQ(nextGeneration(blinker), Field::withLiving({{0, 4}, {0, 5}, {0, 6}}));
}

TEST_F(ClockTest, GliderClickedInCrossesBothSeamsStepByStep) {
  session.key(XK_p);  // stop the animation
  const std::vector<Cell> cells = {{78, 21}, {79, 22}, {77, 23}, {78, 23}, {79, 23}};
  Field expected;
  for (Cell c : cells) {
    session.clickCell(c);
    expected.flip(c);
    ASSERT_TRUE(session.waitForField(expected));
  }
  // Stopped: the glider stays as it was clicked in.
  ASSERT_TRUE(session.waitForSteadyField(expected, milliseconds(500)));

  for (int step = 1; step <= 12; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    session.key(XK_n);
    expected = nextGeneration(expected);
    ASSERT_TRUE(session.waitForField(expected));
  }
  // Twelve generations move a glider three cells right and down: across
  // both seams into the top-left corner.
  EXPECT_EQ(expected, Field::withLiving({{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
  EXPECT_TRUE(session.waitForSteadyField(expected, milliseconds(400)));
}

TEST_F(ClockTest, EachStepFromARandomFieldFollowsTheRule) {
  session.key(XK_p);
  session.key(XK_z);
  Field previous;
  ASSERT_TRUE(randomField(Field{}, &previous));
  for (int step = 1; step <= 8; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    session.key(XK_n);
    const Field expected = nextGeneration(previous);
    ASSERT_NE(expected, previous);
    ASSERT_TRUE(session.waitForSteadyField(expected, milliseconds(150)));
    GridReading now = session.read();
    ASSERT_TRUE(now.field.has_value()) << now.problem;
    previous = *now.field;
  }
}

TEST_F(ClockTest, StoppBringsBackTheLastComputedGeneration) {
  session.key(XK_p);
  ASSERT_TRUE(session.waitForSteadyField(Field{}));

  // "&Zufall" writes only the current field: "Sto&pp" copies the last
  // computed generation over it, here the empty field of the last tick.
  session.key(XK_z);
  Field r1;
  ASSERT_TRUE(randomField(Field{}, &r1));
  session.key(XK_p);
  ASSERT_TRUE(session.waitForSteadyField(Field{}));

  // After a step, "Sto&pp" brings back that step's result.
  session.key(XK_z);
  Field r2;
  ASSERT_TRUE(randomField(Field{}, &r2));
  session.key(XK_n);
  const Field stepped = nextGeneration(r2);
  ASSERT_TRUE(session.waitForSteadyField(stepped));
  session.key(XK_z);
  Field r3;
  ASSERT_TRUE(randomField(stepped, &r3));
  session.key(XK_p);
  ASSERT_TRUE(session.waitForSteadyField(stepped));

  // Cells clicked in are replaced the same way.
  Field edited = stepped;
  for (Cell c : {Cell{5, 5}, Cell{6, 5}, Cell{60, 20}}) {
    session.clickCell(c);
    edited.flip(c);
    ASSERT_TRUE(session.waitForField(edited));
  }
  session.key(XK_p);
  ASSERT_TRUE(session.waitForSteadyField(stepped));

  // "&leer" empties both fields: "Sto&pp" then has nothing to bring back.
  session.key(XK_l);
  ASSERT_TRUE(session.waitForSteadyField(Field{}));
  session.key(XK_p);
  ASSERT_TRUE(session.waitForSteadyField(Field{}, milliseconds(600)));
}

TEST_F(ClockTest, LeerWhileRunningLeavesAFieldThatStaysEmpty) {
  Field first;
  ASSERT_TRUE(clickZufallWhileRunning(&first));
  ASSERT_TRUE(animationAdvances(first, 2));
  session.clickButton(Button::Leer);
  EXPECT_TRUE(session.waitForSteadyField(Field{}, milliseconds(800)));
}

TEST_F(ClockTest, StartResumesAndStoppHaltsTheAnimation) {
  // By the buttons this time; the keys have their own tests.
  session.clickButton(Button::Stopp);
  session.clickButton(Button::Zufall);
  Field r;
  ASSERT_TRUE(randomField(Field{}, &r));

  session.clickButton(Button::Start);
  Field moving;
  ASSERT_TRUE(animationAdvances(r, 3, &moving));

  // "&Start" again while running changes nothing but keeps it running.
  session.clickButton(Button::Start);
  ASSERT_TRUE(animationAdvances(moving, 3, &moving));

  session.clickButton(Button::Stopp);
  Field halted;
  ASSERT_TRUE(session.waitForSteadyPicture(&halted, milliseconds(500)));
  EXPECT_NE(halted, r);

  // One more click on "&Nächster Zeittakt" is exactly one generation.
  session.clickButton(Button::Next);
  EXPECT_TRUE(session.waitForSteadyField(nextGeneration(halted)));
}

TEST_F(ClockTest, AnimationStepsOncePerFortyMilliseconds) {
  // A lone glider comes back to where it started only after 960 generations
  // on this torus, so two pictures of it tell exactly how many ticks lie
  // between them. Bounds, not a timing: no run may step faster than one
  // generation per 40 ms, and one at two thirds of that pace or less is not
  // this timer.
  constexpr int kIntervalMs = 40;
  session.key(XK_p);
  const Field glider = Field::withLiving({{10, 5}, {11, 6}, {9, 7}, {10, 7}, {11, 7}});
  Field clicked;
  for (Cell c : {Cell{10, 5}, Cell{11, 6}, Cell{9, 7}, Cell{10, 7}, Cell{11, 7}}) {
    session.clickCell(c);
    clicked.flip(c);
    ASSERT_TRUE(session.waitForField(clicked));
  }
  ASSERT_EQ(clicked, glider);
  session.key(XK_s);

  // A picture of a later glider than `since`, with the times just before and
  // just after it was taken. One taken while the program puts a generation on
  // the screen shows part of it over the one before, and is taken again:
  // within a second, the time 25 whole generations show.
  struct Sample {
    Field field;
    std::chrono::steady_clock::time_point before, after;
  };
  const auto sample = [&](const Field& since, Sample* s) {
    Field seen;
    const bool whole = x11_test::pollUntil(
        QDeadlineTimer(1000),
        [&] {
          s->before = std::chrono::steady_clock::now();
          GridReading r = session.read();
          s->after = std::chrono::steady_clock::now();
          if (!r.field) return false;
          seen = *r.field;
          return generationsBetween(since, seen, 959) > 0;
        },
        milliseconds(3));
    if (!whole) {
      return ::testing::AssertionFailure() << "no picture within a second shows a later glider "
                                              "than\n"
                                           << since.picture() << "the last was:\n"
                                           << seen.picture();
    }
    s->field = seen;
    return ::testing::AssertionSuccess();
  };
  Sample first;
  ASSERT_TRUE(session.waitForFieldWhere([&](const Field& f) { return f != glider; },
                                        "the glider moving", nullptr));
  ASSERT_TRUE(sample(glider, &first));
  pause(milliseconds(3000));
  Sample last;
  ASSERT_TRUE(sample(first.field, &last));

  const int steps = generationsBetween(first.field, last.field, 959);
  using Ms = std::chrono::duration<double, std::milli>;
  const double longest = Ms(last.after - first.before).count();
  const double shortest = Ms(last.before - first.after).count();
  std::cout << steps << " generations in " << shortest << " to " << longest << " ms: one per "
            << shortest / steps << " to " << longest / steps << " ms\n";
  EXPECT_LE(steps, static_cast<int>(longest / kIntervalMs) + 2) << "faster than one per 40 ms";
  EXPECT_GE(steps, static_cast<int>(shortest / (1.5 * kIntervalMs))) << "slower than one per 60 ms";
}

TEST_F(ClockTest, AnimatedFieldShowsAgainWhenUncovered) {
  // The animation's frames bypass the repaint: whatever the window shows
  // again after another window has covered it must be the same picture.
  session.key(XK_z);
  Field random;
  ASSERT_TRUE(firstLivingField(&random));
  ASSERT_TRUE(animationAdvances(random, 5));
  session.key(XK_p);
  Field halted;
  ASSERT_TRUE(session.waitForSteadyPicture(&halted, milliseconds(500)));

  const QRect grid = session.layout().gridRect();
  const XWindow cover = session.desktop().cover(grid);
  const bool covered = x11_test::pollUntil(QDeadlineTimer(5000), [&] {
    const QImage shot = session.desktop().grab(grid).image;
    return !shot.isNull() && shot.pixel(grid.width() / 2, grid.height() / 2) == 0xFF000000U &&
           shot.pixel(0, 0) == 0xFF000000U;
  });
  ASSERT_TRUE(covered) << "the covering window did not show";
  session.desktop().destroyWindow(cover);
  EXPECT_TRUE(session.waitForSteadyField(halted));
}

}  // namespace
}  // namespace vorla_e2e
