// A small model of the window for the model test: the fields A and B, the
// grid's current cell, the focus, the timer's enabled flag, the pointer and
// the drag. It follows each input by the rules the window must keep,
// written down from the window's numbers alone: it shares no code with the
// grid or the form it is checked against.
#ifndef VORLA_TESTS_WINDOW_WINDOW_MODEL_H
#define VORLA_TESTS_WINDOW_WINDOW_MODEL_H

#include <QPoint>
#include <Qt>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "life_reference.h"
#include "user_input.h"
#include "window_layout.h"

namespace window_model {

using life::Cell;
using life::Field;

inline constexpr int kLastCol = life::kColumns - 1;
inline constexpr int kLastRow = life::kRows - 1;
inline constexpr int kPage = life::kRows - 1;  // the rows the grid shows at once, less one

// Focus targets in tab order: the five buttons, then the grid.
enum Target { kNext, kStart, kStopp, kLeer, kZufall, kSpielfeld, kTargets };
inline constexpr int kButtons = window_layout::kButtonCount;
inline constexpr Qt::Key kAccelerators[] = {Qt::Key_N, Qt::Key_S, Qt::Key_P, Qt::Key_L, Qt::Key_Z};
const char* targetName(int target);

// One step of a run: input from the user, or what the program or the clock
// does by itself, or a turn of the event loop.
struct Input {
  enum class Kind { User, ButtonClick, Tick, Settle };
  const char* name = "";  // the table entry that made it
  Kind kind = Kind::Settle;
  UserInput user;          // Kind::User
  int target = 0;          // Kind::ButtonClick: the button whose click() is called
  std::uint32_t tick = 0;  // the millisecond tick while it is handled
};

// What the input does, and the millisecond tick where it may click "&Zufall".
std::ostream& operator<<(std::ostream& os, const Input& in);

struct Model {
  Field a;
  Field b;
  Cell current{0, 0};
  int focus = kNext;
  bool timerEnabled = false;      // each run starts with the timer stopped
  int ticks = 0;                  // timer ticks sent so far
  std::optional<QPoint> pointer;  // unknown until the first mouse event
  bool dragging = false;          // the grid had a left press on its client area
  Cell pressed{};
  bool movedOff = false;             // at the last movement the pointer was off the pressed cell
  std::optional<int> pressedButton;  // the button a held left press began on
  std::vector<Cell> named;           // the cells named by the last input

  // The cell a window point names: the strips belong to the last column and
  // row, points beyond the grid to the nearest cell.
  static Cell cellAt(QPoint p);
  static std::optional<int> buttonAt(QPoint p);

  // Presses only while no left press is held, releases only while one is.
  bool accepts(const Input& in) const;
  void apply(const Input& in);

 private:
  void apply(const UserInput& in);
  // One select-cell notification: inverts the cell, which becomes current.
  void notify(Cell c);
  void click(int button);
  // The pointer. Qt turns a press or release away from the last position
  // into a move there first.
  void pointerTo(QPoint p);
  void press(Qt::MouseButton button, QPoint p);
  void release(Qt::MouseButton button, QPoint p);
  // Keys. Tab order and the row of buttons both wrap.
  void key(Qt::Key k, Qt::KeyboardModifiers mods);
  void moveFocus(bool forward);
  void navigate(Qt::Key k, Qt::KeyboardModifiers mods);
  // The grid names the cell it moves to twice: once leaving the old one,
  // once entering the new one, which may be the same.
  void moveCurrentBy(int cols, int rows);
  // One wheel step over the grid: away from the user (delta > 0) moves up,
  // or left with Ctrl.
  void wheel(int delta, bool ctrl);

  std::uint32_t m_tick = 0;  // what Zufall reads during the input being followed
};

}  // namespace window_model

#endif  // VORLA_TESTS_WINDOW_WINDOW_MODEL_H
