// Which button a letter clicks, and a classic button's Enter and arrow keys.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <vector>

#include "case_name.h"
#include "toolkit/core/buttons.h"

namespace {

using toolkit::ButtonAction;
using toolkit::ButtonKeys;
using toolkit::Key;
using toolkit::Modifiers;

// Puts captions, key events and rows of buttons through the toolkit's button logic as plain
// values, without opening a window. The mnemonic tests go from finding the marked letter to
// deciding whether a typed letter with its modifiers clicks. The key tests replay a list of events
// on one ButtonKeys, since what a release does depends on the press before it. The last group asks
// which button of a row takes the focus next. All but the first test are driven by tables, so a
// new case is one more row.
TEST(MnemonicTest, IsTheLetterAfterTheFirstSingleAmpersand) {
  EXPECT_EQ(toolkit::mnemonicOf("&Start"), U's');
  EXPECT_EQ(toolkit::mnemonicOf("Sto&pp"), U'p');
  EXPECT_EQ(toolkit::mnemonicOf("&N\u00e4chster Zeittakt"), U'n');
  // The result is a whole code point, not a byte: the two-byte letter before the ampersand does
  // not shift the search, and the one after it comes back complete.
  EXPECT_EQ(toolkit::mnemonicOf("Gr\u00fc&\u00dfe"), U'\u00df');
  EXPECT_EQ(toolkit::mnemonicOf("&\u00c4rger"), U'\u00e4') << "a two-byte letter, folded";
  // A doubled ampersand is passed over as a pair. Were its second half taken as a mark, the space
  // after it would be the mnemonic instead of the c.
  EXPECT_EQ(toolkit::mnemonicOf("Fish && &Chips"), U'c');
  EXPECT_EQ(toolkit::mnemonicOf("Fish && Chips"), std::nullopt);
  EXPECT_EQ(toolkit::mnemonicOf("leer"), std::nullopt);
  EXPECT_EQ(toolkit::mnemonicOf("trailing&"), std::nullopt);
  EXPECT_EQ(toolkit::mnemonicOf(""), std::nullopt);
}

struct MnemonicCase {
  const char* name;
  const char* caption;
  char32_t typed;
  Modifiers modifiers;
  bool clicks;
};

// gtest calls PrintTo for the parameter in its messages; without it the struct would be dumped as
// raw bytes.
void PrintTo(const MnemonicCase& c, std::ostream* os) { *os << c.name; }

class ClicksMnemonicTest : public ::testing::TestWithParam<MnemonicCase> {};

TEST_P(ClicksMnemonicTest, MatchesAnyCaseWithOrWithoutAltNeverWithCtrlOrMeta) {
  const MnemonicCase& c = GetParam();
  EXPECT_EQ(toolkit::clicksMnemonic(c.caption, c.typed, c.modifiers), c.clicks);
}

// Ctrl or Meta rules a click out even with Alt held: s with Ctrl+Alt does not click "&Start",
// while P with Alt does click "Sto&pp". Designated initialisers must keep the member order of
// Modifiers, so shift comes before ctrl and ctrl before alt.
INSTANTIATE_TEST_SUITE_P(
    Keys, ClicksMnemonicTest,
    ::testing::Values(
        // name, caption, typed, modifiers, clicks
        MnemonicCase{"lower", "&leer", U'l', {}, true},
        MnemonicCase{"upper", "&leer", U'L', {}, true},
        MnemonicCase{"upper caption lower key", "&Zufall", U'z', {}, true},
        MnemonicCase{"with shift", "&Zufall", U'Z', {.shift = true}, true},
        MnemonicCase{"with alt", "Sto&pp", U'P', {.alt = true}, true},
        MnemonicCase{"with alt and shift", "Sto&pp", U'p', {.shift = true, .alt = true}, true},
        MnemonicCase{"with ctrl", "&Start", U'S', {.ctrl = true}, false},
        MnemonicCase{"with ctrl and alt", "&Start", U's', {.ctrl = true, .alt = true}, false},
        MnemonicCase{"with meta", "&Start", U's', {.meta = true}, false},
        MnemonicCase{"other letter", "&Start", U't', {}, false},
        MnemonicCase{"letter not marked", "Sto&pp", U's', {}, false},
        MnemonicCase{"latin1 either case", "&\u00c4rger", U'\u00c4', {}, true},
        MnemonicCase{"no mnemonic", "leer", U'l', {}, false}),
    caseName<MnemonicCase>);

enum class Dir { Down, Up, FocusLost };

// The defaults make {Dir::Down} a plain first press of Enter. Modifiers count for Down alone, as
// keyUp() takes none.
struct KeyEvent {
  Dir dir;
  Key key = Key::Enter;
  Modifiers modifiers{};
  bool autoRepeat = false;
};

struct ButtonKeysCase {
  const char* name;
  std::vector<KeyEvent> events;
  std::vector<ButtonAction> actions;  // one per key event
};

void PrintTo(const ButtonKeysCase& c, std::ostream* os) { *os << c.name; }

class ButtonKeysTest : public ::testing::TestWithParam<ButtonKeysCase> {};

TEST_P(ButtonKeysTest, ClickOnReleaseAndMoveTheFocus) {
  // One object lives through all events of a case because it carries the press from keyDown() to
  // keyUp(); a new one per case keeps a press from leaking into the next.
  ButtonKeys keys;
  std::vector<ButtonAction> actions;
  for (const KeyEvent& e : GetParam().events) {
    switch (e.dir) {
      case Dir::Down:
        actions.push_back(keys.keyDown(e.key, e.modifiers, e.autoRepeat));
        break;
      case Dir::Up:
        actions.push_back(keys.keyUp(e.key, e.autoRepeat));
        break;
      // Yields no action, so the focus loss case has three events but expects two actions.
      case Dir::FocusLost:
        keys.focusLost();
        break;
    }
  }
  EXPECT_EQ(actions, GetParam().actions);
}

constexpr auto kClick = ButtonAction::Click;
constexpr auto kConsumed = ButtonAction::Consumed;
constexpr auto kPass = ButtonAction::Pass;

// A click needs an unmodified press and a real release. In the auto-repeat case the first Down
// arms the click, the repeated Up does not spend it, the repeated Down with Shift does not cancel
// it, and the last Up clicks. A press with Shift, Ctrl or Alt is consumed but arms nothing, so its
// release is consumed too. Arrows act on the press, with or without Shift.
INSTANTIATE_TEST_SUITE_P(
    Keys, ButtonKeysTest,
    ::testing::Values(
        ButtonKeysCase{"enter clicks on release", {{Dir::Down}, {Dir::Up}}, {kConsumed, kClick}},
        ButtonKeysCase{"enter released twice clicks once",
                       {{Dir::Down}, {Dir::Up}, {Dir::Up}},
                       {kConsumed, kClick, kConsumed}},
        ButtonKeysCase{"enter released without a press here", {{Dir::Up}}, {kConsumed}},
        ButtonKeysCase{"shift enter",
                       {{Dir::Down, Key::Enter, {.shift = true}}, {Dir::Up}},
                       {kConsumed, kConsumed}},
        ButtonKeysCase{"ctrl enter",
                       {{Dir::Down, Key::Enter, {.ctrl = true}}, {Dir::Up}},
                       {kConsumed, kConsumed}},
        ButtonKeysCase{"alt enter",
                       {{Dir::Down, Key::Enter, {.alt = true}}, {Dir::Up}},
                       {kConsumed, kConsumed}},
        ButtonKeysCase{"auto-repeat keeps the press",
                       {{Dir::Down},
                        {Dir::Up, Key::Enter, {}, true},
                        {Dir::Down, Key::Enter, {.shift = true}, true},
                        {Dir::Up}},
                       {kConsumed, kConsumed, kConsumed, kClick}},
        ButtonKeysCase{"focus loss forgets the press",
                       {{Dir::Down}, {Dir::FocusLost}, {Dir::Up}},
                       {kConsumed, kConsumed}},
        ButtonKeysCase{"arrows move the focus",
                       {{Dir::Down, Key::Right},
                        {Dir::Down, Key::Down},
                        {Dir::Down, Key::Left},
                        {Dir::Down, Key::Up, {.shift = true}}},
                       {ButtonAction::FocusNext, ButtonAction::FocusNext,
                        ButtonAction::FocusPrevious, ButtonAction::FocusPrevious}},
        ButtonKeysCase{"space and others are the native button's",
                       {{Dir::Down, Key::Space},
                        {Dir::Up, Key::Space},
                        {Dir::Down, Key::Home},
                        {Dir::Up, Key::Right}},
                       {kPass, kPass, kPass, kPass}}),
    caseName<ButtonKeysCase>);

struct SiblingCase {
  const char* name;
  std::vector<bool> canFocus;
  std::size_t self;
  int step;
  // Empty when no other button can take the focus, even if self can.
  std::optional<std::size_t> next;
};

void PrintTo(const SiblingCase& c, std::ostream* os) { *os << c.name; }

class SiblingTest : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(SiblingTest, WrapsAndPassesOverThoseThatCannotTakeTheFocus) {
  const SiblingCase& c = GetParam();
  // std::vector<bool> has no contiguous storage to span.
  std::array<bool, 8> canFocus{};
  // The array bounds the table: a row may have at most 8 buttons, or the copy would write past its
  // end. The span below is cut to the row's own length, so the unused places are not taken for
  // buttons.
  std::copy(c.canFocus.begin(), c.canFocus.end(), canFocus.begin());
  EXPECT_EQ(toolkit::siblingToFocus(std::span(canFocus.data(), c.canFocus.size()), c.self, c.step),
            c.next);
}

// The search goes step by step around the row and ends on coming back to self. In "passes over
// backwards" it starts at 0, wraps to 3, skips 3 and 2, and stops at 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, SiblingTest,
    ::testing::Values(
        // name, can focus, self, step, next
        SiblingCase{"next", {true, true, true, true, true}, 1, 1, 2},
        SiblingCase{"previous", {true, true, true, true, true}, 1, -1, 0},
        SiblingCase{"next wraps", {true, true, true, true, true}, 4, 1, 0},
        SiblingCase{"previous wraps", {true, true, true, true, true}, 0, -1, 4},
        SiblingCase{"passes over", {true, false, false, true}, 0, 1, 3},
        SiblingCase{"passes over backwards", {true, true, false, false}, 0, -1, 1},
        SiblingCase{"none other", {false, true, false}, 1, 1, std::nullopt},
        SiblingCase{"alone", {true}, 0, -1, std::nullopt}),
    caseName<SiblingCase>);

}  // namespace
