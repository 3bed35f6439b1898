#ifndef VORLA_TOOLKIT_WIN32_DROPTARGET_H
#define VORLA_TOOLKIT_WIN32_DROPTARGET_H

#include <windows.h>
// The OLE interfaces, which WIN32_LEAN_AND_MEAN leaves out of windows.h.
#include <ole2.h>

#include <filesystem>
#include <functional>
#include <string>

#include "toolkit/core/commands.h"

// The OLE drop target of a window, and so of its children: takes one local
// file (CF_HDROP) or text (CF_UNICODETEXT), as toolkit::dropKind decides,
// as a copy, and hands it to its handlers. It refuses what dropKind
// refuses, and everything while its window is disabled, as while a modal
// box of that window is open. Reference counted: made with one reference,
// deleted by the last Release.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor): only Release deletes it
class DropTarget final : public IDropTarget {
 public:
  using TextHandler = std::function<void(const std::string&)>;
  using FileHandler = std::function<void(const std::filesystem::path::string_type&)>;

  DropTarget(HWND window, TextHandler onText, FileHandler onFile);
  DropTarget(const DropTarget&) = delete;
  DropTarget& operator=(const DropTarget&) = delete;
  DropTarget(DropTarget&&) = delete;
  DropTarget& operator=(DropTarget&&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                      DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point,
                                 DWORD* effect) override;

 private:
  ~DropTarget() = default;
  // The effect to answer for what the drag offers, given the effects the
  // source allows.
  DWORD effectFor(toolkit::DropKind kind, DWORD allowed) const;

  LONG m_references = 1;
  HWND m_window;
  TextHandler m_onText;
  FileHandler m_onFile;
  toolkit::DropKind m_offered = toolkit::DropKind::None;  // by the drag over the window
};

#endif  // VORLA_TOOLKIT_WIN32_DROPTARGET_H
