#ifndef VORLA_TOOLKIT_WIN32_DIALOGFORM_H
#define VORLA_TOOLKIT_WIN32_DIALOGFORM_H

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "control.h"
#include "toolkit/core/commands.h"
#include "toolkit/core/form.h"

class DropTarget;

// A fixed-size top-level window with a dialog frame: a title bar with the
// caption and a close button, no sizing border, no minimise or maximise
// button, a system menu with Move and Close only. Its buttons' "&" letters
// are accelerators (see runMessageLoop). The window exists, hidden, from
// construction on; show() shows it. When it closes, it silences everything
// it owns, so that events still queued reach no handler. The edit keys
// (Ctrl+C, Ctrl+V, Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z) from any focus (see runMessageLoop) and text or a
// file dropped anywhere on it go to its handlers; its message boxes open from its window procedure,
// one at a time. The thread that makes it has OLE initialised for the
// form's life, for the drops. It is shown at a whole scale of the layout
// (toolkit/core/screenfit.h) on the monitor's work area, chosen again when
// the window moves to a monitor of other dots per inch (WM_DPICHANGED).
class DialogForm : public Control {
 public:
  using CloseAction = toolkit::CloseAction;

  DialogForm();
  ~DialogForm() override;
  DialogForm(const DialogForm&) = delete;
  DialogForm& operator=(const DialogForm&) = delete;
  DialogForm(DialogForm&&) = delete;
  DialogForm& operator=(DialogForm&&) = delete;

  void setCaption(const char* caption);
  // The frame's top-left and the client size in the layout's own pixels;
  // the size comes first, before any control is made.
  void setFormPosition(toolkit::Point framePosition);
  void setClientSize(toolkit::Size size);
  int scale() const override { return m_scale; }
  // The executable's application icon (icon group 1, whatever the name).
  void setIcon(const char* name);
  void setTabOrder(std::span<Control* const> controls);
  void setOnCreate(std::function<void()> handler) { m_onCreate = std::move(handler); }
  void setOnClose(std::function<void(CloseAction&)> handler) { m_onClose = std::move(handler); }
  void setOnCopy(std::function<void()> handler) { m_edit.copy = std::move(handler); }
  void setOnPaste(std::function<void()> handler) { m_edit.paste = std::move(handler); }
  void setOnUndo(std::function<void()> handler) { m_edit.undo = std::move(handler); }
  void setOnRedo(std::function<void()> handler) { m_edit.redo = std::move(handler); }
  // UTF-8.
  void setOnDropText(std::function<void(const std::string&)> handler) {
    m_onDropText = std::move(handler);
  }
  void setOnDropFile(std::function<void(const std::filesystem::path::string_type&)> handler) {
    m_onDropFile = std::move(handler);
  }
  // Shows text (UTF-8) in a modal message box of the form once the calling
  // handler has returned, after the boxes asked for before it.
  void showMessage(std::string text);
  // Runs the create handler; the subclass calls it last in its constructor.
  void created();

  // Shows and activates the window, the focus on the first control in tab
  // order that takes it.
  void show();
  // Whether the form has closed: from then on no handler runs any more.
  bool isClosed() const { return m_closed; }

  // Clicks the first enabled, visible button in tab order whose
  // accelerator the typed character is; returns whether one was clicked.
  bool clickMnemonic(char32_t typed, toolkit::Modifiers modifiers);
  // Runs the copy or paste handler, unless the form has closed.
  void runEditCommand(toolkit::EditCommand command);

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void place();
  // Takes scale, lays the controls out again where it changed, and puts the
  // frame's top-left at frameAt (screen pixels) with the form's own size at
  // that scale.
  void applyScale(int scale, toolkit::Point frameAt);
  void showNextMessage();

  std::function<void()> m_onCreate;
  std::function<void(CloseAction&)> m_onClose;
  toolkit::EditHandlers m_edit;
  std::function<void(const std::string&)> m_onDropText;
  std::function<void(const std::filesystem::path::string_type&)> m_onDropFile;
  toolkit::MessageQueue m_messages;
  DropTarget* m_dropTarget = nullptr;  // registered with the window while it exists
  bool m_oleInitialized = false;
  toolkit::Point m_position;
  toolkit::Size m_clientSize;
  int m_scale = 1;
  std::vector<Control*> m_tabOrder;
  HWND m_lastFocus = nullptr;
  bool m_closed = false;
  HICON m_bigIcon = nullptr;
  HICON m_smallIcon = nullptr;
};

// Runs the message loop of the program's one form until it has closed;
// returns the exit status that PostQuitMessage gave. The edit keys go to
// the form's edit commands wherever its focus is, before the focused
// control or the dialog manager sees them, and type no character.
int runMessageLoop(DialogForm& form);

#endif  // VORLA_TOOLKIT_WIN32_DIALOGFORM_H
