// The Win32 backend's own work, in hidden windows driven by messages: what
// reaches the handlers and how often, the timer's periods, the tab order,
// the frame, and which part of the grid goes to the screen. The timer's
// contract is tested with the other backend's (tests/backend).
#include <windows.h>
// commctrl.h needs windows.h before it.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "classicbutton.h"
#include "dialogform.h"
#include "drawgrid.h"
#include "intervaltimer.h"
#include "panel.h"

namespace {

constexpr std::array<const char*, 3> kCaptions{"&N\u00e4chster", "Sto&pp", "&leer"};

// A form like the program's: a panel with three buttons, a grid of 8 x 4
// cells of 10 x 20 pixels, a timer; every handler counted.
class TestForm : public DialogForm {
 public:
  // The grid first, so that only setTabOrder puts it after the buttons.
  TestForm() : grid(new DrawGrid(this)), panel(new Panel(this)) {
    setClientSize({400, 200});
    setFormPosition({50, 60});
    setBounds(grid, toolkit::Rect::withSize(0, 0, 89, 88));  // client 85 x 84
    grid->setColCount(8);
    grid->setRowCount(4);
    grid->setDefaultColWidth(10);
    grid->setDefaultRowHeight(20);
    grid->setOnDrawCell([this](int col, int row, const toolkit::Rect& rect, toolkit::DrawState) {
      ++paintedCells;
      grid->canvas()->setBrushColor(
          living.at(static_cast<std::size_t>(row) * 8 + static_cast<std::size_t>(col))
              ? toolkit::Color{0x000000}
              : toolkit::Color{0xFFFFFF});
      grid->canvas()->fillRect(rect);
    });
    grid->setOnSelectCell([this](int col, int row, bool&) { selected.push_back({col, row}); });
    setBounds(panel, toolkit::Rect::withSize(0, 150, 400, 50));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      buttons.at(i) = new ClassicButton(panel);
      setBounds(buttons.at(i), toolkit::Rect::withSize(8 + 100 * static_cast<int>(i), 6, 89, 33));
      buttons.at(i)->setCaption(kCaptions.at(i));
      buttons.at(i)->setOnClick([this, i] {
        ++clicks.at(i);
        focusAtClick.push_back(GetFocus());
      });
    }
    const std::array<Control*, 4> order{buttons[0], buttons[1], buttons[2], grid};
    setTabOrder(order);
    setCaption("vorla test");
    timer = new IntervalTimer(40, this);
    timer->setOnTimer([this] { ++ticks; });
    setOnClose([this](CloseAction& action) {
      ++closes;
      timer->setEnabled(false);
      EXPECT_EQ(action, toolkit::caFree);
    });
    created();
  }

  DrawGrid* grid;
  Panel* panel;
  std::array<ClassicButton*, 3> buttons{};
  IntervalTimer* timer = nullptr;
  std::array<int, 3> clicks{};
  std::array<bool, 32> living{};
  std::vector<toolkit::Point> selected;
  std::vector<HWND> focusAtClick;
  int paintedCells = 0;
  int ticks = 0;
  int closes = 0;
};

// Handles what is queued now, and what comes within ms milliseconds.
void pumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG msg;
  do {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  } while (GetTickCount() - start < ms);
}

TEST(Win32Form, FrameIsAFixedDialogFrameWithMoveAndCloseOnly) {
  TestForm form;
  RECT client;
  GetClientRect(form.handle(), &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 200);
  RECT frame;
  GetWindowRect(form.handle(), &frame);
  EXPECT_EQ(frame.left, 50);
  EXPECT_EQ(frame.top, 60);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(form.handle(), GWL_STYLE));
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0U);
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(form.handle(), GWL_EXSTYLE));
  EXPECT_NE(exStyle & WS_EX_DLGMODALFRAME, 0U);

  HMENU menu = GetSystemMenu(form.handle(), FALSE);
  std::vector<UINT> items;  // 0 for a separator
  items.reserve(static_cast<std::size_t>(GetMenuItemCount(menu)));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(GetMenuItemID(menu, i));
  EXPECT_EQ(items, (std::vector<UINT>{SC_MOVE, 0, SC_CLOSE}));

  // The grid's sunken 2-pixel edge lies outside its client area.
  GetClientRect(form.grid->handle(), &client);
  EXPECT_EQ(client.right, 85);
  EXPECT_EQ(client.bottom, 84);
}

// What a move to a monitor of other dots per inch sends: the new DPI and a
// suggested window rectangle.
void sendDpiChanged(HWND form, WORD dpi, RECT suggested) {
  constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED
  SendMessageW(form, kDpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// A control's rectangle in its parent's client area.
RECT boundsOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

LONG fontHeightOf(HWND button) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

// At 192 dpi every length of the layout is doubled, the text too, with the
// frame's top-left where Windows suggests and the form's own size; back at
// 96 dpi all is as before. A click lands on the cell drawn under it.
TEST(Win32Form, DpiChangeLaysTheFormOutAgainAtTheSuggestedPlace) {
  TestForm form;
  const LONG fontAt96 = fontHeightOf(form.buttons[1]->handle());
  ASSERT_EQ(fontAt96, -11) << "8 points at 96 dpi";

  sendDpiChanged(form.handle(), 192, {120, 130, 500, 400});
  RECT r;
  GetWindowRect(form.handle(), &r);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 130);
  GetClientRect(form.handle(), &r);
  EXPECT_EQ(r.right, 800);
  EXPECT_EQ(r.bottom, 400);
  r = boundsOf(form.panel->handle());
  EXPECT_EQ((std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}),
            (std::array<LONG, 4>{0, 300, 800, 400}));
  r = boundsOf(form.buttons[1]->handle());
  EXPECT_EQ((std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}),
            (std::array<LONG, 4>{216, 12, 394, 78}));
  EXPECT_EQ(fontHeightOf(form.buttons[1]->handle()), 2 * fontAt96);
  // The grid and its edge: 89 x 88 with a 2-pixel edge, doubled.
  r = boundsOf(form.grid->handle());
  EXPECT_EQ(r.right - r.left, 178);
  EXPECT_EQ(r.bottom - r.top, 176);
  GetClientRect(form.grid->handle(), &r);
  EXPECT_EQ(r.right, 170);
  EXPECT_EQ(r.bottom, 168);
  // Cell (3, 1) lies at 60..79, 80..119 of the client area now.
  const LPARAM inCell = MAKELPARAM(2 * (10 * 3) + 19, 2 * (20 * 1) + 39);
  SendMessageW(form.grid->handle(), WM_LBUTTONDOWN, MK_LBUTTON, inCell);
  SendMessageW(form.grid->handle(), WM_LBUTTONUP, 0, inCell);
  ASSERT_FALSE(form.selected.empty());
  EXPECT_EQ(form.selected.back(), (toolkit::Point{3, 1}));

  sendDpiChanged(form.handle(), 96, {50, 60, 100, 100});
  GetWindowRect(form.handle(), &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  GetClientRect(form.handle(), &r);
  EXPECT_EQ(r.right, 400);
  EXPECT_EQ(r.bottom, 200);
  GetClientRect(form.grid->handle(), &r);
  EXPECT_EQ(r.right, 85);
  EXPECT_EQ(r.bottom, 84);
  EXPECT_EQ(fontHeightOf(form.buttons[1]->handle()), fontAt96);
}

TEST(Win32Form, TabRunsThroughTheButtonsThenTheGridAndWraps) {
  TestForm form;
  const std::array<HWND, 5> expected{form.buttons[1]->handle(), form.buttons[2]->handle(),
                                     form.grid->handle(), form.buttons[0]->handle(),
                                     form.buttons[1]->handle()};
  HWND at = form.buttons[0]->handle();
  for (HWND next : expected) {
    at = GetNextDlgTabItem(form.handle(), at, FALSE);
    EXPECT_EQ(at, next);
  }
  EXPECT_EQ(GetNextDlgTabItem(form.handle(), form.buttons[0]->handle(), TRUE), form.grid->handle());
}

TEST(Win32Form, ShowFocusesTheFirstButton) {
  TestForm form;
  form.show();
  EXPECT_EQ(GetFocus(), form.buttons[0]->handle());
}

TEST(Win32Form, ClickReachesItsHandlerOnce) {
  TestForm form;
  SendMessageW(form.buttons[1]->handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(form.clicks, (std::array<int, 3>{0, 1, 0}));
}

// The accelerators from any focus, the grid's included, in either case,
// with and without Alt; letters that are no accelerator click nothing.
TEST(Win32Form, LettersClickTheirButtonsFromAnyFocus) {
  TestForm form;
  form.show();
  HWND grid = form.grid->handle();
  SetFocus(grid);
  PostMessageW(grid, WM_CHAR, 'p', 0);
  PostMessageW(form.grid->handle(), WM_CHAR, 'L', 0);
  PostMessageW(form.grid->handle(), WM_SYSCHAR, 'n', 0);
  PostMessageW(form.buttons[0]->handle(), WM_CHAR, 0x00E4, 0);  // the letter after N: not one
  PostMessageW(form.buttons[0]->handle(), WM_CHAR, 'x', 0);
  PostMessageW(form.handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(runMessageLoop(form), 0);
  EXPECT_EQ(form.clicks, (std::array<int, 3>{1, 1, 1}));
  EXPECT_TRUE(form.selected.empty()) << "the grid took a letter";
  // A button clicked by its letter does not take the focus.
  EXPECT_EQ(form.focusAtClick, std::vector<HWND>(3, grid));
}

// Close runs the close handler once and ends the loop with status 0; what
// was queued behind it reaches no handler.
TEST(Win32Form, CloseRunsItsHandlerOnceAndNothingRunsAfterIt) {
  TestForm form;
  form.show();
  PostMessageW(form.handle(), WM_CLOSE, 0, 0);
  PostMessageW(form.buttons[0]->handle(), BM_CLICK, 0, 0);
  PostMessageW(form.grid->handle(), WM_CHAR, 'p', 0);
  PostMessageW(form.handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(runMessageLoop(form), 0);
  EXPECT_EQ(form.closes, 1);
  EXPECT_EQ(form.clicks, (std::array<int, 3>{0, 0, 0}));
  EXPECT_TRUE(form.isClosed());
}

// A timer that the close handler leaves running ticks on, and no tick
// reaches its handler.
TEST(Win32Form, CloseSilencesATimerLeftRunning) {
  TestForm form;
  form.setOnClose([&form](DialogForm::CloseAction&) { ++form.closes; });
  form.show();
  PostMessageW(form.handle(), WM_CLOSE, 0, 0);
  PostMessageW(form.timer->handle(), WM_TIMER, 1, 0);  // the running period's id
  EXPECT_EQ(runMessageLoop(form), 0);
  pumpFor(150);
  EXPECT_EQ(form.closes, 1);
  EXPECT_TRUE(form.timer->isEnabled());
  EXPECT_EQ(form.ticks, 0);
}

// The windows go with the closed form, and every control knows it, the
// native buttons too: nothing is left for the destructors to destroy.
TEST(Win32Form, ClosedFormsControlsHaveNoWindowLeft) {
  TestForm form;
  form.show();
  PostMessageW(form.handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(runMessageLoop(form), 0);
  EXPECT_EQ(form.handle(), nullptr);
  EXPECT_EQ(form.panel->handle(), nullptr);
  EXPECT_EQ(form.grid->handle(), nullptr);
  for (const ClassicButton* button : form.buttons) EXPECT_EQ(button->handle(), nullptr);
}

// A WM_TIMER of a period given up, still queued when the timer is enabled
// again, is not the new period's tick.
TEST(Win32Timer, TickOfAnEarlierPeriodIsDropped) {
  TestForm form;
  form.timer->setEnabled(false);
  form.timer->setEnabled(true);
  SendMessageW(form.timer->handle(), WM_TIMER, 1, 0);  // the first period's id
  EXPECT_EQ(form.ticks, 0);
  pumpFor(100);
  EXPECT_GE(form.ticks, 1) << "the new period ticks";
}

TEST(Win32Grid, RepaintNowPaintsEveryCellOnce) {
  TestForm form;
  form.paintedCells = 0;
  form.grid->repaintNow();
  EXPECT_EQ(form.paintedCells, 32);
}

// Notes the update rectangle of every WM_PAINT in the vector at data.
LRESULT CALLBACK NotePaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                            DWORD_PTR data) {
  if (message == WM_PAINT) {
    RECT update{};
    GetUpdateRect(hwnd, &update, FALSE);
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(update);
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The pixel of the grid's window at client point (x, y).
COLORREF shownAt(const TestForm& form, int x, int y) {
  HDC dc = GetDC(form.grid->handle());
  const COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(form.grid->handle(), dc);
  return color;
}

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kMark = RGB(255, 0, 0);

// The insides of the cells whose colour changed go to the window before
// repaintNow returns, without a paint message, and nothing else does: a mark
// drawn on the window over a cell that did not change stays.
TEST(Win32Grid, RepaintNowCopiesOnlyTheChangedCellsAtOnce) {
  TestForm form;
  form.show();
  form.grid->repaintNow();
  pumpFor(0);

  std::vector<RECT> paints;
  SetWindowSubclass(form.grid->handle(), &NotePaints, 1, reinterpret_cast<DWORD_PTR>(&paints));
  // Marks over cell (3, 2), its neighbour (4, 2) and (3, 1) above it.
  HDC dc = GetDC(form.grid->handle());
  SetDCBrushColor(dc, kMark);
  for (const RECT& inside : {RECT{30, 40, 39, 59}, RECT{40, 40, 49, 59}, RECT{30, 20, 39, 39}})
    FillRect(dc, &inside, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  ReleaseDC(form.grid->handle(), dc);

  form.grid->repaintNow();
  EXPECT_EQ(shownAt(form, 35, 50), kMark) << "nothing changed, nothing copied";

  form.living.at(2 * 8 + 3) = true;  // cell (3, 2)
  form.grid->repaintNow();
  EXPECT_EQ(shownAt(form, 30, 40), kBlack);
  EXPECT_EQ(shownAt(form, 38, 58), kBlack);
  EXPECT_EQ(shownAt(form, 40, 40), kMark) << "the neighbour in its row";
  EXPECT_EQ(shownAt(form, 35, 38), kMark) << "the cell above";
  EXPECT_TRUE(paints.empty());
  RECT pending{};
  EXPECT_FALSE(GetUpdateRect(form.grid->handle(), &pending, FALSE)) << "left for later";
  RemoveWindowSubclass(form.grid->handle(), &NotePaints, 1);
}

// A fill that reaches past its cell is cut at the cell's edges, and the
// cell's lines are drawn over it.
TEST(Win32Grid, FillsStopAtTheCellsEdges) {
  TestForm form;
  form.grid->setOnDrawCell(
      [&form](int col, int row, const toolkit::Rect& rect, toolkit::DrawState) {
        form.grid->canvas()->setBrushColor(toolkit::Color{0xFFFFFF});
        form.grid->canvas()->fillRect(rect);
        if (col == 3 && row == 2) {
          form.grid->canvas()->setBrushColor(toolkit::Color{0x000000});
          form.grid->canvas()->fillRect(rect.inflated(5));
        }
      });
  form.show();
  form.grid->repaintNow();
  pumpFor(0);
  EXPECT_EQ(shownAt(form, 30, 40), kBlack);
  EXPECT_EQ(shownAt(form, 38, 58), kBlack);
  EXPECT_EQ(shownAt(form, 39, 50), kSilver) << "its right line";
  EXPECT_EQ(shownAt(form, 35, 59), kSilver) << "its bottom line";
  EXPECT_EQ(shownAt(form, 28, 50), kWhite) << "the cell left of it";
  EXPECT_EQ(shownAt(form, 35, 37), kWhite) << "the cell above";
  EXPECT_EQ(shownAt(form, 35, 38), kWhite) << "the cell above";
}

// What the grid makes of its messages: points in client coordinates,
// inside the client edge, and signed outside the window while the mouse is
// captured; the left button held or not; virtual keys.
TEST(Win32Grid, ClickDragAndArrowKeyNotifyTheirCells) {
  TestForm form;
  form.show();
  HWND grid = form.grid->handle();
  // The first pixel of cell (3, 2).
  SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
  EXPECT_EQ(GetFocus(), grid) << "a click focuses the grid";
  SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
  // From the last pixel of cell (4, 2) out above and left of the window.
  SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(49, 59));
  SendMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, -5));
  SendMessageW(grid, WM_MOUSEMOVE, 0, MAKELPARAM(-6, -6));  // the left button is up: no drag
  SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(-6, -6));
  SendMessageW(grid, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(form.selected,
            (std::vector<toolkit::Point>{{3, 2}, {4, 2}, {0, 0}, {0, 0}, {1, 0}, {1, 0}}));
}

// Enter clicks the focused button when it is released, through the message
// loop and its dialog manager; the arrows move the focus along the buttons,
// wrapping around.
TEST(Win32Button, EnterClicksOnRelease) {
  TestForm form;
  form.show();
  PostMessageW(form.buttons[0]->handle(), WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(form.buttons[0]->handle(), WM_KEYUP, VK_RETURN, 0);
  PostMessageW(form.handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(runMessageLoop(form), 0);
  EXPECT_EQ(form.clicks, (std::array<int, 3>{1, 0, 0}));
}

TEST(Win32Button, EnterDoesNotClickOnThePressAndArrowsMoveTheFocus) {
  TestForm form;
  form.show();
  SendMessageW(form.buttons[0]->handle(), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(form.clicks[0], 0);
  SendMessageW(form.buttons[0]->handle(), WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(GetFocus(), form.buttons[2]->handle());
  SendMessageW(form.buttons[2]->handle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(GetFocus(), form.buttons[0]->handle());
}

// The arrows step through the buttons, and a letter two captions share
// clicks the first button, in tab order, whatever order they were made in.
struct OrderCase {
  const char* name;
  std::array<std::size_t, 3> tabOrder;  // of the buttons made 0, 1, 2
  std::size_t clickedByP;               // "Sto&pp" (1) or "&Pause" (2)
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ButtonOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ButtonOrderTest, ArrowsAndLettersFollowTheTabOrder) {
  const std::array<std::size_t, 3>& order = GetParam().tabOrder;
  TestForm form;
  const std::array<Control*, 4> tabOrder{form.buttons.at(order[0]), form.buttons.at(order[1]),
                                         form.buttons.at(order[2]), form.grid};
  form.setTabOrder(tabOrder);
  form.buttons[2]->setCaption("&Pause");
  form.show();
  for (std::size_t i = 0; i < order.size(); ++i) {
    HWND at = form.buttons.at(order.at(i))->handle();
    SetFocus(at);
    SendMessageW(at, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(GetFocus(), form.buttons.at(order.at((i + 1) % order.size()))->handle())
        << "Right from button " << order.at(i);
  }
  EXPECT_TRUE(form.clickMnemonic(U'p', {}));
  std::array<int, 3> expected{};
  expected.at(GetParam().clickedByP) = 1;
  EXPECT_EQ(form.clicks, expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, ButtonOrderTest,
                         ::testing::Values(OrderCase{"as made", {0, 1, 2}, 1},
                                           OrderCase{"last two swapped", {0, 2, 1}, 2},
                                           OrderCase{"reversed", {2, 1, 0}, 2}),
                         caseName<OrderCase>);

}  // namespace
