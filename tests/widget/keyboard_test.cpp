// The keyboard, through the window: focus, Tab, accelerators, Space, Enter
// and the arrow keys.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <array>
#include <ostream>

#include "classicbutton.h"
#include "windowfixture.h"

namespace {

// Clicks per button, in the order Next, Start, Stopp, Leer, Zufall.
using Clicks = std::array<int, 5>;

// One key press and what it must lead to. Empty braces for clicks mean five zeros, so the case
// also fails if a button is clicked that should not be.
struct KeyCase {
  const char* name;
  const char* focusBefore;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  Clicks clicks;
  const char* focusAfter;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Tab passes through the grid, while the arrows go round the buttons only: from btnZufall, Tab
// leads to Spielfeld but Right leads to btnNext. A letter works from any focus shown here, with or
// without Shift and Alt, clicks its button and leaves the focus where it was; with Ctrl it does
// nothing.
const KeyCase kKeyCases[] = {
    {"tab from first button", "btnNext", Qt::Key_Tab, Qt::NoModifier, {}, "btnStart"},
    {"tab from last button to grid", "btnZufall", Qt::Key_Tab, Qt::NoModifier, {}, "Spielfeld"},
    {"tab from grid wraps", "Spielfeld", Qt::Key_Tab, Qt::NoModifier, {}, "btnNext"},
    {"backtab from first wraps", "btnNext", Qt::Key_Backtab, Qt::ShiftModifier, {}, "Spielfeld"},
    {"backtab from grid", "Spielfeld", Qt::Key_Backtab, Qt::ShiftModifier, {}, "btnZufall"},
    {"n", "btnNext", Qt::Key_N, Qt::NoModifier, {1, 0, 0, 0, 0}, "btnNext"},
    {"shift n", "btnStopp", Qt::Key_N, Qt::ShiftModifier, {1, 0, 0, 0, 0}, "btnStopp"},
    {"alt n", "btnLeer", Qt::Key_N, Qt::AltModifier, {1, 0, 0, 0, 0}, "btnLeer"},
    {"alt shift n",
     "btnNext",
     Qt::Key_N,
     Qt::AltModifier | Qt::ShiftModifier,
     {1, 0, 0, 0, 0},
     "btnNext"},
    {"ctrl n does nothing", "btnNext", Qt::Key_N, Qt::ControlModifier, {}, "btnNext"},
    {"s on grid", "Spielfeld", Qt::Key_S, Qt::NoModifier, {0, 1, 0, 0, 0}, "Spielfeld"},
    {"alt s on grid", "Spielfeld", Qt::Key_S, Qt::AltModifier, {0, 1, 0, 0, 0}, "Spielfeld"},
    {"p on grid", "Spielfeld", Qt::Key_P, Qt::NoModifier, {0, 0, 1, 0, 0}, "Spielfeld"},
    {"L on grid", "Spielfeld", Qt::Key_L, Qt::ShiftModifier, {0, 0, 0, 1, 0}, "Spielfeld"},
    {"alt z on button", "btnStart", Qt::Key_Z, Qt::AltModifier, {0, 0, 0, 0, 1}, "btnStart"},
    {"z on grid", "Spielfeld", Qt::Key_Z, Qt::NoModifier, {0, 0, 0, 0, 1}, "Spielfeld"},
    {"other letter does nothing", "btnNext", Qt::Key_Q, Qt::NoModifier, {}, "btnNext"},
    {"space clicks focused",
     "btnStart",
     Qt::Key_Space,
     Qt::NoModifier,
     {0, 1, 0, 0, 0},
     "btnStart"},
    {"enter clicks focused",
     "btnStopp",
     Qt::Key_Return,
     Qt::NoModifier,
     {0, 0, 1, 0, 0},
     "btnStopp"},
    {"keypad enter clicks focused",
     "btnLeer",
     Qt::Key_Enter,
     Qt::KeypadModifier,
     {0, 0, 0, 1, 0},
     "btnLeer"},
    {"shift enter does nothing", "btnNext", Qt::Key_Return, Qt::ShiftModifier, {}, "btnNext"},
    {"ctrl enter does nothing", "btnNext", Qt::Key_Return, Qt::ControlModifier, {}, "btnNext"},
    {"enter on grid does nothing", "Spielfeld", Qt::Key_Return, Qt::NoModifier, {}, "Spielfeld"},
    {"space on grid does nothing", "Spielfeld", Qt::Key_Space, Qt::NoModifier, {}, "Spielfeld"},
    {"right to next button", "btnNext", Qt::Key_Right, Qt::NoModifier, {}, "btnStart"},
    {"down to next button", "btnStopp", Qt::Key_Down, Qt::NoModifier, {}, "btnLeer"},
    {"right wraps to first", "btnZufall", Qt::Key_Right, Qt::NoModifier, {}, "btnNext"},
    {"left wraps to last", "btnNext", Qt::Key_Left, Qt::NoModifier, {}, "btnZufall"},
    {"up to previous", "btnLeer", Qt::Key_Up, Qt::NoModifier, {}, "btnStopp"},
    {"arrows stay on grid", "Spielfeld", Qt::Key_Right, Qt::NoModifier, {}, "Spielfeld"},
};

class KeyboardTest : public WindowTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  // findChild searches below the window and never returns the window itself, so that name is
  // handled separately. A name that matches nothing gives a null pointer.
  QWidget* named(const char* name) {
    return name == QLatin1String("frmMain") ? &window()
                                            : window().findChild<QWidget*>(QLatin1String(name));
  }

  // The order has to match that of Clicks, since countClicks uses one index for both.
  std::array<QAbstractButton*, 5> buttons() {
    return {window().btnNext, window().btnStart, window().btnStopp, window().btnLeer,
            window().btnZufall};
  }

  // Counts each button's clicks from now on.
  Clicks* countClicks() {
    // Call it once in a test: the connections stay, so after a second call each click would be
    // counted twice. The returned pointer refers to the live counters, and later clicks show
    // through it without asking again.
    m_clicks = {};
    const auto all = buttons();
    for (std::size_t i = 0; i < all.size(); ++i)
      QObject::connect(all[i], &QAbstractButton::clicked, [this, i] { ++m_clicks[i]; });
    return &m_clicks;
  }

 private:
  Clicks m_clicks{};
};

// Nothing is focused by the test, so this is the focus the window chooses when it opens.
TEST_F(KeyboardTest, FocusStartsOnFirstButton) {
  EXPECT_EQ(QApplication::focusWidget(), window().btnNext);
}

TEST_P(KeyboardTest, KeyClicksAndMovesFocus) {
  const KeyCase& c = GetParam();
  // Comes before countClicks, so that nothing done to stop the timer enters the counts.
  stopTimer();
  named(c.focusBefore)->setFocus();
  settle();
  // If the focus had not arrived, the key would go to another widget and the case would test
  // something else, so the test ends here.
  ASSERT_EQ(QApplication::focusWidget(), named(c.focusBefore));
  const Clicks* clicks = countClicks();
  // The key goes to handle() and not directly to the focused widget, so that finding the receiver
  // is part of what is tested.
  QTest::keyClick(handle(), c.key, c.modifiers);
  // The click has happened by the time the key is handled, not later.
  EXPECT_EQ(*clicks, c.clicks);
  // The second comparison catches a click that was queued and comes late, on top of the one
  // already counted.
  settle();
  EXPECT_EQ(*clicks, c.clicks);
  EXPECT_EQ(QApplication::focusWidget(), named(c.focusAfter))
      << "focus is on " << qPrintable(QApplication::focusWidget()->objectName());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardTest, ::testing::ValuesIn(kKeyCases), caseName<KeyCase>);

// The arrows and the accelerators go by the tab order, not by the order the
// buttons were made in: here reversed, with "&leer" captioned "&Pause" to
// share the letter of "Sto&pp".
TEST_F(KeyboardTest, ArrowsAndLettersFollowTheTabOrder) {
  stopTimer();
  // Spielfeld stays last, so only the buttons change places: Zufall, Leer, Stopp, Start, Next.
  const std::array<Control*, 6> reversed{window().btnZufall, window().btnLeer, window().btnStopp,
                                         window().btnStart,  window().btnNext, window().Spielfeld};
  window().setTabOrder(reversed);
  // The letter has to follow a caption that is changed while the window is open.
  window().btnLeer->setCaption("&Pause");
  window().btnZufall->setFocus();
  settle();
  // Right leads from Zufall to Leer. The first Left returns to Zufall, and the second wraps to
  // Next, the last button, without stopping at the grid.
  QTest::keyClick(handle(), Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), window().btnLeer);
  QTest::keyClick(handle(), Qt::Key_Left);
  QTest::keyClick(handle(), Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), window().btnNext) << "wrapping";
  const Clicks* clicks = countClicks();
  QTest::keyClick(handle(), Qt::Key_P);
  // Both Leer and Stopp now answer to P. Leer comes first in the new tab order, so index 3 has the
  // one click and index 2 has none, although Stopp comes first in the order of Clicks.
  EXPECT_EQ(*clicks, (Clicks{0, 0, 0, 1, 0}));
}

TEST_F(KeyboardTest, EnterClicksOnlyWhenReleasedOnTheButtonItWasPressedOn) {
  stopTimer();
  window().btnNext->setFocus();
  settle();
  const Clicks* clicks = countClicks();
  QTest::keyPress(handle(), Qt::Key_Return);
  EXPECT_EQ(*clicks, Clicks{}) << "no click on press";
  // Moves the focus to btnStart while Return is still held down. The release then reaches a button
  // that did not get the press, and neither of the two may click.
  QTest::keyClick(handle(), Qt::Key_Tab);
  QTest::keyRelease(handle(), Qt::Key_Return);
  EXPECT_EQ(*clicks, Clicks{}) << "released on another button";
  // A complete press and release on btnStart gives exactly one click, at index 1, so the abandoned
  // press before it has left nothing behind.
  QTest::keyPress(handle(), Qt::Key_Return);
  QTest::keyRelease(handle(), Qt::Key_Return);
  EXPECT_EQ(*clicks, (Clicks{0, 1, 0, 0, 0}));
}

// Space held down must not click yet; the count changes only with the release.
TEST_F(KeyboardTest, SpaceClicksOnRelease) {
  stopTimer();
  window().btnLeer->setFocus();
  settle();
  const Clicks* clicks = countClicks();
  QTest::keyPress(handle(), Qt::Key_Space);
  EXPECT_EQ(*clicks, Clicks{});
  QTest::keyRelease(handle(), Qt::Key_Space);
  EXPECT_EQ(*clicks, (Clicks{0, 0, 0, 1, 0}));
}

// The focus starts on btnNext, so finding it on the grid shows that the mouse click moved it.
TEST_F(KeyboardTest, ClickOnGridGivesItFocus) {
  stopTimer();
  QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, cellPoint(3, 3));
  EXPECT_EQ(QApplication::focusWidget(), window().Spielfeld);
}

// The panel is 1236 pixels wide, so its centre is at x 617, while the last button ends at 408 + 89
// = 497. The click meets the bare panel, whose focus policy is Qt::NoFocus.
TEST_F(KeyboardTest, ClickOnPanelLeavesFocus) {
  // The middle of the panel lies right of the buttons.
  QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, window_layout::kPanel.center());
  EXPECT_EQ(QApplication::focusWidget(), window().btnNext);
}

}  // namespace
