/*
 * Lets MSAA clients read and operate a draw grid, and carries their calls to the thread that owns
 * its window. A method that needs the grid checks any out pointers on the caller's thread, then
 * hands a lambda to onGrid. From there callOnGridThread runs it directly, or sends its address in
 * a message that runCallSentToGrid answers after finding the address in g_waiting. Inside the
 * lambda, childIndex turns a child id into a cell index, and everything else is read from the grid
 * at that moment. Once detach has run, the lambda is skipped.
 */
#include "gridaccessible.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "drawgrid.h"
#include "toolkit/core/gridaccessibility.h"

namespace {

// How long a call from another thread waits for the grid's thread.
constexpr UINT kCallTimeoutMs = 10000;

// The length is passed along, so an empty text gives an empty BSTR, and null means only that
// memory ran out. The client frees the result.
HRESULT toBstr(const std::wstring& text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Also carries roles and state bits, which MSAA takes as VT_I4 too. The old content of out is
// overwritten, not cleared, so callers run VariantInit first.
void setChild(VARIANT* out, LONG childId) {
  out->vt = VT_I4;
  out->lVal = childId;
}

// The calls that callOnGridThread has sent and still waits for. The grid's
// thread runs a call holding the lock, so its sender cannot stop waiting
// (and destroy the call) while it runs.
std::mutex g_waitingLock;
std::vector<const std::function<void()>*> g_waiting;

}  // namespace

bool callOnGridThread(HWND hwnd, const std::function<void()>& call) {
  // The direct path takes no lock, so a call already running under g_waitingLock can come back
  // here on the same thread without locking the mutex twice. For a window that is gone the thread
  // id is 0, which matches no thread, and the send below fails.
  if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
    call();
    return true;
  }
  {
    // Listed before the message goes out, because the grid's thread may look for it at once. The
    // lock is dropped before sending: held, it would block runCallSentToGrid until the time ran
    // out.
    const std::lock_guard lock(g_waitingLock);
    g_waiting.push_back(&call);
  }
  DWORD_PTR answered = 0;
  const bool sent = SendMessageTimeoutW(hwnd, kCallOnGridThread, 0, reinterpret_cast<LPARAM>(&call),
                                        SMTO_NORMAL, kCallTimeoutMs, &answered) != 0;
  // After a timeout the call may be running just now. Taking the lock waits for it to end, and the
  // erase makes a message handled later find nothing. In the first case the call has run although
  // false is returned, so onGrid goes by its own result.
  const std::lock_guard lock(g_waitingLock);
  std::erase(g_waiting, &call);
  // A delivered message is not enough: answered is the window's reply, and 0 means that the call
  // was not run.
  return sent && answered != 0;
}

bool runCallSentToGrid(LPARAM lParam) {
  const std::lock_guard lock(g_waitingLock);
  const auto* call = reinterpret_cast<const std::function<void()>*>(lParam);
  if (std::find(g_waiting.begin(), g_waiting.end(), call) == g_waiting.end()) return false;
  (*call)();
  return true;
}

// Starts with one reference, the creator's. m_hwnd is a copy because clients' threads need it,
// where m_grid must not be read. Without a standard object m_standard stays null, and the methods
// that use it answer S_FALSE.
GridAccessible::GridAccessible(DrawGrid* grid) : m_grid(grid), m_hwnd(grid->handle()) {
  CreateStdAccessibleObject(m_hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                            reinterpret_cast<void**>(&m_standard));
}

GridAccessible::~GridAccessible() {
  if (m_standard != nullptr) m_standard->Release();
}

// Clients may hold the object for longer, so nothing is freed here; the last Release does that.
// Call it on the grid's thread, where onGrid's lambdas read this plain pointer.
void GridAccessible::detach() { m_grid = nullptr; }

template <typename Call>
HRESULT GridAccessible::onGrid(const Call& call) {
  // Stays the answer when the lambda does not run: window gone, no reply in time, or grid
  // detached. The null check is made inside the lambda, so that it and the use of m_grid share one
  // thread and no detach can come between.
  HRESULT result = CO_E_OBJNOTCONNECTED;
  callOnGridThread(m_hwnd, [&] {
    if (m_grid != nullptr) result = call(*m_grid);
  });
  return result;
}

// Call it only from inside onGrid, which has checked m_grid. With 4 columns and 3 rows, id 7
// becomes index 6, column 2 of row 1; id 13 becomes index 12, past the last cell 11, and is
// refused with *index left as it was.
HRESULT GridAccessible::childIndex(const VARIANT& child, LONG* index) const {
  if (child.vt != VT_I4) return E_INVALIDARG;
  if (child.lVal == CHILDID_SELF) {
    *index = -1;
    return S_OK;
  }
  const toolkit::GridGeometry& cells = m_grid->input().geometry();
  if (!toolkit::cellOfIndex(cells, child.lVal - 1)) return E_INVALIDARG;
  *index = child.lVal - 1;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE GridAccessible::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE GridAccessible::AddRef() { return ++m_refs; }

ULONG STDMETHODCALLTYPE GridAccessible::Release() {
  const ULONG refs = --m_refs;
  if (refs == 0) delete this;
  return refs;
}

HRESULT STDMETHODCALLTYPE GridAccessible::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE GridAccessible::GetTypeInfo(UINT /*index*/, LCID /*locale*/,
                                                      ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE GridAccessible::GetIDsOfNames(REFIID /*riid*/, LPOLESTR* /*names*/,
                                                        UINT /*count*/, LCID /*locale*/,
                                                        DISPID* /*ids*/) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE GridAccessible::Invoke(DISPID /*id*/, REFIID /*riid*/, LCID /*locale*/,
                                                 WORD /*flags*/, DISPPARAMS* /*params*/,
                                                 VARIANT* /*result*/, EXCEPINFO* /*exception*/,
                                                 UINT* /*argError*/) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accParent(IDispatch** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  return onGrid([&](DrawGrid&) {
    return m_standard != nullptr ? m_standard->get_accParent(parent) : S_FALSE;
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accChildCount(LONG* count) {
  if (count == nullptr) return E_POINTER;
  return onGrid([&](DrawGrid& grid) {
    const toolkit::GridGeometry& cells = grid.input().geometry();
    *count = cells.colCount * cells.rowCount;
    return S_OK;
  });
}

// S_FALSE with a null object tells the client to keep using this object together with the child
// id.
HRESULT STDMETHODCALLTYPE GridAccessible::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  return onGrid([&](DrawGrid&) {
    LONG index = 0;
    const HRESULT valid = childIndex(child, &index);
    // The cells are simple elements, with no object of their own.
    return FAILED(valid) ? valid : S_FALSE;
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accName(VARIANT child, BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  return onGrid([&](DrawGrid& grid) {
    LONG index = 0;
    if (const HRESULT valid = childIndex(child, &index); FAILED(valid)) return valid;
    const toolkit::AccessibleGridTexts& texts = grid.accessibleTexts();
    if (index < 0) return toBstr(toWide(texts.name), name);
    // Dereferenced without a test, here and in the methods below, because childIndex has just
    // accepted the index within the same call on the grid's thread.
    return toBstr(toWide(texts.nameOf(*toolkit::cellOfIndex(grid.input().geometry(), index))),
                  name);
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accValue(VARIANT /*child*/, BSTR* value) {
  if (value != nullptr) *value = nullptr;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accDescription(VARIANT child, BSTR* description) {
  if (description == nullptr) return E_POINTER;
  *description = nullptr;
  return onGrid([&](DrawGrid& grid) {
    LONG index = 0;
    if (const HRESULT valid = childIndex(child, &index); FAILED(valid)) return valid;
    const toolkit::AccessibleGridTexts& texts = grid.accessibleTexts();
    if (index < 0) return toBstr(toWide(texts.describe()), description);
    return toBstr(
        toWide(texts.descriptionOf(*toolkit::cellOfIndex(grid.input().geometry(), index))),
        description);
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (role == nullptr) return E_POINTER;
  VariantInit(role);
  return onGrid([&](DrawGrid&) {
    LONG index = 0;
    if (const HRESULT valid = childIndex(child, &index); FAILED(valid)) return valid;
    setChild(role, index < 0 ? ROLE_SYSTEM_TABLE : ROLE_SYSTEM_CELL);
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) return E_POINTER;
  VariantInit(state);
  return onGrid([&](DrawGrid& grid) {
    LONG index = 0;
    if (const HRESULT valid = childIndex(child, &index); FAILED(valid)) return valid;
    // The bits add up: the current cell of a visible, focused grid, if checked, reports 0x100014,
    // from focusable 0x100000, checked 0x10 and focused 0x4. The grid itself reports focused at
    // the same time.
    LONG bits = STATE_SYSTEM_FOCUSABLE;
    if (IsWindowVisible(m_hwnd) == FALSE) bits |= STATE_SYSTEM_INVISIBLE;
    const bool focused = grid.hasFocus();
    if (index < 0) {
      if (focused) bits |= STATE_SYSTEM_FOCUSED;
    } else {
      const toolkit::Point cell = *toolkit::cellOfIndex(grid.input().geometry(), index);
      if (focused && grid.input().currentCell() == cell) bits |= STATE_SYSTEM_FOCUSED;
      if (grid.accessibleTexts().isChecked(cell)) bits |= STATE_SYSTEM_CHECKED;
    }
    setChild(state, bits);
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accHelp(VARIANT /*child*/, BSTR* help) {
  if (help != nullptr) *help = nullptr;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accHelpTopic(BSTR* helpFile, VARIANT /*child*/,
                                                           LONG* /*topic*/) {
  if (helpFile != nullptr) *helpFile = nullptr;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accKeyboardShortcut(VARIANT /*child*/,
                                                                  BSTR* shortcut) {
  if (shortcut != nullptr) *shortcut = nullptr;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accFocus(VARIANT* focused) {
  if (focused == nullptr) return E_POINTER;
  VariantInit(focused);
  return onGrid([&](DrawGrid& grid) {
    // Focus is reported on the current cell, not on the grid as a whole: index 6 goes out as child
    // id 7.
    if (!grid.hasFocus()) return S_FALSE;
    setChild(focused, toolkit::cellIndex(grid.input().geometry(), grid.input().currentCell()) + 1);
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accSelection(VARIANT* selected) {
  if (selected == nullptr) return E_POINTER;
  VariantInit(selected);
  // Nothing is reported as selected. The call still goes through onGrid so that a detached grid
  // gives an error instead.
  return onGrid([&](DrawGrid&) { return S_FALSE; });
}

HRESULT STDMETHODCALLTYPE GridAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (action == nullptr) return E_POINTER;
  *action = nullptr;
  return onGrid([&](DrawGrid&) {
    LONG index = 0;
    if (const HRESULT valid = childIndex(child, &index); FAILED(valid)) return valid;
    if (index < 0) return S_FALSE;
    return toBstr(toWide(toolkit::kToggleActionName), action);
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::accSelect(LONG flags, VARIANT child) {
  return onGrid([&](DrawGrid& grid) {
    LONG index = 0;
    if (const HRESULT valid = childIndex(child, &index); FAILED(valid)) return valid;
    // Moving the current cell selects it, which the owner takes for a
    // click: only the grid and its current cell can take the focus.
    if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
    // The flags were compared as a whole, so a mix with a selecting flag is already refused.
    // CHILDID_SELF, index -1, skips this test.
    if (index >= 0 &&
        *toolkit::cellOfIndex(grid.input().geometry(), index) != grid.input().currentCell()) {
      return DISP_E_MEMBERNOTFOUND;
    }
    // Windows sets the focus only to windows of the calling thread's queue, so this has to run
    // inside onGrid.
    SetFocus(m_hwnd);
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::accLocation(LONG* left, LONG* top, LONG* width,
                                                      LONG* height, VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  return onGrid([&](DrawGrid& grid) {
    LONG index = 0;
    if (const HRESULT valid = childIndex(child, &index); FAILED(valid)) return valid;
    // Clients get a size, not a far corner: a cell from 100 to 180 across gives left 100 and width
    // 80.
    RECT r{};
    if (index < 0) {
      GetWindowRect(m_hwnd, &r);
    } else {
      r = grid.cellOnScreen(*toolkit::cellOfIndex(grid.input().geometry(), index));
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (end == nullptr) return E_POINTER;
  VariantInit(end);
  return onGrid([&](DrawGrid& grid) {
    LONG index = 0;
    if (const HRESULT valid = childIndex(start, &index); FAILED(valid)) return valid;
    const toolkit::GridGeometry& cells = grid.input().geometry();
    std::optional<toolkit::Point> to;
    // start is CHILDID_SELF in this branch, which means the same to the standard object, so it can
    // be passed on unchanged.
    if (index < 0) {
      if (direction == NAVDIR_FIRSTCHILD) {
        to = toolkit::stepFrom(cells, {}, toolkit::CellStep::First);
      } else if (direction == NAVDIR_LASTCHILD) {
        to = toolkit::stepFrom(cells, {}, toolkit::CellStep::Last);
      } else {
        // The grid among its siblings: as its window is.
        return m_standard != nullptr ? m_standard->accNavigate(direction, start, end) : S_FALSE;
      }
    } else {
      const toolkit::Point from = *toolkit::cellOfIndex(cells, index);
      switch (direction) {
        case NAVDIR_LEFT:
          to = toolkit::stepFrom(cells, from, toolkit::CellStep::Left);
          break;
        case NAVDIR_RIGHT:
          to = toolkit::stepFrom(cells, from, toolkit::CellStep::Right);
          break;
        case NAVDIR_UP:
          to = toolkit::stepFrom(cells, from, toolkit::CellStep::Up);
          break;
        case NAVDIR_DOWN:
          to = toolkit::stepFrom(cells, from, toolkit::CellStep::Down);
          break;
        // Next and previous follow the child ids across row ends: with 4 columns, index 3, the end
        // of row 0, leads to index 4, the start of row 1. Past the first or last cell there is
        // none, hence S_FALSE below.
        case NAVDIR_NEXT:
          to = toolkit::cellOfIndex(cells, index + 1);
          break;
        case NAVDIR_PREVIOUS:
          to = toolkit::cellOfIndex(cells, index - 1);
          break;
        default:
          return E_INVALIDARG;  // a simple element has no children
      }
    }
    if (!to) return S_FALSE;
    setChild(end, toolkit::cellIndex(cells, *to) + 1);
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  VariantInit(child);
  return onGrid([&](DrawGrid& grid) {
    POINT p{x, y};
    RECT window{};
    GetWindowRect(m_hwnd, &window);
    // Outside the window the answer is S_FALSE and an empty variant; a point inside it that hits
    // no cell belongs to the grid, CHILDID_SELF.
    if (PtInRect(&window, p) == FALSE) return S_FALSE;
    const std::optional<toolkit::Point> cell = grid.cellAtScreen(p);
    setChild(child, cell ? toolkit::cellIndex(grid.input().geometry(), *cell) + 1 : CHILDID_SELF);
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::accDoDefaultAction(VARIANT child) {
  return onGrid([&](DrawGrid& grid) {
    LONG index = 0;
    if (const HRESULT valid = childIndex(child, &index); FAILED(valid)) return valid;
    if (index < 0) return DISP_E_MEMBERNOTFOUND;
    const toolkit::Point cell = *toolkit::cellOfIndex(grid.input().geometry(), index);
    // The same route as the UI Automation provider's Toggle. The client waits until the click has
    // been handled.
    grid.clickCell(cell.x, cell.y);
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridAccessible::put_accName(VARIANT /*child*/, BSTR /*name*/) {
  return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE GridAccessible::put_accValue(VARIANT /*child*/, BSTR /*value*/) {
  return E_NOTIMPL;
}
