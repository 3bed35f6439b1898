// The grid's UI Automation provider called directly, in this process: its
// patterns, which Wine 8's client cannot reach (Grid, GridItem, Toggle),
// and its calls from another thread, as UI Automation makes them.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialogform.h"
#include "drawgrid.h"
#include "gridaccessible.h"
#include "uiaprovider_api.h"

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 4;

// A form with a grid of 8 x 4 cells of 10 x 20 whose cells toggle when
// selected, as the program's do; notes the thread of every call of its
// handlers.
class GridForm : public DialogForm {
 public:
  GridForm() : grid(new DrawGrid(this)) {
    setClientSize({200, 120});
    setBounds(grid, toolkit::Rect::withSize(0, 0, 84, 84));
    grid->setColCount(kColumns);
    grid->setRowCount(kRows);
    grid->setDefaultColWidth(10);
    grid->setDefaultRowHeight(20);
    grid->setOnDrawCell([this](int col, int row, const toolkit::Rect& rect, toolkit::DrawState) {
      grid->canvas()->setBrushColor(at(col, row) ? toolkit::Color{0} : toolkit::Color{0xFFFFFF});
      grid->canvas()->fillRect(rect);
    });
    grid->setOnSelectCell([this](int col, int row, bool&) {
      threads.push_back(GetCurrentThreadId());
      at(col, row) = !at(col, row);
    });
    grid->setAccessibleTexts(
        "Feld", [] { return std::string("8 x 4"); },
        [this](int col, int row) {
          threads.push_back(GetCurrentThreadId());
          return std::string(at(col, row) ? "an" : "aus");
        },
        [](int col, int row) { return std::to_string(col) + "/" + std::to_string(row); });
    grid->setAccessibleCellChecked([this](int col, int row) { return at(col, row); });
    created();
  }

  bool& at(int col, int row) {
    return living.at(static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(col));
  }

  DrawGrid* grid;
  std::array<bool, std::size_t{kColumns} * kRows> living{};
  std::vector<DWORD> threads;
};

template <typename Interface>
Interface* as(IUnknown* object) {
  Interface* result = nullptr;
  EXPECT_EQ(object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&result)), S_OK);
  return result;
}

std::string name(IRawElementProviderSimple* element) {
  VARIANT v{};
  VariantInit(&v);
  EXPECT_EQ(element->GetPropertyValue(UIA_NamePropertyId, &v), S_OK);
  std::string s;
  if (v.vt == VT_BSTR) {
    for (const wchar_t* c = v.bstrVal; *c != 0; ++c) s += static_cast<char>(*c);
  }
  VariantClear(&v);
  return s;
}

class ProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = form.grid->automationProvider();
    grid = as<IGridProvider>(root);
  }
  void TearDown() override {
    if (grid != nullptr) grid->Release();
    root->Release();
  }

  GridForm form;
  IRawElementProviderSimple* root = nullptr;
  IGridProvider* grid = nullptr;
};

TEST_F(ProviderTest, GridPatternGivesEachCellWithItsRowAndColumn) {
  int rows = 0;
  int columns = 0;
  EXPECT_EQ(grid->get_RowCount(&rows), S_OK);
  EXPECT_EQ(grid->get_ColumnCount(&columns), S_OK);
  EXPECT_EQ(rows, kRows);
  EXPECT_EQ(columns, kColumns);
  EXPECT_EQ(name(root), "Feld");

  IRawElementProviderSimple* cell = nullptr;
  ASSERT_EQ(grid->GetItem(2, 5, &cell), S_OK);
  auto* item = as<IGridItemProvider>(cell);
  int row = -1;
  int column = -1;
  EXPECT_EQ(item->get_Row(&row), S_OK);
  EXPECT_EQ(item->get_Column(&column), S_OK);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 5);
  IRawElementProviderSimple* containing = nullptr;
  EXPECT_EQ(item->get_ContainingGrid(&containing), S_OK);
  EXPECT_EQ(containing, root);
  containing->Release();
  item->Release();

  VARIANT help{};
  VariantInit(&help);
  EXPECT_EQ(cell->GetPropertyValue(UIA_HelpTextPropertyId, &help), S_OK);
  EXPECT_EQ(help.vt, VT_BSTR);
  EXPECT_EQ(std::wstring(help.bstrVal), L"5/2");
  VariantClear(&help);
  cell->Release();

  EXPECT_EQ(grid->GetItem(kRows, 0, &cell), E_INVALIDARG);
  EXPECT_EQ(grid->GetItem(0, -1, &cell), E_INVALIDARG);
}

// Toggle goes the way of a click: the owner's select handler, the current
// cell, and a repaint that shows it.
TEST_F(ProviderTest, ToggleSelectsTheCellAsAClickDoes) {
  form.show();
  IRawElementProviderSimple* cell = nullptr;
  ASSERT_EQ(grid->GetItem(1, 3, &cell), S_OK);
  auto* toggle = as<IToggleProvider>(cell);
  ToggleState state = ToggleState_Indeterminate;
  EXPECT_EQ(toggle->get_ToggleState(&state), S_OK);
  EXPECT_EQ(state, ToggleState_Off);
  ASSERT_EQ(toggle->Toggle(), S_OK);
  EXPECT_TRUE(form.at(3, 1));
  EXPECT_EQ(form.grid->input().currentCell(), (toolkit::Point{3, 1}));
  EXPECT_EQ(toggle->get_ToggleState(&state), S_OK);
  EXPECT_EQ(state, ToggleState_On);
  EXPECT_EQ(name(cell), "an");
  RECT pending{};
  EXPECT_TRUE(GetUpdateRect(form.grid->handle(), &pending, FALSE)) << "a repaint is due";
  toggle->Release();
  cell->Release();
}

// UI Automation calls from threads of its own: every call reaches the
// owner's handlers on the grid's thread, and answers as on that thread.
TEST_F(ProviderTest, CallsFromAnotherThreadRunOnTheGridsThread) {
  form.show();
  std::string readName;
  HRESULT toggled = E_FAIL;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    IRawElementProviderSimple* cell = nullptr;
    if (SUCCEEDED(grid->GetItem(3, 7, &cell))) {
      IToggleProvider* toggle = nullptr;
      cell->QueryInterface(__uuidof(IToggleProvider), reinterpret_cast<void**>(&toggle));
      toggled = toggle->Toggle();
      readName = name(cell);
      toggle->Release();
      cell->Release();
    }
    done = true;
  });
  // The grid's thread answers while it runs its message loop.
  MSG msg;
  while (!done) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  reader.join();
  EXPECT_EQ(toggled, S_OK);
  EXPECT_EQ(readName, "an");
  EXPECT_TRUE(form.at(7, 3));
  ASSERT_FALSE(form.threads.empty());
  for (const DWORD thread : form.threads) EXPECT_EQ(thread, GetCurrentThreadId());
}

// The grid runs only the calls its own callOnGridThread waits for: a
// kCallOnGridThread from anywhere else (another process's lParam points
// into nothing of ours) runs nothing.
TEST_F(ProviderTest, AStrayCallMessageRunsNothing) {
  bool ran = false;
  const std::function<void()> stray = [&ran] { ran = true; };
  DWORD_PTR answered = 1;
  std::atomic<bool> done{false};
  HWND gridWindow = form.grid->handle();
  std::thread sender([&] {
    SendMessageTimeoutW(gridWindow, kCallOnGridThread, 0, reinterpret_cast<LPARAM>(&stray),
                        SMTO_NORMAL, 5000, &answered);
    done = true;
  });
  MSG msg;
  while (!done) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  sender.join();
  EXPECT_FALSE(ran);
  EXPECT_EQ(answered, 0U);
  // The grid's own way still runs.
  bool own = false;
  EXPECT_TRUE(callOnGridThread(gridWindow, [&own] { own = true; }));
  EXPECT_TRUE(own);
}

// A provider outlives its grid: once the grid is gone, it says so.
TEST(ProviderLifetime, ProviderOfAGoneGridAnswersElementNotAvailable) {
  IRawElementProviderSimple* root = nullptr;
  {
    GridForm form;
    root = form.grid->automationProvider();
  }
  VARIANT v{};
  VariantInit(&v);
  EXPECT_EQ(root->GetPropertyValue(UIA_NamePropertyId, &v), UIA_E_ELEMENTNOTAVAILABLE);
  root->Release();
}

}  // namespace
