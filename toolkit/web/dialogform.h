#ifndef VORLA_TOOLKIT_WEB_DIALOGFORM_H
#define VORLA_TOOLKIT_WEB_DIALOGFORM_H

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "control.h"
#include "toolkit/core/commands.h"
#include "toolkit/core/form.h"

// The page's one form: its client area at the page's top-left, the title
// the page's. Its buttons' "&" letters are accelerators; Ctrl+Z, Ctrl+Y and
// Ctrl+Shift+Z, wherever the focus is, go to its handlers, and so do the
// page's copy and paste events (Ctrl+C, Ctrl+V) and text or a file dropped
// anywhere on the page. Its message boxes are modal dialogs, opened from
// the event loop one at a time. Leaving the page closes it.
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
  // The page has no frame to place: the client area is the page's top-left.
  void setFormPosition(toolkit::Point framePosition);
  void setClientSize(toolkit::Size size);
  // The page's icon is in its head already: it names vorla's own.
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
  void showMessage(std::string text);
  bool isClosed() const { return m_closed; }
  // Focuses the first control in tab order and paints.
  void show();

  // The text of the paste event being handled; none outside one, or when
  // it brought no text.
  static const std::optional<std::string>& pastedText() { return s_pasted; }

 protected:
  void created();
  bool handleEvent(const WebEvent& event) override;

 private:
  bool keyDown(const WebEvent& event);
  bool tabFrom(int step);
  void close();
  static void showNextMessage(void* form);

  std::string m_caption;
  std::vector<Control*> m_tabOrder;
  std::function<void()> m_onCreate;
  std::function<void(CloseAction&)> m_onClose;
  toolkit::EditHandlers m_edit;
  std::function<void(const std::string&)> m_onDropText;
  std::function<void(const std::filesystem::path::string_type&)> m_onDropFile;
  toolkit::MessageQueue m_messages;
  bool m_closed = false;
  static std::optional<std::string> s_pasted;
};

#endif  // VORLA_TOOLKIT_WEB_DIALOGFORM_H
