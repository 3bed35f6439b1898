/*
 * Listens to the application's native events and, in an XCB build, closes the watched widget once
 * its X window is reported destroyed. The filter returns false in each case, so Qt still handles
 * the event.
 */
#include "nativeclosewatcher.h"

#include <QCoreApplication>
#include <QWidget>

#ifdef VORLA_HAVE_XCB
#include <xcb/xcb.h>
#endif

NativeCloseWatcher::NativeCloseWatcher(QWidget* window) : m_window(window) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

NativeCloseWatcher::~NativeCloseWatcher() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool NativeCloseWatcher::nativeEventFilter(const QByteArray& eventType, void* message,
                                           qintptr* /*result*/) {
#ifdef VORLA_HAVE_XCB
  // winId() below would create a native window for a widget that has none, so such a widget is
  // passed over first.
  if (eventType != "xcb_generic_event_t" || !m_window->testAttribute(Qt::WA_WState_Created))
    return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks events sent by a client, so it is masked off.
  if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  if (destroyed->window != m_window->winId()) return false;
  // Not from inside the platform's event handling: close once it is done.
  QMetaObject::invokeMethod(m_window, "close", Qt::QueuedConnection);
#else
  Q_UNUSED(eventType);
  Q_UNUSED(message);
#endif
  return false;
}
