// What assistive technology sees of the window and hears from it: roles,
// names, the field as a table of named cells with their places on the
// screen, the toggle action, the focus following the current cell, and how
// many events the animation sends.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <ostream>
#include <vector>

#include "UMain_layout.h"
#include "intervaltimer.h"
#include "windowfixture.h"

// Failures show texts as text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using user_input::key;

// What an event said, taken while it is delivered.
struct HeardEvent {
  QAccessible::Event type = QAccessible::InvalidEvent;
  QAccessible::Role role = QAccessible::NoRole;
  Cell cell{-1, -1};  // for an event about a cell
  QString name;
};

std::vector<HeardEvent> g_heard;

void hear(QAccessibleEvent* event) {
  HeardEvent heard;
  heard.type = event->type();
  if (QAccessibleInterface* iface = event->accessibleInterface()) {
    heard.role = iface->role();
    heard.name = iface->text(QAccessible::Name);
    if (QAccessibleTableCellInterface* cell = iface->tableCellInterface())
      heard.cell = {cell->columnIndex(), cell->rowIndex()};
  }
  g_heard.push_back(heard);
}

class AccessibilityTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g_heard.clear();
    m_previousHandler = QAccessible::installUpdateHandler(hear);
  }
  void TearDown() override {
    QAccessible::installUpdateHandler(m_previousHandler);
    WindowTest::TearDown();
  }

  QAccessibleInterface* grid() { return QAccessible::queryAccessibleInterface(window().Spielfeld); }
  QAccessibleInterface* cell(Cell c) { return grid()->tableInterface()->cellAt(c.row, c.col); }
  // Focuses the grid with the timer stopped, the current cell at (0, 0),
  // and forgets the events so far.
  void focusGrid() {
    stopTimer();
    window().Spielfeld->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(window().Spielfeld->hasFocus());
    ASSERT_EQ(window().Spielfeld->currentCell(), QPoint(0, 0));
    g_heard.clear();
  }
  static int count(QAccessible::Event type) {
    int n = 0;
    for (const HeardEvent& e : g_heard) n += e.type == type ? 1 : 0;
    return n;
  }
  static std::vector<Cell> focusedCells() {
    std::vector<Cell> cells;
    for (const HeardEvent& e : g_heard) {
      if (e.type == QAccessible::Focus && e.role == QAccessible::Cell) cells.push_back(e.cell);
    }
    return cells;
  }

 private:
  QAccessible::UpdateHandler m_previousHandler = nullptr;
};

TEST_F(AccessibilityTest, TheWindowIsAnActiveDialogWithAPanelOfPushButtons) {
  QAccessibleInterface* form = QAccessible::queryAccessibleInterface(&window());
  EXPECT_EQ(form->role(), QAccessible::Dialog);
  EXPECT_EQ(form->text(QAccessible::Name), "vorla");
  EXPECT_TRUE(form->state().active);

  QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(window().pnlBottom);
  EXPECT_EQ(panel->role(), QAccessible::Pane);
  EXPECT_EQ(panel->parent(), form);

  struct ButtonCase {
    ClassicButton* button;
    const char* name;
    const char* shortcut;
  };
  const ButtonCase buttons[] = {{window().btnNext, "N\u00e4chster Zeittakt", "Alt+N"},
                                {window().btnStart, "Start", "Alt+S"},
                                {window().btnStopp, "Stopp", "Alt+P"},
                                {window().btnLeer, "leer", "Alt+L"},
                                {window().btnZufall, "Zufall", "Alt+Z"}};
  for (const ButtonCase& b : buttons) {
    SCOPED_TRACE(b.name);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(b.button);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8(b.name));
    EXPECT_EQ(button->parent(), panel);
    QAccessibleActionInterface* actions = button->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{b.shortcut});
  }
}

TEST_F(AccessibilityTest, TheFieldIsATableOfTwentyFourRowsOfEightyCells) {
  QAccessibleInterface* table = grid();
  EXPECT_EQ(table->role(), QAccessible::Table);
  EXPECT_EQ(table->text(QAccessible::Name), "Spielfeld");
  EXPECT_EQ(table->parent(), QAccessible::queryAccessibleInterface(&window()));
  ASSERT_NE(table->tableInterface(), nullptr);
  EXPECT_EQ(table->tableInterface()->rowCount(), 24);
  EXPECT_EQ(table->tableInterface()->columnCount(), 80);
  EXPECT_EQ(table->childCount(), 80 * 24);
  EXPECT_EQ(table->tableInterface()->cellAt(24, 0), nullptr);
  EXPECT_EQ(table->tableInterface()->cellAt(0, 80), nullptr);

  stopTimer();
  setFieldA(kBlinker);
  EXPECT_EQ(table->text(QAccessible::Description), QString::fromUtf8("80 \u00d7 24, 3 lebend"));
  setFieldA(Field::withLiving({}));
  EXPECT_EQ(table->text(QAccessible::Description), QString::fromUtf8("80 \u00d7 24, 0 lebend"));
}

struct CellCase {
  Cell cell;
  bool living;
  const char* description;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.description; }

class AccessibleCellTest : public AccessibilityTest,
                           public ::testing::WithParamInterface<CellCase> {};

// Each cell: its name is its state, its description its place (1-based),
// its indices and extents are its own, on the screen as at every scale.
TEST_P(AccessibleCellTest, NamesItsStateAndPlaceAndLiesWhereItIsDrawn) {
  const CellCase& c = GetParam();
  stopTimer();
  const Field field = Field::withLiving({{0, 0}, {79, 23}, {12, 4}, {11, 5}});
  setFieldA(field);
  window().Spielfeld->repaintNow();
  settle();
  ASSERT_EQ(field.at(c.cell.col, c.cell.row), c.living);

  QAccessibleInterface* table = grid();
  QAccessibleInterface* iface = cell(c.cell);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Cell);
  EXPECT_EQ(iface->text(QAccessible::Name), c.living ? "lebend" : "tot");
  EXPECT_EQ(iface->text(QAccessible::Description), c.description);
  ASSERT_NE(iface->tableCellInterface(), nullptr);
  EXPECT_EQ(iface->tableCellInterface()->columnIndex(), c.cell.col);
  EXPECT_EQ(iface->tableCellInterface()->rowIndex(), c.cell.row);
  EXPECT_EQ(iface->tableCellInterface()->table(), table);
  EXPECT_EQ(iface->parent(), table);
  const int index = c.cell.row * 80 + c.cell.col;
  EXPECT_EQ(table->indexOfChild(iface), index);
  EXPECT_EQ(table->child(index), iface);

  // Extents: the cell's rectangle on the screen, in the window's logical
  // pixels, and the pixels there show the cell's state.
  const QRect onScreen = iface->rect();
  const QPoint windowOrigin = window().mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(onScreen, window_layout::cellRect(c.cell.col, c.cell.row).translated(windowOrigin));
  EXPECT_EQ(table->childAt(onScreen.center().x(), onScreen.center().y()), iface);
  const QImage shot = screen();
  const int k = qRound(shot.devicePixelRatio());
  const QRect inside = onScreen.translated(-windowOrigin).adjusted(0, 0, -1, -1);  // off the lines
  const QRgb expected = c.living ? 0x000000 : 0xFFFFFF;
  int wrong = 0;
  for (int y = inside.top() * k; y < (inside.bottom() + 1) * k; ++y) {
    for (int x = inside.left() * k; x < (inside.right() + 1) * k; ++x)
      wrong += (shot.pixel(x, y) & 0xFFFFFF) == expected ? 0 : 1;
  }
  EXPECT_EQ(wrong, 0) << "pixels inside the cell's extents at scale " << k;
}

INSTANTIATE_TEST_SUITE_P(Cells, AccessibleCellTest,
                         ::testing::Values(CellCase{{0, 0}, true, "Spalte 1, Zeile 1"},
                                           CellCase{{11, 4}, false, "Spalte 12, Zeile 5"},
                                           CellCase{{12, 4}, true, "Spalte 13, Zeile 5"},
                                           CellCase{{11, 5}, true, "Spalte 12, Zeile 6"},
                                           CellCase{{79, 0}, false, "Spalte 80, Zeile 1"},
                                           CellCase{{79, 23}, true, "Spalte 80, Zeile 24"},
                                           CellCase{{0, 23}, false, "Spalte 1, Zeile 24"}));

// The cell's one action inverts it as a click does: the field, the screen
// and the cell's name change, and the cell becomes current.
TEST_F(AccessibilityTest, ToggleInvertsTheCellAsAClickDoes) {
  stopTimer();
  setFieldA(Field::withLiving({}));
  window().Spielfeld->repaintNow();
  QAccessibleInterface* iface = cell({11, 4});
  ASSERT_NE(iface->actionInterface(), nullptr);
  EXPECT_EQ(iface->actionInterface()->actionNames(),
            QStringList{QAccessibleActionInterface::toggleAction()});
  g_heard.clear();

  iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  settle();
  const Field toggled = Field::withLiving({{11, 4}});
  EXPECT_EQ(fieldA(), toggled);
  EXPECT_TRUE(gridShows(screen(), toggled));
  EXPECT_EQ(iface->text(QAccessible::Name), "lebend");
  EXPECT_EQ(window().Spielfeld->currentCell(), QPoint(11, 4));
  bool named = false;
  for (const HeardEvent& e : g_heard)
    named |= e.type == QAccessible::NameChanged && (e.cell == Cell{11, 4}) && e.name == "lebend";
  EXPECT_TRUE(named) << "no name change for the toggled cell";

  iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  settle();
  EXPECT_EQ(fieldA(), Field::withLiving({}));
  EXPECT_TRUE(gridShows(screen(), Field::withLiving({})));
  EXPECT_EQ(iface->text(QAccessible::Name), "tot");
}

struct FocusCase {
  const char* name;
  std::vector<UserInput> keys;
  std::vector<Cell> focused;  // the cells focus events name, in order
};

void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusFollowsTest : public AccessibilityTest,
                         public ::testing::WithParamInterface<FocusCase> {};

// With the grid focused, every key that moves the current cell names the
// new cell in a focus event, and a key that does not move it names none.
TEST_P(FocusFollowsTest, FocusEventsNameTheCurrentCell) {
  const FocusCase& c = GetParam();
  focusGrid();
  setFieldA(Field::withLiving({{1, 0}}));
  for (const UserInput& in : c.keys) send(in);
  settle();
  EXPECT_EQ(focusedCells(), c.focused);
  for (const HeardEvent& e : g_heard) {
    if (e.type == QAccessible::Focus && e.role == QAccessible::Cell) {
      EXPECT_EQ(e.name, (e.cell == Cell{1, 0}) ? "lebend" : "tot");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FocusFollowsTest,
    ::testing::Values(
        FocusCase{"right and down", {key(Qt::Key_Right), key(Qt::Key_Down)}, {{1, 0}, {1, 1}}},
        FocusCase{"left and up at the corner", {key(Qt::Key_Left), key(Qt::Key_Up)}, {}},
        FocusCase{"end and home", {key(Qt::Key_End), key(Qt::Key_Home)}, {{79, 0}, {0, 0}}},
        FocusCase{"ctrl end and ctrl home",
                  {key(Qt::Key_End, Qt::ControlModifier), key(Qt::Key_Home, Qt::ControlModifier)},
                  {{0, 23}, {0, 0}}},
        FocusCase{"page down and page up",
                  {key(Qt::Key_PageDown), key(Qt::Key_PageUp)},
                  {{0, 23}, {0, 0}}},
        FocusCase{"tab out and back",
                  {key(Qt::Key_Right), key(Qt::Key_Tab), key(Qt::Key_Backtab)},
                  {{1, 0}, {1, 0}}}));

// The animation tells a listener once per tick at most that the table's
// cells changed, and not at all when nothing changed; it names no cell.
struct TickCase {
  const char* name;
  Field field;
  bool running;
  bool changes;  // every tick changes the field
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class EventsPerTickTest : public AccessibilityTest,
                          public ::testing::WithParamInterface<TickCase> {};

TEST_P(EventsPerTickTest, AtMostOneChangeOfTheTablePerTick) {
  const TickCase& c = GetParam();
  stopTimer();
  setFieldA(c.field);
  window().Spielfeld->repaintNow();
  settle();
  int ticks = 0;
  const QMetaObject::Connection counting =
      QObject::connect(window().tmrAnimation, &IntervalTimer::onTimer, [&ticks] { ++ticks; });
  window().tmrAnimation->setEnabled(c.running);
  g_heard.clear();
  QTest::qWait(600);
  window().tmrAnimation->setEnabled(false);
  QObject::disconnect(counting);

  const int changes = count(QAccessible::VisibleDataChanged);
  if (c.running) {
    EXPECT_GE(ticks, 5);
  } else {
    EXPECT_EQ(ticks, 0);
  }
  if (c.changes) {
    EXPECT_GE(changes, 1);
    EXPECT_LE(changes, ticks);
  } else {
    EXPECT_EQ(changes, 0);
  }
  for (const HeardEvent& e : g_heard) {
    EXPECT_EQ(e.role, QAccessible::Table) << "event " << e.type << " about another object";
  }
  EXPECT_EQ(static_cast<int>(g_heard.size()), changes);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EventsPerTickTest,
    ::testing::Values(TickCase{"soup", life::randomFill(20240611), true, true},
                      TickCase{"blinker", kBlinker, true, true},
                      TickCase{"empty field", Field::withLiving({}), true, false},
                      TickCase{"block", Field::withLiving({{5, 5}, {6, 5}, {5, 6}, {6, 6}}), true,
                               false},
                      TickCase{"stopped timer", life::randomFill(7), false, false}));

// A focused cell that the animation flips every tick is announced at most
// once a second, and a held-back announcement comes alone: the table's
// change was told with the tick's repaint.
TEST_F(AccessibilityTest, AFocusedCellThatKeepsChangingIsAnnouncedOnceASecond) {
  focusGrid();
  // The blinker's middle column flips (11, 4) every tick.
  setFieldA(kBlinker);
  window().Spielfeld->repaintNow();
  for (int i = 0; i < 11; ++i) send(key(Qt::Key_Right));
  for (int i = 0; i < 4; ++i) send(key(Qt::Key_Down));
  settle();
  ASSERT_EQ(window().Spielfeld->currentCell(), QPoint(11, 4));
  g_heard.clear();
  int ticks = 0;
  const QMetaObject::Connection counting =
      QObject::connect(window().tmrAnimation, &IntervalTimer::onTimer, [&ticks] { ++ticks; });
  window().tmrAnimation->setEnabled(true);
  QTest::qWait(2500);
  window().tmrAnimation->setEnabled(false);
  QObject::disconnect(counting);

  int announced = 0;
  for (const HeardEvent& e : g_heard)
    announced += (e.type == QAccessible::NameChanged && (e.cell == Cell{11, 4})) ? 1 : 0;
  EXPECT_GE(ticks, 20);
  EXPECT_GE(announced, 2);
  EXPECT_LE(announced, 3);
  EXPECT_LE(count(QAccessible::VisibleDataChanged), ticks);
}

}  // namespace
