/*
 * Answers UI Automation for a draw grid, with one root provider for the grid and a small provider
 * made anew for each cell asked about. A cell provider stores only its position and a counted
 * reference to the root; texts, focus and check state are read from the grid at every call.
 * Whatever needs the grid passes through GridProvider::onGrid, which moves to the grid's thread
 * and fails with UIA_E_ELEMENTNOTAVAILABLE once detach has run. The root does not keep the cells
 * it hands out, so no reference cycle arises.
 */
#include "gridprovider.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "drawgrid.h"
#include "gridaccessible.h"
#include "toolkit/core/gridaccessibility.h"

namespace {

// Expects a variant fresh from VariantInit, as its old content is not cleared. If memory runs out
// it holds a null BSTR, which VariantClear accepts.
HRESULT setString(const std::string& utf8, VARIANT* value) {
  const std::wstring wide = toWide(utf8);
  value->vt = VT_BSTR;
  value->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return value->bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
}

// VARIANT_TRUE is -1, not 1, so a bool must not be stored as it is.
void setBool(bool on, VARIANT* value) {
  value->vt = VT_BOOL;
  value->boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
}

void setInt(int n, VARIANT* value) {
  value->vt = VT_I4;
  value->lVal = n;
}

// One cell of the grid to UI Automation: a DataItem with the GridItem,
// TableItem and Toggle patterns, made on demand by its grid's provider,
// whose reference it holds. Its runtime id is the cell's number, so two
// providers of one cell are one element.
class CellProvider final : public IRawElementProviderSimple,
                           public IRawElementProviderFragment,
                           public IGridItemProvider,
                           public ITableItemProvider,
                           public IToggleProvider {
 public:
  // The count starts at 1, and that reference belongs to whoever receives the new object, so those
  // who create one do not call AddRef on it. The position is not checked here: GetItem tests it
  // beforehand, and Navigate takes it from cellOfIndex.
  CellProvider(GridProvider* grid, toolkit::Point cell) : m_grid(grid), m_cell(cell) {
    m_grid->AddRef();
  }
  CellProvider(const CellProvider&) = delete;
  CellProvider& operator=(const CellProvider&) = delete;
  CellProvider(CellProvider&&) = delete;
  CellProvider& operator=(CellProvider&&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // Each base brings an IUnknown of its own, so every id needs its own cast. COM compares
    // objects by their IUnknown pointer, so that id has to give the same base every time.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IRawElementProviderSimple)) {
      *object = static_cast<IRawElementProviderSimple*>(this);
    } else if (riid == __uuidof(IRawElementProviderFragment)) {
      *object = static_cast<IRawElementProviderFragment*>(this);
    } else if (riid == __uuidof(IGridItemProvider)) {
      *object = static_cast<IGridItemProvider*>(this);
    } else if (riid == __uuidof(ITableItemProvider)) {
      *object = static_cast<ITableItemProvider*>(this);
    } else if (riid == __uuidof(IToggleProvider)) {
      *object = static_cast<IToggleProvider*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
  }

  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    if (options == nullptr) return E_POINTER;
    *options = ProviderOptions_ServerSideProvider;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override {
    if (provider == nullptr) return E_POINTER;
    *provider = nullptr;
    // The pointer must come from the base that belongs to the pattern, since the client casts it
    // back to that interface. An unknown pattern is not an error: it gives S_OK with null, and
    // returns before the AddRef shared by the others.
    switch (pattern) {
      case UIA_GridItemPatternId:
        *provider = static_cast<IGridItemProvider*>(this);
        break;
      case UIA_TableItemPatternId:
        *provider = static_cast<ITableItemProvider*>(this);
        break;
      case UIA_TogglePatternId:
        *provider = static_cast<IToggleProvider*>(this);
        break;
      default:
        return S_OK;
    }
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
    if (value == nullptr) return E_POINTER;
    VariantInit(value);
    return m_grid->onGrid([&](DrawGrid& grid) {
      const toolkit::AccessibleGridTexts& texts = grid.accessibleTexts();
      switch (property) {
        case UIA_ControlTypePropertyId:
          setInt(UIA_DataItemControlTypeId, value);
          return S_OK;
        case UIA_NamePropertyId:
          return setString(texts.nameOf(m_cell), value);
        case UIA_HelpTextPropertyId:
          return setString(texts.descriptionOf(m_cell), value);
        case UIA_IsKeyboardFocusablePropertyId:
        case UIA_IsControlElementPropertyId:
        case UIA_IsContentElementPropertyId:
        case UIA_IsEnabledPropertyId:
          setBool(true, value);
          return S_OK;
        case UIA_HasKeyboardFocusPropertyId:
          // Both parts are needed: the grid keeps a current cell while the focus is elsewhere, and
          // with the focus only that one cell may claim it.
          setBool(grid.hasFocus() && grid.input().currentCell() == m_cell, value);
          return S_OK;
        case UIA_ToggleToggleStatePropertyId:
          setInt(texts.isChecked(m_cell) ? ToggleState_On : ToggleState_Off, value);
          return S_OK;
        default:
          return S_OK;  // VT_EMPTY: not supported, UI Automation's default applies
      }
    });
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    if (host == nullptr) return E_POINTER;
    *host = nullptr;  // a fragment inside the grid's window, hosted by the grid
    return S_OK;
  }

  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                     IRawElementProviderFragment** to) override {
    if (to == nullptr) return E_POINTER;
    *to = nullptr;
    return m_grid->onGrid([&](DrawGrid& grid) {
      const toolkit::GridGeometry& cells = grid.input().geometry();
      // Siblings follow each other row by row. With 4 columns and 3 rows, index 3 at the end of
      // row 0 is followed by index 4, the start of row 1; after index 11 there is no cell, so the
      // answer is S_OK with null.
      const int index = toolkit::cellIndex(cells, m_cell);
      std::optional<toolkit::Point> next;
      switch (direction) {
        case NavigateDirection_Parent:
          *to = static_cast<IRawElementProviderFragment*>(m_grid);
          (*to)->AddRef();
          return S_OK;
        case NavigateDirection_NextSibling:
          next = toolkit::cellOfIndex(cells, index + 1);
          break;
        case NavigateDirection_PreviousSibling:
          next = toolkit::cellOfIndex(cells, index - 1);
          break;
        default:
          return S_OK;  // a cell has no children
      }
      // No AddRef, unlike for the parent above: the new provider's first reference goes to the
      // caller.
      if (next) *to = new CellProvider(m_grid, *next);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override {
    if (id == nullptr) return E_POINTER;
    *id = nullptr;
    // The number is worked out from the geometry at each call: with 4 columns, column 2 of row 1
    // has index 6 and gets the id part 7, the same as its MSAA child id. The caller owns the
    // array.
    return m_grid->onGrid([&](DrawGrid& grid) {
      // Appended to the grid window's own: unique among the window's elements.
      std::array<int, 2> parts{UiaAppendRuntimeId,
                               toolkit::cellIndex(grid.input().geometry(), m_cell) + 1};
      *id = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(parts.size()));
      if (*id == nullptr) return E_OUTOFMEMORY;
      for (LONG i = 0; i < static_cast<LONG>(parts.size()); ++i)
        SafeArrayPutElement(*id, &i, &parts.at(static_cast<std::size_t>(i)));
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) override {
    if (rect == nullptr) return E_POINTER;
    *rect = {};
    return m_grid->onGrid([&](DrawGrid& grid) {
      // UiaRect takes a width and height where RECT has right and bottom: 100 to 180 across
      // becomes left 100, width 80.
      const RECT r = grid.cellOnScreen(m_cell);
      *rect = {static_cast<double>(r.left), static_cast<double>(r.top),
               static_cast<double>(r.right - r.left), static_cast<double>(r.bottom - r.top)};
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override {
    if (roots == nullptr) return E_POINTER;
    *roots = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetFocus() override {
    // The member hides the Windows function of the same name, hence the leading colons below. That
    // function also needs the window's own thread, which onGrid provides.
    return m_grid->onGrid([&](DrawGrid& grid) {
      // Moving the current cell selects it, which the owner takes for a
      // click: only the current cell can take the focus this way.
      if (grid.input().currentCell() != m_cell) return UIA_E_INVALIDOPERATION;
      ::SetFocus(grid.handle());
      return S_OK;
    });
  }
  // Needs no onGrid: the root provider is kept alive by this cell's reference, so it can be handed
  // out even after the grid is detached.
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override {
    if (root == nullptr) return E_POINTER;
    *root = static_cast<IRawElementProviderFragmentRoot*>(m_grid);
    (*root)->AddRef();
    return S_OK;
  }

  // IGridItemProvider
  HRESULT STDMETHODCALLTYPE get_Row(int* row) override { return answer(row, m_cell.y); }
  // In a Point, x is the column and y the row.
  HRESULT STDMETHODCALLTYPE get_Column(int* column) override { return answer(column, m_cell.x); }
  HRESULT STDMETHODCALLTYPE get_RowSpan(int* span) override { return answer(span, 1); }
  HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* span) override { return answer(span, 1); }
  HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple** grid) override {
    if (grid == nullptr) return E_POINTER;
    *grid = static_cast<IRawElementProviderSimple*>(m_grid);
    (*grid)->AddRef();
    return S_OK;
  }

  // ITableItemProvider: the table has no headers.
  HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY** headers) override {
    if (headers == nullptr) return E_POINTER;
    *headers = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY** headers) override {
    if (headers == nullptr) return E_POINTER;
    *headers = nullptr;
    return S_OK;
  }

  // IToggleProvider
  HRESULT STDMETHODCALLTYPE Toggle() override {
    // Acts as a click on the cell and reports success without looking at the state that results;
    // clients read that through get_ToggleState.
    return m_grid->onGrid([&](DrawGrid& grid) {
      grid.clickCell(m_cell.x, m_cell.y);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_ToggleState(ToggleState* state) override {
    if (state == nullptr) return E_POINTER;
    return m_grid->onGrid([&](DrawGrid& grid) {
      *state = grid.accessibleTexts().isChecked(m_cell) ? ToggleState_On : ToggleState_Off;
      return S_OK;
    });
  }

 private:
  // Private, so that only Release can destroy the object. This gives back the reference taken in
  // the constructor, and may be the last one the root has.
  ~CellProvider() { m_grid->Release(); }

  // A fixed answer, while the grid is there.
  HRESULT answer(int* out, int value) {
    if (out == nullptr) return E_POINTER;
    // The value is known without the grid; going through onGrid makes a detached grid fail here as
    // it does for the other properties.
    return m_grid->onGrid([&](DrawGrid&) {
      *out = value;
      return S_OK;
    });
  }

  std::atomic<ULONG> m_refs{1};
  // The root provider, not the DrawGrid. It is never null, because the reference lasts as long as
  // this object; whether the grid still exists is for onGrid to find out.
  GridProvider* m_grid;
  toolkit::Point m_cell;
};

}  // namespace

// m_hwnd is copied because onGrid reads it on the caller's thread, while m_grid may be read only
// on the grid's.
GridProvider::GridProvider(DrawGrid* grid) : m_grid(grid), m_hwnd(grid->handle()) {}

// Cells that clients still hold fail from here on as well, as they reach the grid through this
// object. Call it on the grid's thread.
void GridProvider::detach() { m_grid = nullptr; }

template <typename Call>
HRESULT GridProvider::onGrid(const Call& call) {
  // Remains the result if the window is gone, does not reply in time, or has been detached from
  // this provider. The return value of callOnGridThread can be ignored, because result changes
  // only when the lambda has run.
  HRESULT result = UIA_E_ELEMENTNOTAVAILABLE;
  callOnGridThread(m_hwnd, [&] {
    if (m_grid != nullptr) result = call(*m_grid);
  });
  return result;
}

// The caller receives the new provider's only reference and must release it. cellFragment does the
// same through the fragment interface, a different base of the same class.
IRawElementProviderSimple* GridProvider::cell(toolkit::Point cell) {
  return new CellProvider(this, cell);
}

IRawElementProviderFragment* GridProvider::cellFragment(toolkit::Point cell) {
  return new CellProvider(this, cell);
}

HRESULT STDMETHODCALLTYPE GridProvider::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  // As in CellProvider, IUnknown is tied to one fixed base, which keeps the object's identity the
  // same for every query.
  if (riid == __uuidof(IUnknown) || riid == __uuidof(IRawElementProviderSimple)) {
    *object = static_cast<IRawElementProviderSimple*>(this);
  } else if (riid == __uuidof(IRawElementProviderFragment)) {
    *object = static_cast<IRawElementProviderFragment*>(this);
  } else if (riid == __uuidof(IRawElementProviderFragmentRoot)) {
    *object = static_cast<IRawElementProviderFragmentRoot*>(this);
  } else if (riid == __uuidof(IGridProvider)) {
    *object = static_cast<IGridProvider*>(this);
  } else if (riid == __uuidof(ITableProvider)) {
    *object = static_cast<ITableProvider*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG STDMETHODCALLTYPE GridProvider::AddRef() { return ++m_refs; }

ULONG STDMETHODCALLTYPE GridProvider::Release() {
  const ULONG refs = --m_refs;
  if (refs == 0) delete this;
  return refs;
}

HRESULT STDMETHODCALLTYPE GridProvider::get_ProviderOptions(ProviderOptions* options) {
  if (options == nullptr) return E_POINTER;
  // Not ProviderOptions_UseComThreading: under Wine 8 it deadlocks, and
  // every method here reaches the grid's thread by itself.
  *options = ProviderOptions_ServerSideProvider;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE GridProvider::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
  if (provider == nullptr) return E_POINTER;
  *provider = nullptr;
  switch (pattern) {
    case UIA_GridPatternId:
      *provider = static_cast<IGridProvider*>(this);
      break;
    case UIA_TablePatternId:
      *provider = static_cast<ITableProvider*>(this);
      break;
    default:
      return S_OK;
  }
  AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE GridProvider::GetPropertyValue(PROPERTYID property, VARIANT* value) {
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  return onGrid([&](DrawGrid& grid) {
    const toolkit::AccessibleGridTexts& texts = grid.accessibleTexts();
    switch (property) {
      case UIA_ControlTypePropertyId:
        setInt(UIA_TableControlTypeId, value);
        return S_OK;
      case UIA_NamePropertyId:
        return setString(texts.name, value);
      case UIA_HelpTextPropertyId:
        return setString(texts.describe(), value);
      case UIA_IsKeyboardFocusablePropertyId:
        setBool(true, value);
        return S_OK;
      default:
        return S_OK;  // VT_EMPTY: the host window's provider answers
    }
  });
}

HRESULT STDMETHODCALLTYPE
GridProvider::get_HostRawElementProvider(IRawElementProviderSimple** host) {
  if (host == nullptr) return E_POINTER;
  *host = nullptr;
  // This provider stands for the window itself and fills in what the root leaves empty: the
  // runtime id, the rectangle, and the parent and siblings.
  return onGrid([&](DrawGrid& grid) { return UiaHostProviderFromHwnd(grid.handle(), host); });
}

HRESULT STDMETHODCALLTYPE GridProvider::Navigate(NavigateDirection direction,
                                                 IRawElementProviderFragment** to) {
  if (to == nullptr) return E_POINTER;
  *to = nullptr;
  return onGrid([&](DrawGrid& grid) {
    const toolkit::GridGeometry& cells = grid.input().geometry();
    if (direction == NavigateDirection_FirstChild) {
      *to = cellFragment(*toolkit::stepFrom(cells, {}, toolkit::CellStep::First));
    } else if (direction == NavigateDirection_LastChild) {
      *to = cellFragment(*toolkit::stepFrom(cells, {}, toolkit::CellStep::Last));
    }
    // Parent and siblings: the host window's provider answers.
    return S_OK;
  });
}

// Null leaves the window's own id in force, the one that the cells extend with their numbers.
HRESULT STDMETHODCALLTYPE GridProvider::GetRuntimeId(SAFEARRAY** id) {
  if (id == nullptr) return E_POINTER;
  *id = nullptr;  // the host window's
  return S_OK;
}

HRESULT STDMETHODCALLTYPE GridProvider::get_BoundingRectangle(UiaRect* rect) {
  if (rect == nullptr) return E_POINTER;
  *rect = {};  // the host window's
  return S_OK;
}

HRESULT STDMETHODCALLTYPE GridProvider::GetEmbeddedFragmentRoots(SAFEARRAY** roots) {
  if (roots == nullptr) return E_POINTER;
  *roots = nullptr;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE GridProvider::SetFocus() {
  // Moves the focus to the window but leaves the current cell alone, so it has no condition to
  // meet, unlike SetFocus on a cell.
  return onGrid([&](DrawGrid& grid) {
    ::SetFocus(grid.handle());
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridProvider::get_FragmentRoot(IRawElementProviderFragmentRoot** root) {
  if (root == nullptr) return E_POINTER;
  *root = static_cast<IRawElementProviderFragmentRoot*>(this);
  AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE GridProvider::ElementProviderFromPoint(double x, double y,
                                                                 IRawElementProviderFragment** at) {
  if (at == nullptr) return E_POINTER;
  *at = nullptr;
  return onGrid([&](DrawGrid& grid) {
    // The casts cut off fractions toward zero: 120.7 becomes pixel 120, and -10.5 becomes -10. A
    // point that hits no cell is answered with the grid itself.
    const std::optional<toolkit::Point> cell =
        grid.cellAtScreen({static_cast<LONG>(x), static_cast<LONG>(y)});
    if (cell) {
      *at = cellFragment(*cell);
    } else {
      *at = static_cast<IRawElementProviderFragment*>(this);
      // Needed in this branch only, as cellFragment already returns a counted reference.
      AddRef();
    }
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridProvider::GetFocus(IRawElementProviderFragment** focused) {
  if (focused == nullptr) return E_POINTER;
  *focused = nullptr;
  return onGrid([&](DrawGrid& grid) {
    // Without the focus the answer is S_OK with null; with it, the current cell and not the grid.
    if (grid.hasFocus()) *focused = cellFragment(grid.input().currentCell());
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridProvider::GetItem(int row, int column,
                                                IRawElementProviderSimple** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  return onGrid([&](DrawGrid& grid) {
    const toolkit::GridGeometry& cells = grid.input().geometry();
    // Checked here because CellProvider takes any position. With 3 rows, row 3 is refused. The
    // arguments come as row, column but a Point is column first: row 1, column 2 becomes {2, 1}.
    if (row < 0 || row >= cells.rowCount || column < 0 || column >= cells.colCount)
      return E_INVALIDARG;
    *item = cell({column, row});
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridProvider::get_RowCount(int* count) {
  if (count == nullptr) return E_POINTER;
  return onGrid([&](DrawGrid& grid) {
    *count = grid.input().geometry().rowCount;
    return S_OK;
  });
}

HRESULT STDMETHODCALLTYPE GridProvider::get_ColumnCount(int* count) {
  if (count == nullptr) return E_POINTER;
  return onGrid([&](DrawGrid& grid) {
    *count = grid.input().geometry().colCount;
    return S_OK;
  });
}

// Null with S_OK says that there are no headers, in line with the header methods of the cells. The
// grid is not asked.
HRESULT STDMETHODCALLTYPE GridProvider::GetRowHeaders(SAFEARRAY** headers) {
  if (headers == nullptr) return E_POINTER;
  *headers = nullptr;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE GridProvider::GetColumnHeaders(SAFEARRAY** headers) {
  if (headers == nullptr) return E_POINTER;
  *headers = nullptr;
  return S_OK;
}

// Matches the order in which Navigate walks the cells and GetRuntimeId numbers them, along a row
// before going down.
HRESULT STDMETHODCALLTYPE GridProvider::get_RowOrColumnMajor(RowOrColumnMajor* major) {
  if (major == nullptr) return E_POINTER;
  *major = RowOrColumnMajor_RowMajor;
  return S_OK;
}
