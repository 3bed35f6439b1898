#ifndef VORLA_TOOLKIT_WIN32_GRIDACCESSIBLE_H
#define VORLA_TOOLKIT_WIN32_GRIDACCESSIBLE_H

#include <windows.h>
// oleacc.h needs windows.h before it.
#include <oleacc.h>

#include <atomic>
#include <functional>

class DrawGrid;

// Runs call on the thread of hwnd, a draw grid's window: at once on that
// thread, else through kCallOnGridThread sent to it, which the grid's window
// answers by running the call. Assistive technology calls in on threads of
// its own (UI Automation always does), and the grid is for its thread only.
// Returns false if the window is gone or did not answer within seconds.
bool callOnGridThread(HWND hwnd, const std::function<void()>& call);
// The message callOnGridThread sends: lParam points to the call.
inline constexpr UINT kCallOnGridThread = WM_USER + 1;
// The grid window's answer to kCallOnGridThread: runs the call lParam points
// to if callOnGridThread is waiting for it, and returns whether it ran. Any
// other lParam runs nothing: one sent by another process, which points into
// nothing of ours, or one that arrives after its sender gave up waiting.
bool runCallSentToGrid(LPARAM lParam);

// The draw grid's client object for MSAA (OBJID_CLIENT): a table whose
// children 1 .. colCount * rowCount are its cells as simple elements, row by
// row (child id = row * colCount + col + 1), each a cell named, described,
// located and toggled as toolkit::AccessibleGridTexts and the grid say. The
// grid makes it on the first WM_GETOBJECT and detaches it when its window
// goes; clients holding it then get CO_E_OBJNOTCONNECTED. Every call runs on
// the grid's thread, as the grid does.
class GridAccessible final : public IAccessible {
 public:
  explicit GridAccessible(DrawGrid* grid);
  GridAccessible(const GridAccessible&) = delete;
  GridAccessible& operator=(const GridAccessible&) = delete;
  GridAccessible(GridAccessible&&) = delete;
  GridAccessible& operator=(GridAccessible&&) = delete;

  // The grid is going: from now on every call fails.
  void detach();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch: not offered, as most MSAA servers do not.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argError) override;

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 private:
  ~GridAccessible();

  // Runs call on the grid's thread while the grid is there; else
  // CO_E_OBJNOTCONNECTED.
  template <typename Call>
  HRESULT onGrid(const Call& call);
  // The cell a child id names, if any: -1 for the grid itself (CHILDID_SELF).
  // E_INVALIDARG for anything else.
  HRESULT childIndex(const VARIANT& child, LONG* index) const;

  std::atomic<ULONG> m_refs{1};
  DrawGrid* m_grid;  // null once detached; touched on the grid's thread only
  HWND m_hwnd;
  // The standard client object of the grid's window, for its parent and the
  // grid's own place among its siblings.
  IAccessible* m_standard = nullptr;
};

#endif  // VORLA_TOOLKIT_WIN32_GRIDACCESSIBLE_H
