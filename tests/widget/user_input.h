// Input to the window as data, for tables of cases and for the model test:
// a mouse button, the pointer, a key or the wheel. WindowTest::send()
// delivers it through the window's QWindow, as the window system would.
#ifndef VORLA_TESTS_WINDOW_USER_INPUT_H
#define VORLA_TESTS_WINDOW_USER_INPUT_H

#include <QPoint>
#include <Qt>

#include <ostream>
#include <string>

struct UserInput {
  // The four button actions first, in this order: WindowTest::send looks them up.
  enum class Kind { Press, Release, Click, DoubleClick, Move, Key, Wheel };
  Kind kind = Kind::Move;
  QPoint point;  // window coordinates; for the wheel, where the pointer is
  Qt::MouseButton button = Qt::NoButton;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
  int delta = 0;  // of a wheel turn: 120 is one notch away from the user
};

namespace user_input {

UserInput press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {});
UserInput release(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {});
UserInput click(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {});
UserInput doubleClick(QPoint p, Qt::KeyboardModifiers m = {});
UserInput move(QPoint p);
UserInput key(Qt::Key k, Qt::KeyboardModifiers m = {});
UserInput wheel(QPoint p, int delta, Qt::KeyboardModifiers m = {});

// The buttons in tab order, for reports.
inline constexpr const char* kButtonNames[] = {"Next", "Start", "Stopp", "Leer", "Zufall"};

// Where a window point lies: a cell, the grid's edge, a button, outside.
std::string describe(QPoint p);

}  // namespace user_input

// E.g. "click Shift+left at (45,29) cell (4,1)", "key Ctrl+End".
std::ostream& operator<<(std::ostream& os, const UserInput& in);

#endif  // VORLA_TESTS_WINDOW_USER_INPUT_H
