// The part of UI Automation's provider API that mingw-w64 (10) lacks: its
// <uiautomation.h> does not compile as C++ (uiautomationcoreapi.h names a
// parameter `new`), and its headers leave out the Grid, GridItem, Table,
// TableItem and Toggle provider interfaces, the control type and event ids
// and the provider functions. Declared here once, as the Windows SDK
// declares them; the import library for the functions is made from
// uiautomationcore.def at build time (see CMakeLists.txt).
#ifndef VORLA_TOOLKIT_WIN32_UIAPROVIDER_API_H
#define VORLA_TOOLKIT_WIN32_UIAPROVIDER_API_H

#include <windows.h>
// These need windows.h before them.
#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

// uiautomationcoreapi.h
inline constexpr LONG UiaRootObjectId = -25;
inline constexpr int UiaAppendRuntimeId = 3;
// The errors a provider gives for an element that is gone and for a call
// that cannot be carried out now.
inline constexpr HRESULT UIA_E_ELEMENTNOTAVAILABLE = static_cast<HRESULT>(0x80040201);
inline constexpr HRESULT UIA_E_INVALIDOPERATION = static_cast<HRESULT>(0x80131509);

// uiautomationclient.h of the Windows SDK: control types and events.
inline constexpr CONTROLTYPEID UIA_DataItemControlTypeId = 50029;
inline constexpr CONTROLTYPEID UIA_TableControlTypeId = 50036;
inline constexpr EVENTID UIA_AutomationFocusChangedEventId = 20005;

enum ToggleState { ToggleState_Off = 0, ToggleState_On = 1, ToggleState_Indeterminate = 2 };
enum RowOrColumnMajor {
  RowOrColumnMajor_RowMajor = 0,
  RowOrColumnMajor_ColumnMajor = 1,
  RowOrColumnMajor_Indeterminate = 2
};

MIDL_INTERFACE("b17d6187-0907-464b-a168-0ef17a1572b1")
IGridProvider : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE GetItem(int row, int column,
                                            IRawElementProviderSimple** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RowCount(int* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ColumnCount(int* count) = 0;
};
__CRT_UUID_DECL(IGridProvider, 0xb17d6187, 0x0907, 0x464b, 0xa1, 0x68, 0x0e, 0xf1, 0x7a, 0x15, 0x72,
                0xb1)

MIDL_INTERFACE("d02541f1-fb81-4d64-ae32-f520f8a6dbd1")
IGridItemProvider : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE get_Row(int* row) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Column(int* column) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RowSpan(int* span) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* span) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple * *grid) = 0;
};
__CRT_UUID_DECL(IGridItemProvider, 0xd02541f1, 0xfb81, 0x4d64, 0xae, 0x32, 0xf5, 0x20, 0xf8, 0xa6,
                0xdb, 0xd1)

MIDL_INTERFACE("9c860395-97b3-490a-b52a-858cc22af166")
ITableProvider : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY * *headers) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY * *headers) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(RowOrColumnMajor * major) = 0;
};
__CRT_UUID_DECL(ITableProvider, 0x9c860395, 0x97b3, 0x490a, 0xb5, 0x2a, 0x85, 0x8c, 0xc2, 0x2a,
                0xf1, 0x66)

MIDL_INTERFACE("b9734fa6-771f-4d78-9c90-2517999349cd")
ITableItemProvider : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY * *headers) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY * *headers) = 0;
};
__CRT_UUID_DECL(ITableItemProvider, 0xb9734fa6, 0x771f, 0x4d78, 0x9c, 0x90, 0x25, 0x17, 0x99, 0x93,
                0x49, 0xcd)

MIDL_INTERFACE("56d00bd0-c4f4-433c-a836-1a52a57e0892")
IToggleProvider : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE Toggle() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ToggleState(ToggleState * state) = 0;
};
__CRT_UUID_DECL(IToggleProvider, 0x56d00bd0, 0xc4f4, 0x433c, 0xa8, 0x36, 0x1a, 0x52, 0xa5, 0x7e,
                0x08, 0x92)

extern "C" {
LRESULT WINAPI UiaReturnRawElementProvider(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                           IRawElementProviderSimple* provider);
HRESULT WINAPI UiaHostProviderFromHwnd(HWND hwnd, IRawElementProviderSimple** provider);
HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID id);
HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* provider,
                                                      PROPERTYID id, VARIANT oldValue,
                                                      VARIANT newValue);
BOOL WINAPI UiaClientsAreListening();
}

#endif  // VORLA_TOOLKIT_WIN32_UIAPROVIDER_API_H
