// The real program as assistive technology sees it from outside, through
// the accessibility bus: the window, the buttons, the field as a table, its
// cells against the screen, the toggle action, and the focus following the
// current cell under real keys.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessibility_session.h"
#include "atspi.h"

namespace {

using namespace vorla_e2e;
using atspi_test::Accessible;
using std::chrono::milliseconds;

class AtspiTest : public AccessibleProgramTest {};

TEST_F(AtspiTest, TheWindowIsADialogOfPushButtonsAndATable) {
  Accessible form = atspi_test::findRole(app.get(), ATSPI_ROLE_DIALOG);
  ASSERT_TRUE(form);
  EXPECT_EQ(atspi_test::name(form.get()), "vorla");
  Accessible panel = atspi_test::findRole(form.get(), ATSPI_ROLE_PANEL);
  ASSERT_TRUE(panel) << "no panel in the window";
  for (const char* caption : {"N\u00e4chster Zeittakt", "Start", "Stopp", "leer", "Zufall"}) {
    Accessible button = atspi_test::findNamed(panel.get(), ATSPI_ROLE_PUSH_BUTTON, caption);
    EXPECT_TRUE(button) << "no push button named " << caption << " on the panel";
  }
  EXPECT_EQ(atspi_test::name(table.get()), "Spielfeld");
  EXPECT_EQ(atspi_test::rows(table.get()), 24);
  EXPECT_EQ(atspi_test::columns(table.get()), 80);
}

// Cell (column 12, row 5) reads "tot"; its toggle action makes it living on
// the screen and in its name.
TEST_F(AtspiTest, ToggleMakesACellLivingOnTheScreenAndInItsName) {
  ASSERT_TRUE(pressButton("Stopp"));
  ASSERT_TRUE(session.waitForSteadyField(Field{}));
  Accessible cell = atspi_test::cellAt(table.get(), 4, 11);
  ASSERT_TRUE(cell);
  EXPECT_EQ(atspi_test::name(cell.get()), "tot");
  EXPECT_EQ(atspi_test::description(cell.get()), "Spalte 12, Zeile 5");
  EXPECT_EQ(atspi_test::indexInParent(cell.get()), 4 * 80 + 11);
  const std::optional<AtspiRect> rect = atspi_test::extents(cell.get());
  ASSERT_TRUE(rect.has_value());
  const QPoint cellOnScreen = session.layout().inCell(11, 4, 0, 0);
  EXPECT_EQ(QRect(rect->x, rect->y, rect->width, rect->height), QRect(cellOnScreen, QSize(10, 20)));
  EXPECT_EQ(atspi_test::actionNames(cell.get()), std::vector<std::string>{"Toggle"});

  ASSERT_TRUE(atspi_test::doAction(cell.get(), "Toggle"));
  EXPECT_TRUE(session.waitForField(Field::withLiving({{11, 4}})));
  EXPECT_EQ(atspi_test::name(cell.get()), "lebend");
}

// "Zufall" pressed through its action fills the field; the table's cells
// name the same living cells as the screen shows, and its description
// counts them.
TEST_F(AtspiTest, TheTableReadsTheFieldTheScreenShows) {
  ASSERT_TRUE(pressButton("Stopp"));
  ASSERT_TRUE(session.waitForSteadyField(Field{}));
  ASSERT_TRUE(pressButton("Zufall"));
  Field shown;
  ASSERT_TRUE(session.waitForFieldWhere([](const Field& f) { return f != Field{}; },
                                        "a random field", &shown));
  ASSERT_TRUE(session.waitForSteadyPicture(&shown));
  Field read;
  int living = 0;
  for (int row = 0; row < 24; ++row) {
    for (int col = 0; col < 80; ++col) {
      Accessible cell = atspi_test::cellAt(table.get(), row, col);
      ASSERT_TRUE(cell);
      const std::string n = atspi_test::name(cell.get());
      ASSERT_TRUE(n == "lebend" || n == "tot") << n;
      read.set(col, row, n == "lebend");
      living += n == "lebend" ? 1 : 0;
    }
  }
  EXPECT_EQ(read, shown) << describeDifference(shown, read);
  EXPECT_GT(living, 0);
  EXPECT_EQ(atspi_test::description(table.get()),
            "80 \u00d7 24, " + std::to_string(living) + " lebend");
}

// Real keys through XTest: Tab brings the focus to the grid and its current
// cell, the arrows and Home move it, and each move names the new cell in a
// focus event.
TEST_F(AtspiTest, FocusEventsFollowTheCurrentCell) {
  ASSERT_TRUE(pressButton("Stopp"));
  atspi_test::EventRecorder focus("object:state-changed:focused");
  // Shift+Tab from the first button reaches the grid, the last in the tab order.
  std::vector<int> cells;
  // Waits for focus events naming count cells in all.
  const auto hear = [&](std::size_t count) {
    const bool heard = x11_test::pollUntil(QDeadlineTimer(10000), [&] {
      atspi_test::pump(milliseconds(20));
      cells.clear();
      for (const auto& e : focus.events()) {
        if (e.detail1 == 1 && (e.name == "tot" || e.name == "lebend")) cells.push_back(e.index);
      }
      return cells.size() >= count;
    });
    EXPECT_TRUE(heard) << "focus events for " << cells.size() << " cells, not " << count;
  };
  // As a user would, the keys come once the grid's current cell was heard.
  session.key(XK_Tab, x11_test::kShift);
  hear(1);
  session.key(XK_Right);
  session.key(XK_Down);
  session.key(XK_End);
  // Cells by their index in the table, row by row: (0, 0), (1, 0), (1, 1), (79, 1).
  const std::vector<int> expected{0, 1, 81, 80 + 79};
  hear(expected.size());
  atspi_test::pump(milliseconds(200));
  hear(expected.size());
  EXPECT_EQ(cells, expected);
}

}  // namespace
