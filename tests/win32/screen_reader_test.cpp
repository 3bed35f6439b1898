// The program's field as a screen reader reads it, from another process:
// each test starts vorla.exe, finds its grid and asks
// AccessibleObjectFromWindow for the grid's client object. Through MSAA it
// reads, walks and toggles the cells and listens to the grid's events out of
// context; through UI Automation's client API it reads and walks them, as
// far as Wine 8's client reaches (no patterns, no events).
#include <windows.h>
// oleacc.h needs windows.h before it.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <array>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "uia_client_api.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 24;
constexpr int kColWidth = 10;
constexpr int kRowHeight = 20;
constexpr LONG kCells = kColumns * kRows;

LONG childId(int col, int row) { return row * kColumns + col + 1; }

VARIANT child(LONG id) {
  VARIANT v{};
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

std::string narrow(const wchar_t* wide) {
  if (wide == nullptr) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, s.data(), size, nullptr, nullptr);
  return s;
}

// Runs the message loop for ms milliseconds, or until done() holds: an
// out-of-context event hook is called from it.
void pumpUntil(
    DWORD ms, const std::function<bool()>& done = [] { return false; }) {
  const DWORD start = GetTickCount();
  MSG msg;
  while (!done() && GetTickCount() - start < ms) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

struct WindowSearch {
  DWORD process = 0;
  HWND form = nullptr;
};

BOOL CALLBACK findForm(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != search->process || IsWindowVisible(hwnd) == FALSE) return TRUE;
  search->form = hwnd;
  return FALSE;
}

struct ChildSearch {
  const wchar_t* windowClass = nullptr;
  const wchar_t* caption = nullptr;
  HWND found = nullptr;
};

// An EnumChildWindows callback: a CALLBACK function, not a lambda, which
// the 32-bit build could not pass as one.
BOOL CALLBACK matchChild(HWND hwnd, LPARAM data) {
  auto* s = reinterpret_cast<ChildSearch*>(data);
  std::array<wchar_t, 64> name{};
  GetClassNameW(hwnd, name.data(), static_cast<int>(name.size()));
  if (lstrcmpiW(name.data(), s->windowClass) != 0) return TRUE;
  if (s->caption != nullptr) {
    GetWindowTextW(hwnd, name.data(), static_cast<int>(name.size()));
    if (lstrcmpW(name.data(), s->caption) != 0) return TRUE;
  }
  s->found = hwnd;
  return FALSE;
}

// A child window of form of the class and caption given.
HWND findChild(HWND form, const wchar_t* windowClass, const wchar_t* caption) {
  ChildSearch search{windowClass, caption};
  EnumChildWindows(form, matchChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// What an out-of-context event hook heard from the program: every event of
// its grid, with the name and description of the object it named.
struct Heard {
  DWORD event;
  LONG child;
  std::string name;
  std::string description;
};

std::vector<Heard>* g_heard = nullptr;
HWND g_grid = nullptr;

void CALLBACK noteEvent(HWINEVENTHOOK /*hook*/, DWORD event, HWND hwnd, LONG object, LONG childId,
                        DWORD /*thread*/, DWORD /*time*/) {
  if (g_heard == nullptr || hwnd != g_grid || object != OBJID_CLIENT) return;
  // Noted before the texts are asked for: the cross-process calls below
  // run the message loop, which may bring the next event in meanwhile.
  std::vector<Heard>& heard = *g_heard;
  const std::size_t index = heard.size();
  heard.push_back({event, childId, {}, {}});
  if (event != EVENT_OBJECT_FOCUS) return;
  // As a screen reader does: the object from the event, then its texts.
  IAccessible* source = nullptr;
  VARIANT item{};
  VariantInit(&item);
  if (FAILED(AccessibleObjectFromEvent(hwnd, object, childId, &source, &item))) return;
  BSTR text = nullptr;
  if (SUCCEEDED(source->get_accName(item, &text))) heard.at(index).name = narrow(text);
  SysFreeString(text);
  text = nullptr;
  if (SUCCEEDED(source->get_accDescription(item, &text)))
    heard.at(index).description = narrow(text);
  SysFreeString(text);
  source->Release();
}

// vorla.exe, running, with its grid's client object.
class MsaaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + std::wstring(VORLA_PROGRAM) + L"\"";
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &m_process))
        << "cannot start " << narrow(VORLA_PROGRAM);
    WindowSearch search{m_process.dwProcessId};
    pumpUntil(20000, [&] {
      EnumWindows(findForm, reinterpret_cast<LPARAM>(&search));
      return search.form != nullptr;
    });
    ASSERT_NE(search.form, nullptr) << "the program shows no window";
    form = search.form;
    grid = findChild(form, L"VorlaDrawGrid", nullptr);
    ASSERT_NE(grid, nullptr);
    // The animation runs from the start: stopped, a toggled cell stays.
    HWND stop = findChild(form, L"Button", L"Sto&pp");
    ASSERT_NE(stop, nullptr);
    SendMessageW(stop, BM_CLICK, 0, 0);
    g_grid = grid;
    ASSERT_EQ(AccessibleObjectFromWindow(grid, static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&table)),
              S_OK);
  }

  void TearDown() override {
    if (m_hook != nullptr) UnhookWinEvent(m_hook);
    g_heard = nullptr;
    if (table != nullptr) table->Release();
    if (m_process.hProcess != nullptr) {
      TerminateProcess(m_process.hProcess, 0);
      WaitForSingleObject(m_process.hProcess, 10000);
      CloseHandle(m_process.hThread);
      CloseHandle(m_process.hProcess);
    }
    CoUninitialize();
  }

  std::string name(LONG id) const {
    BSTR text = nullptr;
    EXPECT_EQ(table->get_accName(child(id), &text), S_OK) << "child " << id;
    std::string s = narrow(text);
    SysFreeString(text);
    return s;
  }
  std::string description(LONG id) const {
    BSTR text = nullptr;
    EXPECT_EQ(table->get_accDescription(child(id), &text), S_OK) << "child " << id;
    std::string s = narrow(text);
    SysFreeString(text);
    return s;
  }
  LONG role(LONG id) const {
    VARIANT v{};
    VariantInit(&v);
    EXPECT_EQ(table->get_accRole(child(id), &v), S_OK);
    return v.vt == VT_I4 ? v.lVal : -1;
  }
  LONG state(LONG id) const {
    VARIANT v{};
    VariantInit(&v);
    EXPECT_EQ(table->get_accState(child(id), &v), S_OK);
    return v.vt == VT_I4 ? v.lVal : -1;
  }
  // Where an accNavigate from id leads: a child id, or 0 for nowhere.
  LONG navigate(LONG from, LONG direction) const {
    VARIANT end{};
    VariantInit(&end);
    const HRESULT hr = table->accNavigate(direction, child(from), &end);
    if (hr == S_FALSE && end.vt == VT_EMPTY) return 0;
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(end.vt, VT_I4);
    return end.vt == VT_I4 ? end.lVal : -1;
  }
  // The grid's client area's top-left on the screen.
  POINT clientOrigin() const {
    POINT origin{0, 0};
    ClientToScreen(grid, &origin);
    return origin;
  }
  // Listens to the program's events on the grid, out of context.
  void listen(std::vector<Heard>* heard) {
    g_heard = heard;
    m_hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, noteEvent, m_process.dwProcessId, 0,
                             WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(m_hook, nullptr);
  }
  void focusGrid() {
    ASSERT_EQ(table->accSelect(SELFLAG_TAKEFOCUS, child(CHILDID_SELF)), S_OK);
    pumpUntil(5000, [this] { return state(CHILDID_SELF) & STATE_SYSTEM_FOCUSED; });
    ASSERT_TRUE(state(CHILDID_SELF) & STATE_SYSTEM_FOCUSED);
  }
  void press(WPARAM key) {
    PostMessageW(grid, WM_KEYDOWN, key, 1);
    PostMessageW(grid, WM_KEYUP, key, 0xC0000001);
  }
  int livingInDescription() const {
    const std::string text = description(CHILDID_SELF);
    std::smatch m;
    const std::regex pattern("80 \u00d7 24, ([0-9]+) lebend");
    EXPECT_TRUE(std::regex_match(text, m, pattern)) << text;
    return m.empty() ? -1 : std::stoi(m[1].str());
  }

  HWND form = nullptr;
  HWND grid = nullptr;
  IAccessible* table = nullptr;

 private:
  PROCESS_INFORMATION m_process{};
  HWINEVENTHOOK m_hook = nullptr;
};

TEST_F(MsaaTest, GridIsATableOf1920Cells) {
  EXPECT_EQ(role(CHILDID_SELF), ROLE_SYSTEM_TABLE);
  EXPECT_EQ(name(CHILDID_SELF), "Spielfeld");
  EXPECT_EQ(description(CHILDID_SELF), "80 \u00d7 24, 0 lebend");
  LONG count = 0;
  EXPECT_EQ(table->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, kCells);
  EXPECT_TRUE(state(CHILDID_SELF) & STATE_SYSTEM_FOCUSABLE);
  auto* cell = reinterpret_cast<IDispatch*>(1);  // must come back null
  EXPECT_EQ(table->get_accChild(child(childId(12, 5)), &cell), S_FALSE) << "a simple element";
  EXPECT_EQ(cell, nullptr);
  BSTR text = nullptr;
  EXPECT_EQ(table->get_accName(child(kCells + 1), &text), E_INVALIDARG);
  EXPECT_EQ(table->get_accName(child(-5), &text), E_INVALIDARG);
  IDispatch* parent = nullptr;
  EXPECT_EQ(table->get_accParent(&parent), S_OK);
  ASSERT_NE(parent, nullptr);
  parent->Release();
}

struct CellCase {
  const char* name;
  int col;
  int row;
  const char* description;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class MsaaCellTest : public MsaaTest, public ::testing::WithParamInterface<CellCase> {};

// A cell reads as its state and its place, 1-based; it lies where the grid
// shows it; its action toggles it as a click does.
TEST_P(MsaaCellTest, ReadsLiesAndTogglesAsShown) {
  const CellCase& c = GetParam();
  const LONG id = childId(c.col, c.row);
  EXPECT_EQ(role(id), ROLE_SYSTEM_CELL);
  EXPECT_EQ(name(id), "tot");
  EXPECT_EQ(description(id), c.description);
  EXPECT_EQ(state(id) & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_CHECKED),
            STATE_SYSTEM_FOCUSABLE);

  LONG left = 0;
  LONG top = 0;
  LONG width = 0;
  LONG height = 0;
  ASSERT_EQ(table->accLocation(&left, &top, &width, &height, child(id)), S_OK);
  const POINT origin = clientOrigin();
  EXPECT_EQ(left, origin.x + c.col * kColWidth);
  EXPECT_EQ(top, origin.y + c.row * kRowHeight);
  EXPECT_EQ(width, kColWidth);
  EXPECT_EQ(height, kRowHeight);

  VARIANT hit{};
  VariantInit(&hit);
  ASSERT_EQ(table->accHitTest(left + width / 2, top + height / 2, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, id);

  BSTR action = nullptr;
  ASSERT_EQ(table->get_accDefaultAction(child(id), &action), S_OK);
  EXPECT_EQ(narrow(action), "Umschalten");
  SysFreeString(action);
  ASSERT_EQ(table->accDoDefaultAction(child(id)), S_OK);
  EXPECT_EQ(name(id), "lebend");
  EXPECT_EQ(state(id) & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_CHECKED), STATE_SYSTEM_CHECKED)
      << "a click takes the focus to the grid, but not the accessible focus to the cell";
  EXPECT_EQ(description(CHILDID_SELF), "80 \u00d7 24, 1 lebend");
  ASSERT_EQ(table->accDoDefaultAction(child(id)), S_OK);
  EXPECT_EQ(name(id), "tot");
  EXPECT_EQ(description(CHILDID_SELF), "80 \u00d7 24, 0 lebend");
}

INSTANTIATE_TEST_SUITE_P(Cells, MsaaCellTest,
                         ::testing::Values(CellCase{"top left", 0, 0, "Spalte 1, Zeile 1"},
                                           CellCase{"top right", 79, 0, "Spalte 80, Zeile 1"},
                                           CellCase{"bottom left", 0, 23, "Spalte 1, Zeile 24"},
                                           CellCase{"bottom right", 79, 23, "Spalte 80, Zeile 24"},
                                           CellCase{"12,5", 12, 5, "Spalte 13, Zeile 6"}),
                         caseName<CellCase>);

// The table's cells, walked: by direction from a cell, the first and last
// from the table; no step leads out of the table.
TEST_F(MsaaTest, NavigatesCellByCellWithinTheTable) {
  EXPECT_EQ(navigate(CHILDID_SELF, NAVDIR_FIRSTCHILD), 1);
  EXPECT_EQ(navigate(CHILDID_SELF, NAVDIR_LASTCHILD), kCells);
  const LONG id = childId(12, 5);
  EXPECT_EQ(navigate(id, NAVDIR_LEFT), childId(11, 5));
  EXPECT_EQ(navigate(id, NAVDIR_RIGHT), childId(13, 5));
  EXPECT_EQ(navigate(id, NAVDIR_UP), childId(12, 4));
  EXPECT_EQ(navigate(id, NAVDIR_DOWN), childId(12, 6));
  EXPECT_EQ(navigate(id, NAVDIR_NEXT), childId(13, 5));
  EXPECT_EQ(navigate(id, NAVDIR_PREVIOUS), childId(11, 5));
  EXPECT_EQ(navigate(1, NAVDIR_LEFT), 0);
  EXPECT_EQ(navigate(1, NAVDIR_UP), 0);
  EXPECT_EQ(navigate(kCells, NAVDIR_RIGHT), 0);
  EXPECT_EQ(navigate(kCells, NAVDIR_DOWN), 0);
}

// A point on the grid's edge is the grid; one off the grid is not its.
TEST_F(MsaaTest, HitTestTellsTheGridFromItsCells) {
  RECT window{};
  GetWindowRect(grid, &window);
  VARIANT hit{};
  VariantInit(&hit);
  ASSERT_EQ(table->accHitTest(window.left, window.top, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);
  VariantInit(&hit);
  EXPECT_EQ(table->accHitTest(window.right + 5, window.top, &hit), S_FALSE);
  EXPECT_EQ(hit.vt, VT_EMPTY);
  const POINT origin = clientOrigin();
  VariantInit(&hit);
  ASSERT_EQ(table->accHitTest(origin.x + 79 * kColWidth + 9, origin.y + 23 * kRowHeight + 19, &hit),
            S_OK);
  EXPECT_EQ(hit.lVal, kCells);
}

// With the grid focused, the focus follows the current cell: an event per
// move that names the cell, and get_accFocus and the states agree.
TEST_F(MsaaTest, ArrowKeysMoveTheFocusFromCellToCell) {
  std::vector<Heard> heard;
  listen(&heard);
  focusGrid();
  const auto focusOn = [&](LONG id) {
    pumpUntil(5000, [&] {
      return !heard.empty() && heard.back().event == EVENT_OBJECT_FOCUS && heard.back().child == id;
    });
  };
  focusOn(1);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().name, "tot");
  EXPECT_EQ(heard.back().description, "Spalte 1, Zeile 1");

  struct Move {
    WPARAM key;
    int col;
    int row;
    const char* description;
  };
  for (const Move& m :
       {Move{VK_RIGHT, 1, 0, "Spalte 2, Zeile 1"}, Move{VK_DOWN, 1, 1, "Spalte 2, Zeile 2"},
        Move{VK_DOWN, 1, 2, "Spalte 2, Zeile 3"}, Move{VK_LEFT, 0, 2, "Spalte 1, Zeile 3"}}) {
    heard.clear();
    press(m.key);
    focusOn(childId(m.col, m.row));
    ASSERT_FALSE(heard.empty()) << m.description;
    EXPECT_EQ(heard.back().child, childId(m.col, m.row)) << m.description;
    EXPECT_EQ(heard.back().description, m.description);
    int focusEvents = 0;
    for (const Heard& h : heard) focusEvents += h.event == EVENT_OBJECT_FOCUS ? 1 : 0;
    EXPECT_EQ(focusEvents, 1) << m.description;
    VARIANT focused{};
    VariantInit(&focused);
    EXPECT_EQ(table->get_accFocus(&focused), S_OK);
    EXPECT_EQ(focused.vt, VT_I4);
    EXPECT_EQ(focused.lVal, childId(m.col, m.row));
    EXPECT_TRUE(state(childId(m.col, m.row)) & STATE_SYSTEM_FOCUSED);
    EXPECT_FALSE(state(childId(0, 0)) & STATE_SYSTEM_FOCUSED);
  }
}

// While a soup runs, the grid tells a listener little: the focused cell's
// name at most once a second, never an event per cell per tick.
TEST_F(MsaaTest, ARunningSoupSendsNoFlood) {
  HWND random = findChild(form, L"Button", L"&Zufall");
  HWND start = findChild(form, L"Button", L"&Start");
  ASSERT_NE(random, nullptr);
  ASSERT_NE(start, nullptr);
  SendMessageW(random, BM_CLICK, 0, 0);
  const int soup = livingInDescription();
  EXPECT_GT(soup, 100);
  SendMessageW(start, BM_CLICK, 0, 0);
  focusGrid();
  std::vector<Heard> heard;
  listen(&heard);
  const DWORD begin = GetTickCount();
  pumpUntil(3000);
  const DWORD seconds = (GetTickCount() - begin + 999) / 1000;
  EXPECT_NE(livingInDescription(), soup) << "the soup runs";
  int names = 0;
  for (const Heard& h : heard) names += h.event == EVENT_OBJECT_NAMECHANGE ? 1 : 0;
  EXPECT_LE(names, static_cast<int>(seconds) + 1);
  EXPECT_LE(heard.size(), 4 * (seconds + 1)) << "events from the grid in " << seconds << " s";
}

// A node of UI Automation's client API, released at the end.
class Node {
 public:
  Node() = default;
  explicit Node(HUIANODE node) : m_node(node) {}
  ~Node() {
    if (m_node != nullptr) UiaNodeRelease(m_node);
  }
  Node(Node&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
  Node& operator=(Node&& other) noexcept {
    std::swap(m_node, other.m_node);
    return *this;
  }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  HUIANODE get() const { return m_node; }
  explicit operator bool() const { return m_node != nullptr; }

  std::string text(PROPERTYID property) const {
    VARIANT v{};
    VariantInit(&v);
    std::string s = "(none)";
    if (SUCCEEDED(UiaGetPropertyValue(m_node, property, &v)) && v.vt == VT_BSTR)
      s = narrow(v.bstrVal);
    VariantClear(&v);
    return s;
  }
  int number(PROPERTYID property) const {
    VARIANT v{};
    VariantInit(&v);
    int n = -1;
    if (SUCCEEDED(UiaGetPropertyValue(m_node, property, &v)) && v.vt == VT_I4) n = v.lVal;
    VariantClear(&v);
    return n;
  }
  std::vector<int> runtimeId() const {
    std::vector<int> id;
    SAFEARRAY* parts = nullptr;
    if (FAILED(UiaGetRuntimeId(m_node, &parts)) || parts == nullptr) return id;
    LONG first = 0;
    LONG last = -1;
    SafeArrayGetLBound(parts, 1, &first);
    SafeArrayGetUBound(parts, 1, &last);
    for (LONG i = first; i <= last; ++i) {
      int part = 0;
      SafeArrayGetElement(parts, &i, &part);
      id.push_back(part);
    }
    SafeArrayDestroy(parts);
    return id;
  }

 private:
  HUIANODE m_node = nullptr;
};

UiaCondition g_anyElement{ConditionType_True};

// The element in row `row` of a client call's requested data, whose first
// column holds the elements.
Node elementOf(SAFEARRAY* data, LONG row) {
  std::array<LONG, 2> at{row, 0};
  VARIANT v{};
  VariantInit(&v);
  HUIANODE node = nullptr;
  // The copy's reference to the node becomes the Node's.
  if (FAILED(SafeArrayGetElement(data, at.data(), &v)) || FAILED(UiaHUiaNodeFromVariant(&v, &node)))
    return {};
  return Node(node);
}

Node walk(const Node& from, NavigateDirection direction) {
  UiaCacheRequest request{
      &g_anyElement, TreeScope_Element, nullptr, 0, nullptr, 0, AutomationElementMode_Full};
  SAFEARRAY* data = nullptr;
  BSTR tree = nullptr;
  if (FAILED(UiaNavigate(from.get(), direction, &g_anyElement, &request, &data, &tree)) ||
      data == nullptr) {
    return {};
  }
  Node to = elementOf(data, 0);
  SafeArrayDestroy(data);
  SysFreeString(tree);
  return to;
}

class UiaTest : public MsaaTest {
 protected:
  void SetUp() override {
    MsaaTest::SetUp();
    if (HasFatalFailure()) return;
    HUIANODE node = nullptr;
    ASSERT_EQ(UiaNodeFromHandle(grid, &node), S_OK);
    uiaTable = Node(node);
  }
  void TearDown() override {
    uiaTable = Node();
    MsaaTest::TearDown();
  }

  Node uiaTable;
};

TEST_F(UiaTest, GridIsATableOfNamedCells) {
  EXPECT_EQ(uiaTable.number(UIA_ControlTypePropertyId), UIA_TableControlTypeId);
  EXPECT_EQ(uiaTable.text(UIA_NamePropertyId), "Spielfeld");
  EXPECT_EQ(uiaTable.text(UIA_HelpTextPropertyId), "80 \u00d7 24, 0 lebend");

  const Node first = walk(uiaTable, NavigateDirection_FirstChild);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.number(UIA_ControlTypePropertyId), UIA_DataItemControlTypeId);
  EXPECT_EQ(first.text(UIA_NamePropertyId), "tot");
  EXPECT_EQ(first.text(UIA_HelpTextPropertyId), "Spalte 1, Zeile 1");
  const Node second = walk(first, NavigateDirection_NextSibling);
  ASSERT_TRUE(second);
  EXPECT_EQ(second.text(UIA_HelpTextPropertyId), "Spalte 2, Zeile 1");
  const Node last = walk(uiaTable, NavigateDirection_LastChild);
  ASSERT_TRUE(last);
  EXPECT_EQ(last.text(UIA_HelpTextPropertyId), "Spalte 80, Zeile 24");
  EXPECT_EQ(walk(last, NavigateDirection_PreviousSibling).text(UIA_HelpTextPropertyId),
            "Spalte 79, Zeile 24");
  EXPECT_FALSE(walk(last, NavigateDirection_NextSibling));
  EXPECT_EQ(walk(first, NavigateDirection_Parent).text(UIA_NamePropertyId), "Spielfeld");

  // One element, one runtime id, however it was reached; each its own.
  const std::vector<int> firstId = first.runtimeId();
  ASSERT_FALSE(firstId.empty());
  EXPECT_EQ(walk(second, NavigateDirection_PreviousSibling).runtimeId(), firstId);
  EXPECT_NE(second.runtimeId(), firstId);
  EXPECT_NE(last.runtimeId(), firstId);
  EXPECT_NE(uiaTable.runtimeId(), firstId);
}

// UiaFind reaches the cells; a cell toggled through MSAA reads so through
// UI Automation. The first match only: under Wine 8 each element costs UI
// Automation's client about 0.1 s, so a search through all 1,920 would take
// minutes; and Wine's UiaFind gives the elements without cached properties.
TEST_F(UiaTest, FindsTheCells) {
  UiaCacheRequest request{
      &g_anyElement, TreeScope_Element, nullptr, 0, nullptr, 0, AutomationElementMode_Full};
  UiaFindParams params{1, TRUE, TRUE, &g_anyElement};
  ASSERT_EQ(table->accDoDefaultAction(child(1)), S_OK);
  SAFEARRAY* data = nullptr;
  SAFEARRAY* offsets = nullptr;
  SAFEARRAY* trees = nullptr;
  ASSERT_EQ(UiaFind(uiaTable.get(), &params, &request, &data, &offsets, &trees), S_OK);
  ASSERT_NE(data, nullptr);
  LONG rows = -1;
  SafeArrayGetUBound(data, 1, &rows);
  EXPECT_EQ(rows, 0) << "the first match alone";
  const Node found = elementOf(data, 0);
  EXPECT_EQ(found.number(UIA_ControlTypePropertyId), UIA_DataItemControlTypeId);
  EXPECT_EQ(found.text(UIA_NamePropertyId), "lebend");
  EXPECT_EQ(found.text(UIA_HelpTextPropertyId), "Spalte 1, Zeile 1");
  EXPECT_EQ(found.runtimeId(), walk(uiaTable, NavigateDirection_FirstChild).runtimeId());
  SafeArrayDestroy(data);
  SafeArrayDestroy(offsets);
  SafeArrayDestroy(trees);
}

}  // namespace
