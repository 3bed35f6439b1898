#ifndef VORLA_TOOLKIT_WIN32_GRIDPROVIDER_H
#define VORLA_TOOLKIT_WIN32_GRIDPROVIDER_H

#include <atomic>

#include "toolkit/core/geometry.h"
#include "uiaprovider_api.h"

class DrawGrid;

// The draw grid to UI Automation: a raw element provider for its window, a
// Table with the Grid and Table patterns, the root of a fragment whose
// children are its cells (CellProvider), made when asked for, never all at
// once. UI Automation calls providers on threads of its own; every method
// runs its work on the grid's thread (callOnGridThread). The grid makes it
// on the first WM_GETOBJECT for UiaRootObjectId and detaches it when its
// window goes; from then on every call gives UIA_E_ELEMENTNOTAVAILABLE.
class GridProvider final : public IRawElementProviderSimple,
                           public IRawElementProviderFragment,
                           public IRawElementProviderFragmentRoot,
                           public IGridProvider,
                           public ITableProvider {
 public:
  explicit GridProvider(DrawGrid* grid);
  GridProvider(const GridProvider&) = delete;
  GridProvider& operator=(const GridProvider&) = delete;
  GridProvider(GridProvider&&) = delete;
  GridProvider& operator=(GridProvider&&) = delete;

  // The grid is going: from now on every call fails.
  void detach();
  HWND window() const { return m_hwnd; }
  // The provider of cell (col, row), new, with one reference for the caller.
  IRawElementProviderSimple* cell(toolkit::Point cell);

  // Runs call(grid) on the grid's thread while the grid is there; else
  // UIA_E_ELEMENTNOTAVAILABLE.
  template <typename Call>
  HRESULT onGrid(const Call& call);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;

  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction,
                                     IRawElementProviderFragment** to) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) override;
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) override;
  HRESULT STDMETHODCALLTYPE SetFocus() override;
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) override;

  // IRawElementProviderFragmentRoot
  HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                     IRawElementProviderFragment** at) override;
  HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** focused) override;

  // IGridProvider
  HRESULT STDMETHODCALLTYPE GetItem(int row, int column, IRawElementProviderSimple** item) override;
  HRESULT STDMETHODCALLTYPE get_RowCount(int* count) override;
  HRESULT STDMETHODCALLTYPE get_ColumnCount(int* count) override;

  // ITableProvider
  HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY** headers) override;
  HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY** headers) override;
  HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(RowOrColumnMajor* major) override;

 private:
  ~GridProvider() = default;
  IRawElementProviderFragment* cellFragment(toolkit::Point cell);

  std::atomic<ULONG> m_refs{1};
  DrawGrid* m_grid;  // null once detached; touched on the grid's thread only
  HWND m_hwnd;
};

#endif  // VORLA_TOOLKIT_WIN32_GRIDPROVIDER_H
