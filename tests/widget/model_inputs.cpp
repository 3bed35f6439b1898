/*
 * Draws one random input for the widget window, weighted by the state the model is in. randomInput
 * picks an entry from the drag table while the model is dragging and from the idle table
 * otherwise; the entry's function then draws points, buttons and modifiers and builds the Input.
 * Both tables lead on to the keyboard table. Every random value is a RapidCheck draw, so a
 * sequence can be replayed and shrunk, but the functions work only where RapidCheck is generating,
 * as inside rc::gen::exec.
 */
#include "model_inputs.h"

#include <rapidcheck.h>

#include <QRect>

#include <array>
#include <cstddef>
#include <cstdint>

namespace window_model {

namespace {

using window_layout::kCells;
using window_layout::kCellSize;
using window_layout::kClientSize;
using window_layout::kGrid;
using window_layout::kGridClient;

// Draws are made one statement (or one braced list) at a time, so that their
// order does not depend on the compiler.

int uniform(int lo, int hi) { return *rc::gen::inRange(lo, hi + 1); }
// chance(30) is true for the draws 0 to 29. Low draws mean true, so shrinking leads to the first
// branch of a chance(...) ? a : b.
bool chance(int percent) { return uniform(0, 99) < percent; }
// An item listed twice is drawn twice as often. The result refers into the caller's array, so a
// local array's item has to be copied before the array goes.
template <typename T, std::size_t N>
const T& pick(const T (&items)[N]) {
  return items[uniform(0, static_cast<int>(N) - 1)];
}

// A table of choices, each with its weight.
template <typename Make>
struct Choice {
  // Relative to the table's total, which need not be 100: the keyboard table adds up to 101.
  int weight;
  const char* name;
  Make make;
};

// Takes r through the table, less each weight passed. With weights 70, 15 and 15, r = 80 fails the
// first, becomes 10 and takes the second. The total must be above zero, or there is no range to
// draw from.
template <typename Make, std::size_t N>
const Choice<Make>& pickWeighted(const std::array<Choice<Make>, N>& table) {
  int total = 0;
  for (const auto& c : table) total += c.weight;
  int r = uniform(0, total - 1);
  for (const auto& c : table) {
    if (r < c.weight) return c;
    r -= c.weight;
  }
  // Not reached with positive weights: r starts below the total, so some entry takes it.
  return table.back();
}

// Points, in window coordinates. (0,0) is avoided: QTest takes it for the
// window's centre.
QPoint notOrigin(QPoint p) { return p.isNull() ? QPoint(1, 0) : p; }
QPoint inCell() {
  const QPoint cell{uniform(0, kLastCol), uniform(0, kLastRow)};
  const QPoint offset{uniform(0, kCellSize.width() - 1), uniform(0, kCellSize.height() - 1)};
  return window_layout::cellRect(cell.x(), cell.y()).topLeft() + offset;
}
// In the strips of the client area right of and below the cells.
QPoint inStrip() {
  // Both strips include the corner where they meet, so it can come from either branch. QRect's
  // right() and bottom() are the last pixels inside, hence the + 1.
  if (chance(50)) {
    return {uniform(kCells.right() + 1, kGridClient.right()),
            uniform(kGridClient.top(), kGridClient.bottom())};
  }
  return {uniform(kGridClient.left(), kGridClient.right()),
          uniform(kCells.bottom() + 1, kGridClient.bottom())};
}
QPoint onGridClient() { return chance(85) ? inCell() : inStrip(); }
QPoint onEdge() {
  const int edge = window_layout::kEdgeWidth;
  // Left, top, right, bottom. Only the first two can give (0,0). The ranges start at 0, so they
  // take the grid to lie at the window's top left.
  switch (uniform(0, 3)) {
    case 0:
      return notOrigin({uniform(0, edge - 1), uniform(0, kGrid.bottom())});
    case 1:
      return notOrigin({uniform(0, kGrid.right()), uniform(0, edge - 1)});
    case 2:
      return {uniform(kGrid.right() - edge + 1, kGrid.right()), uniform(0, kGrid.bottom())};
    default:
      return {uniform(0, kGrid.right()), uniform(kGrid.bottom() - edge + 1, kGrid.bottom())};
  }
}
// In the window but off the grid: the background or the panel.
QPoint offGrid() {
  // The area on the right has the window's full height, the one below only the grid's width, so
  // the two do not overlap.
  if (chance(50)) {
    return {uniform(kGrid.right() + 1, kClientSize.width() - 1),
            uniform(0, kClientSize.height() - 1)};
  }
  return {uniform(0, kGrid.right()), uniform(kGrid.bottom() + 1, kClientSize.height() - 1)};
}
QPoint offGridAndButtons() {
  // Redraws until the point misses the buttons, so offGrid must have room beside them.
  QPoint p = offGrid();
  while (Model::buttonAt(p)) p = offGrid();
  return p;
}
QPoint outsideWindow() {
  constexpr int kBeyond = 80;
  const int w = kClientSize.width();
  const int h = kClientSize.height();
  const int x = uniform(-kBeyond, w + kBeyond);
  // Above, below or to one side. Pixels inside run to w - 1 and h - 1, so w and h are already
  // outside.
  switch (uniform(0, 2)) {
    case 0:
      return notOrigin({x, uniform(-kBeyond, -1)});
    case 1:
      return {x, uniform(h, h + kBeyond)};
    default:
      return notOrigin({chance(50) ? uniform(-kBeyond, -1) : uniform(w, w + kBeyond),
                        uniform(-kBeyond, h + kBeyond)});
  }
}
QPoint onButton(int button) {
  const QRect r = window_layout::buttonRect(button);
  return {uniform(r.left(), r.right()), uniform(r.top(), r.bottom())};
}
// The fixed point serves until the model has a pointer position.
QPoint lastPointer(const Model& m) { return m.pointer.value_or(QPoint(400, 200)); }
QPoint nearPointer(const Model& m) {
  // Shrinking heads for (-3, -3), not for standing still. From (2, 1) the offset (-2, -1) would
  // give the origin, which notOrigin turns into (1, 0).
  const QPoint offset{uniform(-3, 3), uniform(-3, 3)};
  return notOrigin(lastPointer(m) + offset);
}

Qt::KeyboardModifiers clickModifiers() {
  // Three in five clicks are plain; Shift and Ctrl get one in five each.
  const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::NoModifier, Qt::NoModifier,
                                        Qt::ShiftModifier, Qt::ControlModifier};
  return pick(mods);
}

using MakePoint = QPoint (*)(const Model&);
using MakeInput = Input (*)(const Model&);

// Where the pointer goes while the left button is held.
const std::array<Choice<MakePoint>, 7> kDragTargets{{
    {30, "a cell", [](const Model&) { return inCell(); }},
    {25, "near the pointer", nearPointer},
    {8, "where it is", lastPointer},
    {10, "a strip beside the cells", [](const Model&) { return inStrip(); }},
    {5, "the grid's edge", [](const Model&) { return onEdge(); }},
    {10, "off the grid", [](const Model&) { return offGrid(); }},
    {12, "outside the window", [](const Model&) { return outsideWindow(); }},
}};

QPoint dragTarget(const Model& m) { return pickWeighted(kDragTargets).make(m); }

Input user(const UserInput& u) {
  Input in;
  in.kind = Input::Kind::User;
  in.user = u;
  return in;
}
Input key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  return user(user_input::key(k, mods));
}
// Leaves the other fields at their defaults; a ButtonClick still needs its target set.
Input ofKind(Input::Kind kind) {
  Input in;
  in.kind = kind;
  return in;
}

// Inputs that need no mouse button: keys, the wheel, ticks, direct clicks.
const std::array<Choice<MakeInput>, 11> kKeyboardInputs{{
    {14, "timer tick", [](const Model&) { return ofKind(Input::Kind::Tick); }},
    {30, "the grid's keys",
     [](const Model&) {
       const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                               Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
       const Qt::Key k = pick(keys);
       // The page keys get Shift or nothing; the combinations with Ctrl below are for the arrows,
       // Home and End.
       if (k == Qt::Key_PageUp || k == Qt::Key_PageDown)
         return key(k, chance(30) ? Qt::ShiftModifier : Qt::NoModifier);
       const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                             Qt::ControlModifier,
                                             Qt::ShiftModifier | Qt::ControlModifier};
       return key(k, pick(mods));
     }},
    {7, "Tab and Shift+Tab",
     [](const Model&) {
       // Shift+Tab comes in two forms, since Qt usually reports it as Key_Backtab but Key_Tab with
       // Shift is possible too.
       const Input keys[] = {key(Qt::Key_Tab), key(Qt::Key_Backtab, Qt::ShiftModifier),
                             key(Qt::Key_Tab, Qt::ShiftModifier)};
       return pick(keys);
     }},
    {3, "Space", [](const Model&) { return key(Qt::Key_Space); }},
    {7, "Enter",
     [](const Model&) {
       const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::NoModifier, Qt::KeypadModifier,
                                             Qt::ShiftModifier, Qt::ControlModifier};
       const Qt::KeyboardModifiers m = pick(mods);
       // Qt calls the keypad's key Key_Enter and the main one Key_Return, so the key has to follow
       // the modifier drawn.
       return key(m & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, m);
     }},
    {7, "accelerator",
     [](const Model&) {
       const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::AltModifier,
                                             Qt::AltModifier | Qt::ShiftModifier};
       const Qt::Key k = pick(kAccelerators);
       return key(k, pick(mods));
     }},
    {4, "N, the most used command", [](const Model&) { return key(Qt::Key_N); }},
    {3, "a letter that is no accelerator",
     [](const Model&) {
       const Qt::Key letters[] = {Qt::Key_Q, Qt::Key_X, Qt::Key_A, Qt::Key_T};
       const Qt::Key k = pick(letters);
       return key(k, chance(50) ? Qt::NoModifier : Qt::AltModifier);
     }},
    {12, "wheel",
     [](const Model&) {
       // Modifiers and point get statements of their own because C++ leaves the order of a call's
       // arguments open; only one draw remains inside the call.
       const Qt::KeyboardModifiers mods = chance(40) ? Qt::ControlModifier : Qt::NoModifier;
       const QPoint p = inCell();
       return user(user_input::wheel(p, chance(50) ? 120 : -120, mods));
     }},
    {8, "the program's click() on a button",
     [](const Model&) {
       Input in = ofKind(Input::Kind::ButtonClick);
       // Must stay on the buttons: ModelTest casts the target's widget to QAbstractButton, and the
       // grid comes right after them in its list.
       in.target = uniform(0, kButtons - 1);
       return in;
     }},
    {6, "pause", [](const Model&) { return ofKind(Input::Kind::Settle); }},
}};

Input keyboardInput(const Model& m) {
  const auto& choice = pickWeighted(kKeyboardInputs);
  Input in = choice.make(m);
  // Sets the precise name here, so that randomInput does not replace it with the outer table's
  // "keyboard".
  in.name = choice.name;
  return in;
}

// While no left press is held.
const std::array<Choice<MakeInput>, 9> kIdleInputs{{
    {61, "keyboard", keyboardInput},
    {16, "left click on the grid",
     [](const Model&) {
       const Qt::KeyboardModifiers mods = clickModifiers();
       return user(user_input::click(onGridClient(), Qt::LeftButton, mods));
     }},
    {1, "left click on the edge", [](const Model&) { return user(user_input::click(onEdge())); }},
    {4, "double click on the grid",
     [](const Model&) {
       const Qt::KeyboardModifiers mods = clickModifiers();
       return user(user_input::doubleClick(onGridClient(), mods));
     }},
    {7, "left press on the grid",
     [](const Model&) { return user(user_input::press(onGridClient())); }},
    {3, "right or middle click",
     [](const Model&) {
       const QPoint p = chance(80) ? onGridClient() : onEdge();
       return user(user_input::click(p, chance(50) ? Qt::RightButton : Qt::MiddleButton));
     }},
    {4, "left click on a button",
     [](const Model&) { return user(user_input::click(onButton(uniform(0, kButtons - 1)))); }},
    {2, "click off the grid and the buttons",
     [](const Model&) {
       const Qt::MouseButton button = chance(70) ? Qt::LeftButton : Qt::RightButton;
       return user(user_input::click(offGridAndButtons(), button));
     }},
    {2, "hover",
     [](const Model& m) {
       // All three points are drawn before one is picked, so two draws go unused each time.
       const QPoint targets[] = {inCell(), offGrid(), nearPointer(m)};
       return user(user_input::move(pick(targets)));
     }},
}};

// While the left button is held after a press on the grid.
const std::array<Choice<MakeInput>, 3> kDragInputs{{
    {70, "drag", [](const Model& m) { return user(user_input::move(dragTarget(m))); }},
    {15, "release",
     [](const Model& m) {
       // Otherwise the button comes up at a new point with no move before it, perhaps outside the
       // window.
       const QPoint p = chance(60) ? lastPointer(m) : dragTarget(m);
       return user(user_input::release(p));
     }},
    {15, "keyboard while dragging", keyboardInput},
}};

}  // namespace

Input randomInput(const Model& m) {
  // The tables differ in length, but pickWeighted returns the same Choice type for both, so one
  // reference can bind to either.
  const auto& choice = m.dragging ? pickWeighted(kDragInputs) : pickWeighted(kIdleInputs);
  Input in = choice.make(m);
  // Only an input still unnamed takes the entry's name; this relies on a new Input having an empty
  // one.
  if (in.name[0] == '\0') in.name = choice.name;
  // Drawn for every kind of input, since ModelTest::send sets the clock that Zufall reads from it
  // each time.
  in.tick = *rc::gen::arbitrary<std::uint32_t>();
  return in;
}

}  // namespace window_model
