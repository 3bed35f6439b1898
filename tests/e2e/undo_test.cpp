// Undo and redo with real keys: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z take back
// and give again a paste, a drag, the field commands and a run of the
// animation, both generations, so that what comes after an undo is what
// the reference computes from the field brought back.
#include <ostream>
#include <vector>

#include "case_name.h"
#include "e2e_fixture.h"

namespace vorla_e2e {
namespace {

const Field kBlinker = Field::withLiving({{10, 5}, {11, 5}, {12, 5}});
// A glider, and where Ctrl+V places it: its 3 x 3 box centred at columns
// 38..40, rows 10..12.
constexpr char kGliderRle[] = "x = 3, y = 3\nbo$2bo$3o!\n";
const Field kGliderCentred = Field::withLiving({{39, 10}, {40, 11}, {38, 12}, {39, 12}, {40, 12}});

class UndoTest : public VorlaE2e {
 protected:
  void undo() { session.key(XK_z, kControl); }
  void redo() { session.key(XK_y, kControl); }
  void redoShifted() { session.key(XK_z, kControl | kShift); }
  // Stops the animation on the empty field, with "Sto&pp"'s letter.
  ::testing::AssertionResult stopped() {
    session.key(XK_p);
    return session.waitForSteadyField(Field{});
  }
  // Clicks each cell in turn, each waited for: every click is a step.
  ::testing::AssertionResult clickIn(Field* field, const std::vector<Cell>& cells) {
    for (const Cell c : cells) {
      session.clickCell(c);
      field->flip(c);
      if (auto shown = session.waitForField(*field); !shown) return shown;
    }
    return ::testing::AssertionSuccess();
  }
};

// Right after the start nothing can be undone or redone: the keys leave the
// animation running.
TEST_F(UndoTest, WithNothingToUndoTheKeysLeaveTheAnimationRunning) {
  undo();
  redo();
  redoShifted();
  Field first;
  ASSERT_TRUE(clickZufallWhileRunning(&first));
  ASSERT_TRUE(animationAdvances(first, 3));
}

TEST_F(UndoTest, APasteUndoneRestoresEveryPixelAndRedoBringsItBack) {
  ASSERT_TRUE(stopped());
  // One cell in the glider's box, where the paste kills it, one outside.
  Field before;
  ASSERT_TRUE(clickIn(&before, {{39, 11}, {5, 5}}));
  ASSERT_TRUE(session.setClipboard(kGliderRle));
  session.key(XK_v, kControl);
  Field pasted = kGliderCentred;
  pasted.set(5, 5, true);
  ASSERT_TRUE(session.waitForSteadyField(pasted));

  undo();
  ASSERT_TRUE(session.waitForSteadyField(before)) << "after Ctrl+Z";
  redo();
  ASSERT_TRUE(session.waitForSteadyField(pasted)) << "after Ctrl+Y";
  undo();
  ASSERT_TRUE(session.waitForSteadyField(before)) << "after the second Ctrl+Z";
  redoShifted();
  ASSERT_TRUE(session.waitForSteadyField(pasted)) << "after Ctrl+Shift+Z";
}

TEST_F(UndoTest, ADragIsUndoneInOneStep) {
  ASSERT_TRUE(stopped());
  Field field;
  ASSERT_TRUE(clickIn(&field, {{1, 1}}));
  const Field before = field;
  // Press on (20,5), over (21,5) and (22,5), released there: the release
  // inverts (22,5) once more, as it is not the pressed cell.
  Desktop& desktop = session.desktop();
  desktop.moveTo(session.layout().inCell(20, 5));
  desktop.press(1);
  field.flip({20, 5});
  ASSERT_TRUE(session.waitForField(field)) << "after the press";
  for (const Cell c : {Cell{21, 5}, Cell{22, 5}}) {
    desktop.moveTo(session.layout().inCell(c.col, c.row));
    field.flip(c);
    ASSERT_TRUE(session.waitForField(field)) << "over " << c;
  }
  desktop.release(1);
  field.flip({22, 5});
  ASSERT_TRUE(session.waitForSteadyField(field)) << "after the release";

  undo();
  ASSERT_TRUE(session.waitForSteadyField(before)) << "the whole drag at once";
  undo();
  ASSERT_TRUE(session.waitForSteadyField(Field{})) << "then the click before it";
  redo();
  redo();
  ASSERT_TRUE(session.waitForSteadyField(field));
}

enum class Command { Leer, Zufall, Next };

struct CommandCase {
  const char* name;
  Command command;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class UndoCommandTest : public UndoTest, public ::testing::WithParamInterface<CommandCase> {};

// Each command is one step; undone, the blinker comes back, and "Sto&pp"
// then shows the B of that moment: the empty field, as no generation was
// computed since the start.
TEST_P(UndoCommandTest, TheCommandIsUndoneWithBothGenerations) {
  ASSERT_TRUE(stopped());
  Field field;
  ASSERT_TRUE(clickIn(&field, {{10, 5}, {11, 5}, {12, 5}}));
  switch (GetParam().command) {
    case Command::Leer:
      session.clickButton(Button::Leer);
      ASSERT_TRUE(session.waitForSteadyField(Field{}));
      break;
    case Command::Zufall: {
      session.clickButton(Button::Zufall);
      Field random;
      ASSERT_TRUE(randomField(kBlinker, &random));
      break;
    }
    case Command::Next:
      session.clickButton(Button::Next);
      ASSERT_TRUE(session.waitForSteadyField(nextGeneration(kBlinker)));
      break;
  }
  undo();
  ASSERT_TRUE(session.waitForSteadyField(kBlinker)) << "after Ctrl+Z";
  session.clickButton(Button::Stopp);
  ASSERT_TRUE(session.waitForSteadyField(Field{})) << "Stopp shows B as it was";
}

INSTANTIATE_TEST_SUITE_P(Commands, UndoCommandTest,
                         ::testing::Values(CommandCase{"Leer", Command::Leer},
                                           CommandCase{"Zufall", Command::Zufall},
                                           CommandCase{"NaechsterZeittakt", Command::Next}),
                         caseName<CommandCase>);

// With the focus on a button all along: Ctrl+Z turns the timer off and
// brings back the field as it was at "&Start"; Ctrl+Y the field where the
// animation stopped.
TEST_F(UndoTest, CtrlZStopsTheAnimationAndBringsBackTheFieldAtStart) {
  ASSERT_TRUE(stopped());
  ASSERT_TRUE(session.setClipboard(kGliderRle));
  session.key(XK_v, kControl);
  ASSERT_TRUE(session.waitForSteadyField(kGliderCentred));
  session.key(XK_s);
  Field last;
  ASSERT_TRUE(animationAdvances(kGliderCentred, 3, &last));
  undo();
  ASSERT_TRUE(session.waitForSteadyField(kGliderCentred, milliseconds(1000)))
      << "stopped at the field of Start";
  // Where it stopped: a later generation of the glider, which then stays.
  redo();
  Field stoppedAt;
  ASSERT_TRUE(session.waitForFieldWhere(
      [](const Field& f) { return f != kGliderCentred && f.living() > 0; }, "the field at Ctrl+Z",
      &stoppedAt));
  ASSERT_TRUE(session.waitForSteadyField(stoppedAt, milliseconds(1000)));
  EXPECT_GE(generationsBetween(kGliderCentred, stoppedAt, 1000), 3)
      << "the glider moved on from Start:\n"
      << stoppedAt.picture();
}

struct AfterUndoCase {
  const char* name;
  Button button;
};

void PrintTo(const AfterUndoCase& c, std::ostream* os) { *os << c.name; }

class AfterUndoTest : public UndoTest, public ::testing::WithParamInterface<AfterUndoCase> {};

// A and B differ (a cell clicked after a generation), "&leer" clears both,
// Ctrl+Z brings both back: "Sto&pp" shows B, "&Nächster Zeittakt" the next
// generation of A, as the reference computes them.
TEST_P(AfterUndoTest, StoppAndNextWorkFromTheRestoredGenerations) {
  ASSERT_TRUE(stopped());
  Field a;
  ASSERT_TRUE(clickIn(&a, {{10, 5}, {11, 5}, {12, 5}}));
  session.clickButton(Button::Next);
  const Field b = nextGeneration(a);
  ASSERT_TRUE(session.waitForSteadyField(b));
  a = b;
  ASSERT_TRUE(clickIn(&a, {{12, 6}}));
  session.clickButton(Button::Leer);
  ASSERT_TRUE(session.waitForSteadyField(Field{}));
  undo();
  ASSERT_TRUE(session.waitForSteadyField(a)) << "after Ctrl+Z";

  session.clickButton(GetParam().button);
  const Field expected = GetParam().button == Button::Stopp ? b : nextGeneration(a);
  ASSERT_TRUE(session.waitForSteadyField(expected));
}

INSTANTIATE_TEST_SUITE_P(Buttons, AfterUndoTest,
                         ::testing::Values(AfterUndoCase{"Stopp", Button::Stopp},
                                           AfterUndoCase{"NaechsterZeittakt", Button::Next}),
                         caseName<AfterUndoCase>);

TEST_F(UndoTest, ANewEditAfterAnUndoDropsTheRedo) {
  ASSERT_TRUE(stopped());
  Field field;
  ASSERT_TRUE(clickIn(&field, {{3, 3}, {4, 3}}));
  undo();
  field.flip({4, 3});
  ASSERT_TRUE(session.waitForSteadyField(field));
  ASSERT_TRUE(clickIn(&field, {{6, 6}}));
  redo();
  redoShifted();
  ASSERT_TRUE(session.waitForSteadyField(field, milliseconds(1000))) << "nothing to redo";
  undo();
  ASSERT_TRUE(session.waitForSteadyField(Field::withLiving({{3, 3}})));
}

}  // namespace
}  // namespace vorla_e2e
