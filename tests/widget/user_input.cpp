/*
 * Builds UserInput values and turns them, and the points in them, into readable text for reports.
 * The builder functions set the fields their kind of input uses and leave the others at neutral
 * values. On output, operator<< joins the modifier prefix, the button name and the text of
 * describe(), which places a point by the rectangles in window_layout. Nothing here keeps state or
 * touches a window.
 */
#include "user_input.h"

#include <QKeyCombination>
#include <QKeySequence>
#include <QRect>

#include <sstream>

#include "window_layout.h"

namespace user_input {

namespace {

UserInput mouse(UserInput::Kind kind, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
  UserInput in;
  in.kind = kind;
  in.point = p;
  in.button = b;
  in.modifiers = m;
  return in;
}

// "Ctrl+Shift+" or nothing, as Qt spells shortcuts.
std::string modifierPrefix(Qt::KeyboardModifiers m) {
  // Joining the modifiers with key 0 leaves the text ending in its plus sign, ready for a button
  // name or a wheel delta to follow.
  return QKeySequence(QKeyCombination(m, Qt::Key(0))).toString().toStdString();
}

std::string buttonName(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return "left";
    case Qt::RightButton:
      return "right";
    case Qt::MiddleButton:
      return "middle";
    default:
      // Other buttons show their Qt flag value, so Qt::NoButton reads "button 0".
      return "button " + std::to_string(static_cast<int>(b));
  }
}

}  // namespace

UserInput press(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
  return mouse(UserInput::Kind::Press, p, b, m);
}
UserInput release(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
  return mouse(UserInput::Kind::Release, p, b, m);
}
UserInput click(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
  return mouse(UserInput::Kind::Click, p, b, m);
}
UserInput doubleClick(QPoint p, Qt::KeyboardModifiers m) {
  return mouse(UserInput::Kind::DoubleClick, p, Qt::LeftButton, m);
}
UserInput move(QPoint p) { return mouse(UserInput::Kind::Move, p, Qt::NoButton, {}); }
UserInput key(Qt::Key k, Qt::KeyboardModifiers m) {
  UserInput in;
  in.kind = UserInput::Kind::Key;
  in.key = k;
  in.modifiers = m;
  return in;
}
UserInput wheel(QPoint p, int delta, Qt::KeyboardModifiers m) {
  UserInput in = mouse(UserInput::Kind::Wheel, p, Qt::NoButton, m);
  in.delta = delta;
  return in;
}

std::string describe(QPoint p) {
  using window_layout::kCells;
  using window_layout::kCellSize;
  std::ostringstream s;
  s << "(" << p.x() << "," << p.y() << ")";
  // The cells lie within the client area and that within the grid, so the tests go from the inside
  // out; a wider rectangle tested first would hide the narrower ones.
  if (kCells.contains(p)) {
    const QPoint c = p - kCells.topLeft();
    // contains() has ruled out negative offsets, so plain division finds the cell: with cells of
    // 10 x 20, an offset of (43,27) gives cell (4,1).
    s << " cell (" << c.x() / kCellSize.width() << "," << c.y() / kCellSize.height() << ")";
  } else if (window_layout::kGridClient.contains(p)) {
    s << " beside the cells";
  } else if (window_layout::kGrid.contains(p)) {
    s << " grid edge";
  } else if (!QRect(QPoint(0, 0), window_layout::kClientSize).contains(p)) {
    s << " outside the window";
  } else {
    for (int i = 0; i < window_layout::kButtonCount; ++i) {
      // The index i serves both tables, so kButtonNames must keep the order of buttonRect(). A
      // point on no button adds no text.
      if (window_layout::buttonRect(i).contains(p)) s << " on " << kButtonNames[i];
    }
  }
  return s.str();
}

}  // namespace user_input

std::ostream& operator<<(std::ostream& os, const UserInput& in) {
  using user_input::buttonName;
  using user_input::describe;
  using user_input::modifierPrefix;
  // Made for every kind, but only the four button actions print it; a key or a wheel turn spells
  // its modifiers itself.
  const std::string mouse = modifierPrefix(in.modifiers) + buttonName(in.button);
  switch (in.kind) {
    case UserInput::Kind::Press:
      return os << "press " << mouse << " at " << describe(in.point);
    case UserInput::Kind::Release:
      return os << "release " << mouse << " at " << describe(in.point);
    case UserInput::Kind::Click:
      return os << "click " << mouse << " at " << describe(in.point);
    case UserInput::Kind::DoubleClick:
      return os << "double click " << mouse << " at " << describe(in.point);
    case UserInput::Kind::Move:
      return os << "move to " << describe(in.point);
    case UserInput::Kind::Key:
      return os << "key "
                << QKeySequence(QKeyCombination(in.modifiers, in.key)).toString().toStdString();
    case UserInput::Kind::Wheel:
      return os << "wheel " << modifierPrefix(in.modifiers) << in.delta << " at "
                << describe(in.point);
  }
  return os;
}
