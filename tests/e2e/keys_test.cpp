// The accelerators while the grid has the keyboard focus, and closing the
// window.
#include <ostream>
#include <string>

#include "case_name.h"
#include "e2e_fixture.h"

namespace vorla_e2e {
namespace {

struct Variant {
  const char* name;
  unsigned modifiers;
};

const Variant kVariants[] = {
    {"Plain", kNoModifier},
    {"Shift", kShift},
    {"Alt", kAlt},
    {"AltShift", kAlt | kShift},
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class AcceleratorTest : public VorlaE2e, public ::testing::WithParamInterface<Variant> {};

TEST_P(AcceleratorTest, LettersClickTheirButtonsWhileTheGridHasTheFocus) {
  const unsigned mods = GetParam().modifiers;

  // A click on the grid gives it the focus and inverts (40,12); the running
  // animation lets that lone cell die at the next tick.
  session.clickCell({40, 12});

  // P: "Sto&pp" leaves the last computed generation, the empty field. The
  // first look may come before the program has taken in the click, and
  // (40,12) shows only until the next tick: wait for the picture to settle.
  session.key(XK_p, mods);
  Field settled;
  ASSERT_TRUE(session.waitForSteadyPicture(&settled));
  ASSERT_EQ(settled, Field{}) << settled.picture();
  // Stopped: a blinker clicked in cell by cell stays as it is.
  const Field horizontal = Field::withLiving({{10, 5}, {11, 5}, {12, 5}});
  for (Cell c : {Cell{10, 5}, Cell{11, 5}, Cell{12, 5}}) session.clickCell(c);
  ASSERT_TRUE(session.waitForSteadyField(horizontal, milliseconds(500)));

  // N: one generation.
  session.key(XK_n, mods);
  ASSERT_TRUE(session.waitForSteadyField(nextGeneration(horizontal)));

  // L: empty.
  session.key(XK_l, mods);
  ASSERT_TRUE(session.waitForSteadyField(Field{}));

  // Z: a random field.
  session.key(XK_z, mods);
  Field r;
  ASSERT_TRUE(randomField(Field{}, &r));

  // Enter and Space do nothing while the grid has the focus (they would
  // step if a button had it); N then steps exactly once.
  session.key(XK_Return);
  session.key(XK_space);
  session.key(XK_n, mods);
  const Field stepped = nextGeneration(r);
  ASSERT_NE(stepped, generations(r, 2));
  ASSERT_TRUE(session.waitForSteadyField(stepped, milliseconds(500)));

  // S: the animation runs again.
  session.key(XK_s, mods);
  EXPECT_TRUE(animationAdvances(stepped, 4));
}

INSTANTIATE_TEST_SUITE_P(Modifiers, AcceleratorTest, ::testing::ValuesIn(kVariants),
                         caseName<Variant>);

using FocusTest = VorlaE2e;

TEST_F(FocusTest, ArrowsAndTabMoveTheFocusAlongTheButtonsAndTheGrid) {
  // The focus starts on "&Nächster Zeittakt"; accelerators leave it there.
  session.key(XK_p);
  session.key(XK_z);
  Field r1;
  ASSERT_TRUE(randomField(Field{}, &r1));

  // Right twice: "Sto&pp", which brings back the last computed generation
  // (the empty field of the last tick).
  session.key(XK_Right);
  session.key(XK_Right);
  session.key(XK_Return);
  ASSERT_TRUE(session.waitForSteadyField(Field{}))
      << "Enter after Right, Right should click Sto&pp";

  // Left twice: back on "&Nächster Zeittakt".
  session.key(XK_z);
  Field r2;
  ASSERT_TRUE(randomField(Field{}, &r2));
  session.key(XK_Left);
  session.key(XK_Left);
  session.key(XK_Return);
  const Field s2 = nextGeneration(r2);
  ASSERT_TRUE(session.waitForSteadyField(s2)) << "Enter after Left, Left should step once";

  // Left wraps to "&Zufall".
  session.key(XK_Left);
  session.key(XK_space);
  Field r3;
  ASSERT_TRUE(randomField(s2, &r3)) << "Space after Left should click &Zufall";
  ASSERT_NE(r3, generations(r2, 2));

  // Down wraps to "&Nächster Zeittakt".
  session.key(XK_Down);
  session.key(XK_space);
  ASSERT_TRUE(session.waitForSteadyField(nextGeneration(r3)))
      << "Space after Down should step once";

  // Up twice: "&leer".
  session.key(XK_Up);
  session.key(XK_Up);
  session.key(XK_space);
  ASSERT_TRUE(session.waitForSteadyField(Field{})) << "Space after Up, Up should click &leer";

  // Tab twice from "&leer": "&Zufall", then the grid, where Enter and Space
  // do nothing; Tab again wraps to "&Nächster Zeittakt".
  session.key(XK_z);
  Field r4;
  ASSERT_TRUE(randomField(Field{}, &r4));
  session.key(XK_Tab);
  session.key(XK_Tab);
  session.key(XK_Return);
  session.key(XK_space);
  session.key(XK_Tab);
  session.key(XK_Return);
  ASSERT_TRUE(session.waitForSteadyField(nextGeneration(r4), milliseconds(500)))
      << "Tab, Tab, Enter, Space, Tab, Enter should step exactly once";

  // Shift+Tab twice from "&Nächster Zeittakt": the grid, then "&Zufall".
  session.key(XK_Tab, kShift);
  session.key(XK_Tab, kShift);
  session.key(XK_space);
  Field r5;
  ASSERT_TRUE(randomField(nextGeneration(r4), &r5))
      << "Space after Shift+Tab twice should click &Zufall";
  ASSERT_NE(r5, generations(r4, 2));
}

using GridNavigationTest = VorlaE2e;

TEST_F(GridNavigationTest, KeysAndWheelLeaveTheFieldAsItIs) {
  session.key(XK_p);
  // The click gives the grid the focus and makes (40,12) living.
  session.clickCell({40, 12});
  Field expected = Field::withLiving({{40, 12}});
  ASSERT_TRUE(session.waitForSteadyField(expected, milliseconds(200)));

  // Every navigation step inverts its target cell twice.
  struct Key {
    XKeySym key;
    unsigned modifiers;
  };
  const Key keys[] = {
      {XK_Left, kNoModifier}, {XK_Right, kNoModifier}, {XK_Up, kNoModifier},
      {XK_Down, kNoModifier}, {XK_Left, kShift},       {XK_Right, kControl},
      {XK_Down, kShift},      {XK_Prior, kNoModifier}, {XK_Next, kNoModifier},
      {XK_Home, kNoModifier}, {XK_End, kNoModifier},   {XK_Home, kControl},
      {XK_End, kControl},     {XK_Up, kNoModifier},    {XK_Left, kNoModifier},
  };
  for (const Key& k : keys) session.key(k.key, k.modifiers);
  // Wheel steps over the grid, with and without Ctrl.
  const QPoint overGrid = session.layout().inCell(20, 5);
  session.desktop().moveTo(overGrid);
  for (unsigned modifiers : {kNoModifier, kControl}) {
    for (unsigned button : {4u, 5u, 5u, 4u}) session.desktop().clickAt(overGrid, button, modifiers);
  }
  ASSERT_TRUE(session.waitForSteadyField(expected, milliseconds(300)));

  // A click elsewhere repaints the whole grid from the field.
  session.clickCell({50, 15});
  expected.flip({50, 15});
  EXPECT_TRUE(session.waitForSteadyField(expected));
}

// Every way the window is closed: the program must end with status 0 and
// write nothing to stderr.
struct CloseCase {
  const char* name;
  // Brings the program to its close; ASSERTs end the case.
  void (*close)(VorlaE2e&, VorlaSession&);
  // Exactly what the program may write to stderr in this case; empty: nothing.
  const char* allowedStderr;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseTest : public VorlaE2e, public ::testing::WithParamInterface<CloseCase> {};

const CloseCase kCloses[] = {
    {"WM_DELETE_WINDOW while animating",
     [](VorlaE2e& test, VorlaSession& session) {
       Field first;
       ASSERT_TRUE(test.clickZufallWhileRunning(&first));
       ASSERT_TRUE(test.animationAdvances(first, 3));
       ASSERT_TRUE(session.desktop().hasProtocol(session.window(), "WM_DELETE_WINDOW"))
           << "the window does not offer WM_DELETE_WINDOW, so a window manager would kill it";
       session.desktop().requestClose(session.window());
     },
     ""},
    // The close request, then at once a step by key, a second close and more
    // keys, all queued before the program can act on the first close.
    {"input queued behind the close",
     [](VorlaE2e& test, VorlaSession& session) {
       Field first;
       ASSERT_TRUE(test.clickZufallWhileRunning(&first));
       session.desktop().requestClose(session.window());
       session.key(XK_n);
       session.key(XK_Return);
       session.desktop().requestClose(session.window());
       session.key(XK_z);
       session.key(XK_p);
     },
     ""},
    // Without a window manager the program itself must take Alt+F4, and must
    // end when another client destroys its window.
    {"Alt+F4", [](VorlaE2e&, VorlaSession& session) { session.key(XK_F4, kAlt); }, ""},
    {"the window destroyed from outside",
     [](VorlaE2e&, VorlaSession& session) {
       if (programUnderTest().underWine()) {
         GTEST_SKIP() << "No other program can destroy a Windows window; Wine's X11 window is "
                         "only a view of it.";
       }
       session.desktop().destroyWindow(session.window());
     },
     ""},
};

TEST_P(CloseTest, EndsTheProgramWithStatusZeroAndNoOutput) {
  const CloseCase& c = GetParam();
  c.close(*this, session);
  if (HasFatalFailure() || IsSkipped()) return;
  EXPECT_TRUE(exitsCleanly(c.name, c.allowedStderr));
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseTest, ::testing::ValuesIn(kCloses), caseName<CloseCase>);

}  // namespace
}  // namespace vorla_e2e
