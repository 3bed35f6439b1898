#ifndef VORLA_TOOLKIT_NATIVECLOSEWATCHER_H
#define VORLA_TOOLKIT_NATIVECLOSEWATCHER_H

#include <QAbstractNativeEventFilter>

class QWidget;

// Closes a top-level widget whose native window was destroyed from outside
// (on X11, by another client), so that the program ends as if the user had
// closed it, instead of running on without a window.
class NativeCloseWatcher : public QAbstractNativeEventFilter {
 public:
  explicit NativeCloseWatcher(QWidget* window);
  ~NativeCloseWatcher() override;
  Q_DISABLE_COPY_MOVE(NativeCloseWatcher)

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget* m_window;
};

#endif  // VORLA_TOOLKIT_NATIVECLOSEWATCHER_H
