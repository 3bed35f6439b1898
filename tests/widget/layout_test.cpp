// The window's layout: geometry, frame, captions, names and the icon. The
// numbers here are the layout the window must have, written out once; the
// window is built from its layout table (UMain_layout.h), and the other
// tests take their numbers from that table too (window_layout.h), so both
// the window and the table are held against them here.
#include <QFrame>
#include <QIcon>
#include <QWindow>

#include "UMain_layout.h"
#include "classicbutton.h"
#include "iconsizes.h"
#include "intervaltimer.h"
#include "windowfixture.h"

namespace {

using LayoutTest = WindowTest;
using window_layout::kButtonsOnPanel;

// Equal minimum, maximum and current size are what keep the user from resizing the window.
TEST_F(LayoutTest, WindowIsFixedDialogAtItsPlace) {
  TfrmMain& w = window();
  const QSize size(1236, 621);
  const QPoint position(413, 201);
  EXPECT_EQ(w.size(), size);
  EXPECT_EQ(w.minimumSize(), size);
  EXPECT_EQ(w.maximumSize(), size);
  // The position is that of the frame with its title bar, not of the client area inside it.
  EXPECT_EQ(w.frameGeometry().topLeft(), position);
  EXPECT_EQ(window_layout::kClientSize, size);
  EXPECT_EQ(window_layout::kFramePosition, position);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("vorla"));
  EXPECT_EQ(w.objectName(), QStringLiteral("frmMain"));
  // The global pointer has to refer to the window that the fixture made.
  EXPECT_EQ(frmMain, &w);

  const Qt::WindowFlags flags = w.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  // With this hint Qt adds no title bar buttons of its own accord, so the minimise and maximise
  // buttons stay away unless they are asked for.
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Qt::Dialog contains the bit of Qt::Window, so testing that bit alone would also accept a
  // dialog. Comparing the whole masked type tells them apart.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
}

TEST_F(LayoutTest, ComponentsSitWhereTheLayoutPutsThem) {
  // Each rectangle is written twice, once as a literal and once from the layout table, so a wrong
  // number in the table is noticed even when the window agrees with it.
  struct Expected {
    QWidget* widget = nullptr;
    const char* name = "";
    QWidget* parent = nullptr;
    QRect geometry;  // in the parent's coordinates
    QRect inTable;   // the same, as the layout table has it
  };
  TfrmMain& w = window();
  // The panel has to be row 0 and the buttons rows 1 to 5, because the loop over the buttons below
  // relies on it. Neither the gaps nor the heights are regular: the gaps are 13, 7, 15 and 9
  // pixels, and the first two buttons lie one pixel lower. The positions cannot be computed from a
  // step.
  const Expected table[] = {
      {w.pnlBottom, "pnlBottom", &w, {0, 569, 1236, 52}, window_layout::kPanel},
      {w.btnNext, "btnNext", w.pnlBottom, {8, 6, 89, 33}, kButtonsOnPanel[0]},
      {w.btnStart, "btnStart", w.pnlBottom, {110, 6, 89, 33}, kButtonsOnPanel[1]},
      {w.btnStopp, "btnStopp", w.pnlBottom, {206, 5, 89, 33}, kButtonsOnPanel[2]},
      {w.btnLeer, "btnLeer", w.pnlBottom, {310, 5, 89, 33}, kButtonsOnPanel[3]},
      {w.btnZufall, "btnZufall", w.pnlBottom, {408, 5, 89, 33}, kButtonsOnPanel[4]},
      {w.Spielfeld, "Spielfeld", &w, {0, 0, 809, 488}, window_layout::kGrid},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.name);
    // ASSERT, because the following lines use the pointer.
    ASSERT_NE(e.widget, nullptr);
    EXPECT_EQ(e.widget->objectName(), QString::fromLatin1(e.name));
    EXPECT_EQ(e.widget->parentWidget(), e.parent);
    EXPECT_EQ(e.widget->geometry(), e.geometry);
    EXPECT_EQ(e.inTable, e.geometry) << "the layout table disagrees";
    EXPECT_TRUE(e.widget->isVisible());
  }
  const QPoint panel = table[0].geometry.topLeft();
  for (int i = 0; i < window_layout::kButtonCount; ++i) {
    // buttonRect has the panel's offset added: btnNext at (8, 6) on the panel, which starts at (0,
    // 569), is at (8, 575) in the window. The mouse needs these coordinates.
    EXPECT_EQ(window_layout::buttonRect(i), table[1 + i].geometry.translated(panel))
        << "button " << i << " in window coordinates";
  }
  // Without this, a click on the bare panel could take the focus away from a button.
  EXPECT_EQ(w.pnlBottom->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(w.tmrAnimation->objectName(), QStringLiteral("tmrAnimation"));
  EXPECT_EQ(w.tmrAnimation->parent(), &w);
  EXPECT_EQ(w.tmrAnimation->interval(), 40);
  EXPECT_EQ(umain_layout::kTimer.interval, 40);
}

// The tab order counts anew within each parent: panel 0 and grid 1 on the form, buttons 0 to 4 on
// the panel. Together this puts the grid after the last button.
TEST_F(LayoutTest, TableNamesTheComponentsInTabOrder) {
  EXPECT_STREQ(umain_layout::kForm.name, "frmMain");
  EXPECT_STREQ(umain_layout::kPanel.name, "pnlBottom");
  EXPECT_STREQ(umain_layout::kGrid.control.name, "Spielfeld");
  EXPECT_EQ(umain_layout::kPanel.tabOrder, 0);
  EXPECT_EQ(umain_layout::kGrid.control.tabOrder, 1);
  const char* const names[] = {"btnNext", "btnStart", "btnStopp", "btnLeer", "btnZufall"};
  for (int i = 0; i < window_layout::kButtonCount; ++i) {
    // at() throws on an index outside the table, so a table with too few rows fails the test
    // instead of being read past its end.
    const auto& row = umain_layout::kButtons.at(static_cast<std::size_t>(i));
    EXPECT_STREQ(row.name, names[i]);
    EXPECT_EQ(row.tabOrder, i);
  }
}

TEST_F(LayoutTest, ColoursAreBlackWhiteAndSilver) {
  EXPECT_EQ(umain_layout::kLivingColor.rgb, 0x000000U);
  EXPECT_EQ(umain_layout::kDeadColor.rgb, 0xFFFFFFU);
  EXPECT_EQ(toolkit::kGridLineColor.rgb, 0xC0C0C0U);
}

// The letter after each & is the button's accelerator: in "Sto&pp" it is p, which leaves S to
// "&Start". Changing a caption can therefore change the keyboard too.
TEST_F(LayoutTest, CaptionsAreExact) {
  TfrmMain& w = window();
  EXPECT_EQ(w.btnNext->text(), QStringLiteral("&N\u00e4chster Zeittakt"));
  EXPECT_EQ(w.btnStart->text(), QStringLiteral("&Start"));
  EXPECT_EQ(w.btnStopp->text(), QStringLiteral("Sto&pp"));
  EXPECT_EQ(w.btnLeer->text(), QStringLiteral("&leer"));
  EXPECT_EQ(w.btnZufall->text(), QStringLiteral("&Zufall"));
}

TEST_F(LayoutTest, GridHasEightyByTwentyFourCellsOfTenByTwenty) {
  const DrawGrid* grid = window().Spielfeld;
  EXPECT_EQ(grid->colCount(), 80);
  EXPECT_EQ(grid->rowCount(), 24);
  EXPECT_EQ(grid->defaultColWidth(), 10);
  EXPECT_EQ(grid->defaultRowHeight(), 20);
  // The edge takes 2 pixels on each side: 809 - 4 = 805 and 488 - 4 = 484. The cells fill 80 * 10
  // = 800 by 24 * 20 = 480 of that, which leaves 5 pixels on the right and 4 at the bottom.
  EXPECT_EQ(grid->clientRect(), QRect(2, 2, 805, 484));
  EXPECT_EQ(grid->cellRect(0, 0), QRect(0, 0, 10, 20));
  // The grid counts from inside its edge: 79 * 10 = 790 and 23 * 20 = 460. The window_layout
  // version further down includes the edge and gives (792, 462) for the same cell.
  EXPECT_EQ(grid->cellRect(79, 23), QRect(790, 460, 10, 20));

  // The same numbers as the tests' reference and the layout table have them
  // (the grid lies at the window's origin; its cells start inside the edge).
  EXPECT_EQ(life::kColumns, 80);
  EXPECT_EQ(life::kRows, 24);
  EXPECT_EQ(toolkit::kClientEdgeWidth, 2);
  EXPECT_EQ(window_layout::kCellSize, QSize(10, 20));
  EXPECT_EQ(window_layout::kGridClient, QRect(2, 2, 805, 484));
  EXPECT_EQ(window_layout::kCells, QRect(2, 2, 800, 480));
  EXPECT_EQ(window_layout::cellRect(0, 0), QRect(2, 2, 10, 20));
  EXPECT_EQ(window_layout::cellRect(79, 23), QRect(792, 462, 10, 20));
}

// availableSizes lists the sizes the icon really holds. pixmap alone would not show a missing one,
// since it can scale down a larger picture.
TEST_F(LayoutTest, WindowIconComesInSixSizes) {
  const QList<QSize> sizes = window().windowIcon().availableSizes();
  for (const int size : kIconSizes) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(sizes.contains(QSize(size, size)));
    EXPECT_FALSE(window().windowIcon().pixmap(size).isNull());
  }
}

}  // namespace
