#ifndef VORLA_TOOLKIT_DIALOGFORM_H
#define VORLA_TOOLKIT_DIALOGFORM_H

#include <QPoint>
#include <QWidget>

#include <memory>

class Accelerators;
class NativeCloseWatcher;

// A top-level form with a dialog frame: title bar, system menu and close
// button, no minimise or maximise button, fixed at the size its layout gave
// it and placed with its frame's top-left corner at formPosition. Its
// children's "&" letters work as accelerators. The form announces its
// creation (onCreate, emitted by the subclass once its layout is loaded) and
// its close (onClose); once closed, its components stay silent, so events
// still queued at the close never reach the handlers. Alt+F4 closes it also
// where no window manager does that, and a native window destroyed from
// outside closes it too.
class DialogForm : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QPoint formPosition READ formPosition WRITE setFormPosition)

 public:
  enum CloseAction { caNone, caHide, caFree, caMinimize };
  Q_ENUM(CloseAction)

  explicit DialogForm(QWidget* parent = nullptr);
  ~DialogForm() override;
  Q_DISABLE_COPY_MOVE(DialogForm)

  QPoint formPosition() const { return m_position; }
  void setFormPosition(const QPoint& position);
  bool isClosed() const { return m_closed; }
  void setVisible(bool visible) override;

 signals:
  void onCreate();
  // action arrives as caFree; caNone keeps the form open.
  void onClose(DialogForm::CloseAction& action);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void focusFirstControl();

  Accelerators* m_accelerators;
  std::unique_ptr<NativeCloseWatcher> m_closeWatcher;
  QPoint m_position;
  bool m_shown = false;
  bool m_closed = false;
};

#endif  // VORLA_TOOLKIT_DIALOGFORM_H
