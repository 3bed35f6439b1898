#ifndef VORLA_TOOLKIT_QT_DIALOGFORM_H
#define VORLA_TOOLKIT_QT_DIALOGFORM_H

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "control.h"
#include "toolkit/core/commands.h"
#include "toolkit/core/form.h"
#include "toolkit/core/geometry.h"

class Accelerators;
class NativeCloseWatcher;

// A top-level form with a dialog frame: title bar, system menu and close
// button, no minimise or maximise button, fixed at the size its layout gave
// it and placed with its frame's top-left corner at the form position. Its
// children's "&" letters work as accelerators. The form announces its
// creation (onCreate, once the subclass calls created() with its layout
// loaded) and its close (onClose); once closed, its components stay silent
// (their signals blocked), so events still queued at the close never reach
// the handlers. Alt+F4 closes it also where no window manager does that,
// and a native window destroyed from outside closes it too. Ctrl+C,
// Ctrl+V, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, wherever the focus is, and text or a file dropped on it
// go to its handlers; its message boxes open from the event loop, one at a time.
class DialogForm : public QWidget {
  Q_OBJECT

 public:
  using CloseAction = toolkit::CloseAction;
  using enum toolkit::CloseAction;

  DialogForm();
  ~DialogForm() override;
  Q_DISABLE_COPY_MOVE(DialogForm)

  // UTF-8.
  void setCaption(const char* caption);
  void setFormPosition(toolkit::Point position);
  void setClientSize(toolkit::Size size);
  // The application icon name, in every size the resources hold
  // (":/icons/<name>-<size>.png").
  void setIcon(const char* name);
  // The tab order, first control first.
  void setTabOrder(std::span<Control* const> controls);
  void setOnCreate(std::function<void()> handler);
  void setOnClose(std::function<void(CloseAction&)> handler);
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
  bool isClosed() const { return m_closed; }
  void setVisible(bool visible) override;

 signals:
  void onCreate();
  // action arrives as caFree; caNone keeps the form open.
  void onClose(DialogForm::CloseAction& action);

 protected:
  // The subclass calls it once its layout is loaded.
  void created() { emit onCreate(); }
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void focusFirstControl();
  void editCommand(toolkit::EditCommand command);
  void scheduleNextMessage();
  void showNextMessage();

  Accelerators* m_accelerators;
  std::unique_ptr<NativeCloseWatcher> m_closeWatcher;
  toolkit::EditHandlers m_edit;
  std::function<void(const std::string&)> m_onDropText;
  std::function<void(const std::filesystem::path::string_type&)> m_onDropFile;
  toolkit::MessageQueue m_messages;
  QTimer m_nextMessage;
  bool m_shown = false;
  bool m_closed = false;
};

#endif  // VORLA_TOOLKIT_QT_DIALOGFORM_H
