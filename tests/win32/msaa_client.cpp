// A screen reader's MSAA call on a running vorla, for the end-to-end tests
// that then look at the screen:
//
//   msaa_client toggle <col> <row>
//
// finds the grid of the vorla window on this desktop, calls the default
// action of cell (col, row) through its client object and prints the
// cell's name afterwards. Exits 0 if all of that worked.
#include <windows.h>
// oleacc.h needs windows.h before it.
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kColumns = 80;

BOOL CALLBACK findGrid(HWND top, LPARAM data) {
  HWND grid = FindWindowExW(top, nullptr, L"VorlaDrawGrid", nullptr);
  if (grid == nullptr) return TRUE;
  *reinterpret_cast<HWND*>(data) = grid;
  return FALSE;
}

int toggle(int col, int row) {
  HWND grid = nullptr;
  EnumWindows(findGrid, reinterpret_cast<LPARAM>(&grid));
  if (grid == nullptr) {
    std::fputs("no vorla grid on this desktop\n", stderr);
    return 1;
  }
  IAccessible* table = nullptr;
  if (FAILED(AccessibleObjectFromWindow(grid, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible), reinterpret_cast<void**>(&table)))) {
    std::fputs("no client object\n", stderr);
    return 1;
  }
  VARIANT cell{};
  VariantInit(&cell);
  cell.vt = VT_I4;
  cell.lVal = row * kColumns + col + 1;
  const HRESULT done = table->accDoDefaultAction(cell);
  BSTR name = nullptr;
  const HRESULT named = table->get_accName(cell, &name);
  if (SUCCEEDED(done) && SUCCEEDED(named)) std::printf("%ls\n", name);
  SysFreeString(name);
  table->Release();
  return SUCCEEDED(done) && SUCCEEDED(named) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 || std::wcscmp(argv[1], L"toggle") != 0) {
    std::fputs("usage: msaa_client toggle <col> <row>\n", stderr);
    return 2;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  const int result = toggle(std::wcstol(argv[2], nullptr, 10), std::wcstol(argv[3], nullptr, 10));
  CoUninitialize();
  return result;
}
