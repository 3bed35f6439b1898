#ifndef VORLA_TOOLKIT_QT_CONTROL_H
#define VORLA_TOOLKIT_QT_CONTROL_H

#include <QRect>
#include <QWidget>

#include "toolkit/core/geometry.h"
#include "toolkit/core/input.h"

// Every component with a window of its own: in Qt, a widget.
using Control = QWidget;

// The component's name (its objectName).
void setName(QObject* component, const char* name);
// Places control in its parent's client area.
void setBounds(Control* control, const toolkit::Rect& bounds);

// Between Qt's types and the toolkit core's.
inline QRect toQRect(const toolkit::Rect& r) { return {r.left, r.top, r.width(), r.height()}; }
inline toolkit::Rect toRect(const QRect& r) {
  return toolkit::Rect::withSize(r.x(), r.y(), r.width(), r.height());
}
inline toolkit::Point toPoint(const QPoint& p) { return {p.x(), p.y()}; }
toolkit::Key toKey(int qtKey);
toolkit::Modifiers toModifiers(Qt::KeyboardModifiers modifiers);
toolkit::MouseButton toMouseButton(Qt::MouseButton button);

#endif  // VORLA_TOOLKIT_QT_CONTROL_H
