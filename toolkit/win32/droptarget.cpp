/*
 * Answers OLE's drag calls for one window and passes a dropped file or text to a handler.
 * DragEnter works out what the data offers and keeps it in m_offered, from which DragOver answers
 * without asking the data again; DragLeave and Drop clear it. Drop judges the data afresh and runs
 * the handler before it returns, so the drag's source waits for the handler.
 */
#include "droptarget.h"

#include <shellapi.h>

#include <utility>

#include "clipboard.h"

namespace {

FORMATETC formatOf(CLIPFORMAT format) {
  return {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// The number of files in the data's CF_HDROP, and the first of them.
int droppedFiles(IDataObject* data, std::filesystem::path::string_type* first = nullptr) {
  FORMATETC format = formatOf(CF_HDROP);
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return 0;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): TYMED_HGLOBAL was asked for
  auto* drop = static_cast<HDROP>(medium.hGlobal);
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const auto count = static_cast<int>(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0));
  if (first != nullptr && count > 0) {
    // The first call gives the length without the terminator, the second needs room for it: a name
    // of 5 characters passes 6, and the final null lands on the string's own terminator.
    std::wstring name(DragQueryFileW(drop, 0, nullptr, 0), L'\0');
    DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size() + 1));
    *first = std::move(name);
  }
  ReleaseStgMedium(&medium);
  return count;
}

bool offersText(IDataObject* data) {
  FORMATETC format = formatOf(CF_UNICODETEXT);
  // Only asks whether the format is there; no data is transferred.
  return data->QueryGetData(&format) == S_OK;
}

std::string droppedText(IDataObject* data) {
  FORMATETC format = formatOf(CF_UNICODETEXT);
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return {};
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): TYMED_HGLOBAL was asked for
  std::string text = textOfGlobal(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return text;
}

toolkit::DropKind kindOf(IDataObject* data) {
  return toolkit::dropKind(droppedFiles(data), offersText(data));
}

}  // namespace

DropTarget::DropTarget(HWND window, TextHandler onText, FileHandler onFile)
    : m_window(window), m_onText(std::move(onText)), m_onFile(std::move(onFile)) {}

HRESULT DropTarget::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDropTarget))) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG DropTarget::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

ULONG DropTarget::Release() {
  const LONG references = InterlockedDecrement(&m_references);
  if (references == 0) delete this;
  // The count comes from the local copy, as the object may be gone by now.
  return static_cast<ULONG>(references);
}

DWORD DropTarget::effectFor(toolkit::DropKind kind, DWORD allowed) const {
  if (kind == toolkit::DropKind::None || IsWindowEnabled(m_window) == FALSE) return DROPEFFECT_NONE;
  // A source allowing copy and move (1 | 2) gets copy (1); one allowing only move (2) gets 0,
  // which is DROPEFFECT_NONE.
  return allowed & DROPEFFECT_COPY;
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD /*keyState*/, POINTL /*point*/,
                              DWORD* effect) {
  m_offered = kindOf(data);
  *effect = effectFor(m_offered, *effect);
  return S_OK;
}

HRESULT DropTarget::DragOver(DWORD /*keyState*/, POINTL /*point*/, DWORD* effect) {
  *effect = effectFor(m_offered, *effect);
  return S_OK;
}

HRESULT DropTarget::DragLeave() {
  m_offered = toolkit::DropKind::None;
  return S_OK;
}

HRESULT DropTarget::Drop(IDataObject* data, DWORD /*keyState*/, POINTL /*point*/, DWORD* effect) {
  m_offered = toolkit::DropKind::None;
  std::filesystem::path::string_type file;
  const toolkit::DropKind kind = toolkit::dropKind(droppedFiles(data, &file), offersText(data));
  *effect = effectFor(kind, *effect);
  // A refused drop is still a handled call: it reports no effect, returns S_OK and runs no
  // handler.
  if (*effect == DROPEFFECT_NONE) return S_OK;
  switch (kind) {
    case toolkit::DropKind::File:
      if (m_onFile) m_onFile(file);
      break;
    case toolkit::DropKind::Text:
      if (m_onText) m_onText(droppedText(data));
      break;
    case toolkit::DropKind::None:
      break;
  }
  return S_OK;
}
