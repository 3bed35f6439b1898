#ifndef VORLA_TOOLKIT_QT_DIALOGFORM_H
#define VORLA_TOOLKIT_QT_DIALOGFORM_H

#include <QWidget>
#include <functional>
#include <memory>
#include <span>

#include "control.h"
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
// and a native window destroyed from outside closes it too.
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

 private:
  void focusFirstControl();

  Accelerators* m_accelerators;
  std::unique_ptr<NativeCloseWatcher> m_closeWatcher;
  bool m_shown = false;
  bool m_closed = false;
};

#endif  // VORLA_TOOLKIT_QT_DIALOGFORM_H
