// Random input against the real window, checked after every single input
// against a small model of the window: the fields A and B, the grid's current
// cell, the focus, the timer's enabled flag, the pointer and the drag.
//
// RapidCheck draws the input sequences, each run on a fresh window, and
// shrinks a failing one to a short sequence that still fails. A seed's runs,
// shrinking included, repeat with
//   VORLA_MODEL_SEED=<seed> window_tests --gtest_filter='Model*'
// (VORLA_MODEL_STEPS sets the longest sequence of such a run); the shrunk
// sequence alone repeats with the RC_PARAMS="reproduce=..." printed at the
// end. The "Using configuration: seed=..." line that RapidCheck prints is
// its own default; each test here sets its seed itself.
#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "classicbutton.h"
#include "intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

using window_layout::kCells;
using window_layout::kCellSize;
using window_layout::kClientSize;
using window_layout::kGrid;
using window_layout::kGridClient;

constexpr int kLastCol = life::kColumns - 1;
constexpr int kLastRow = life::kRows - 1;
constexpr int kPage = life::kRows - 1;  // the rows the grid shows at once, less one

// Focus targets in tab order: the five buttons, then the grid.
enum Target { kNext, kStart, kStopp, kLeer, kZufall, kSpielfeld, kTargets };
constexpr int kButtons = window_layout::kButtonCount;
constexpr const char* kTargetNames[] = {"Next", "Start", "Stopp", "Leer", "Zufall", "grid"};
constexpr Qt::Key kAccelerators[] = {Qt::Key_N, Qt::Key_S, Qt::Key_P, Qt::Key_L, Qt::Key_Z};

// What Zufall reads as the millisecond tick; every input sets it afresh.
std::uint32_t g_tick = 0;
std::uint32_t controlledTick() { return g_tick; }

// QTest notes every mouse event outside the window; hundreds of them are
// expected here, so they are dropped before they reach the fixture.
QtMessageHandler g_fixtureHandler = nullptr;
void dropOutsideWindowNotes(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("Mouse event at"))) return;
  g_fixtureHandler(type, context, message);
}

// One input to the window, as data: the fixture sends it, the model follows it.
struct Input {
  enum class Kind {
    Press,
    Release,
    Click,
    DoubleClick,
    Move,
    Key,
    Wheel,
    ButtonClick,
    Tick,
    Settle
  };
  const char* name = "";  // the table entry that made it
  Kind kind = Kind::Settle;
  QPoint point;  // window coordinates
  Qt::MouseButton button = Qt::NoButton;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
  int delta = 0;           // of a wheel turn
  int target = 0;          // the button whose click() is called
  std::uint32_t tick = 0;  // the millisecond tick while it is handled
};

// ---------------------------------------------------------------------------
// The model.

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

  static Cell cellAt(QPoint p) {
    const QPoint c = p - kCells.topLeft();
    return {c.x() < 0 ? 0 : std::min(kLastCol, c.x() / kCellSize.width()),
            c.y() < 0 ? 0 : std::min(kLastRow, c.y() / kCellSize.height())};
  }
  static std::optional<int> buttonAt(QPoint p) {
    for (int i = 0; i < kButtons; ++i)
      if (window_layout::buttonRect(i).contains(p)) return i;
    return std::nullopt;
  }

  // Presses only while no left press is held, releases only while one is.
  bool accepts(const Input& in) const {
    switch (in.kind) {
      case Input::Kind::Press:
      case Input::Kind::Click:
      case Input::Kind::DoubleClick:
        return !dragging;
      case Input::Kind::Release:
        return dragging;
      default:
        return true;
    }
  }

  void apply(const Input& in) {
    named.clear();
    m_tick = in.tick;
    switch (in.kind) {
      case Input::Kind::Press:
        press(in.button, in.point);
        break;
      case Input::Kind::Release:
        release(in.button, in.point);
        break;
      case Input::Kind::Click:
        press(in.button, in.point);
        release(in.button, in.point);
        break;
      case Input::Kind::DoubleClick:
        for (int i = 0; i < 2; ++i) {
          press(in.button, in.point);
          release(in.button, in.point);
        }
        break;
      case Input::Kind::Move:
        pointerTo(in.point);
        break;
      case Input::Kind::Key:
        key(in.key, in.modifiers);
        break;
      case Input::Kind::Wheel:
        wheel(in.delta, in.modifiers & Qt::ControlModifier);
        break;
      case Input::Kind::ButtonClick:
        click(in.target);
        break;
      case Input::Kind::Tick:
        ++ticks;
        click(kNext);
        break;
      case Input::Kind::Settle:
        break;
    }
  }

 private:
  // One select-cell notification: inverts the cell, which becomes current.
  void notify(Cell c) {
    named.push_back(c);
    a.flip(c);
    current = c;
  }

  void click(int button) {
    switch (button) {
      case kNext:
        b = life::nextGeneration(a);
        a = b;
        break;
      case kStart:
        timerEnabled = true;
        break;
      case kStopp:
        timerEnabled = false;
        a = b;
        break;
      case kLeer:
        a = {};
        b = {};
        break;
      case kZufall:
        a = life::randomFill(m_tick);
        break;
      default:
        break;
    }
  }

  // The pointer. Qt turns a press or release away from the last position
  // into a move there first.
  void pointerTo(QPoint p) {
    if (pointer == p) return;
    pointer = p;
    if (!dragging) return;
    movedOff = cellAt(p) != pressed;
    notify(cellAt(p));
  }
  void press(Qt::MouseButton button, QPoint p) {
    pointerTo(p);
    if (kGrid.contains(p)) {
      focus = kSpielfeld;
    } else if (const auto i = buttonAt(p)) {
      focus = *i;
    }
    if (button != Qt::LeftButton) return;
    pressedButton = buttonAt(p);
    if (kGridClient.contains(p)) {
      dragging = true;
      pressed = cellAt(p);
      movedOff = false;
      notify(pressed);
    }
  }
  void release(Qt::MouseButton button, QPoint p) {
    pointerTo(p);
    if (button != Qt::LeftButton) return;
    if (dragging) {
      dragging = false;
      if (movedOff) notify(cellAt(p));
    }
    if (pressedButton && pressedButton == buttonAt(p)) click(*pressedButton);
    pressedButton.reset();
  }

  // Keys. Tab order and the row of buttons both wrap.
  void key(Qt::Key k, Qt::KeyboardModifiers mods) {
    switch (k) {
      case Qt::Key_Tab:
        moveFocus(!(mods & Qt::ShiftModifier));
        return;
      case Qt::Key_Backtab:
        moveFocus(false);
        return;
      case Qt::Key_Space:
        if (focus != kSpielfeld) click(focus);
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (focus != kSpielfeld &&
            !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
          click(focus);
        return;
      default:
        break;
    }
    const auto* accelerator = std::find(std::begin(kAccelerators), std::end(kAccelerators), k);
    if (accelerator != std::end(kAccelerators)) {
      if (!(mods & Qt::ControlModifier))
        click(static_cast<int>(accelerator - std::begin(kAccelerators)));
      return;
    }
    navigate(k, mods);
  }
  void moveFocus(bool forward) { focus = (focus + (forward ? 1 : kTargets - 1)) % kTargets; }
  void navigate(Qt::Key k, Qt::KeyboardModifiers mods) {
    const bool arrow =
        k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
    if (focus != kSpielfeld) {
      if (arrow) {
        const bool forward = k == Qt::Key_Right || k == Qt::Key_Down;
        focus = (focus + (forward ? 1 : kButtons - 1)) % kButtons;
      }
      return;
    }
    const bool ctrl = mods & Qt::ControlModifier;
    Cell c = current;
    switch (k) {
      case Qt::Key_Left:
        c.col = std::max(0, c.col - 1);
        break;
      case Qt::Key_Right:
        c.col = std::min(kLastCol, c.col + 1);
        break;
      case Qt::Key_Up:
        c.row = std::max(0, c.row - 1);
        break;
      case Qt::Key_Down:
        c.row = std::min(kLastRow, c.row + 1);
        break;
      case Qt::Key_PageUp:
        c.row = std::max(0, c.row - kPage);
        break;
      case Qt::Key_PageDown:
        c.row = std::min(kLastRow, c.row + kPage);
        break;
      case Qt::Key_Home:
        (ctrl ? c.row : c.col) = 0;
        break;
      case Qt::Key_End:
        ctrl ? c.row = kLastRow : c.col = kLastCol;
        break;
      default:
        return;
    }
    notify(c);
    notify(c);
  }
  // One wheel step over the grid: away from the user (delta > 0) moves up,
  // or left with Ctrl.
  void wheel(int delta, bool ctrl) {
    const int step = delta > 0 ? -1 : 1;
    Cell c = current;
    if (ctrl) {
      c.col = std::clamp(c.col + step, 0, kLastCol);
    } else {
      c.row = std::clamp(c.row + step, 0, kLastRow);
    }
    notify(c);
    notify(c);
  }

  std::uint32_t m_tick = 0;  // what Zufall reads during the input being followed
};

// ---------------------------------------------------------------------------
// Descriptions for the failure report.

std::string describe(QPoint p) {
  std::ostringstream s;
  s << "(" << p.x() << "," << p.y() << ")";
  if (kGridClient.contains(p)) {
    s << " cell " << Model::cellAt(p);
  } else if (kGrid.contains(p)) {
    s << " grid edge";
  } else if (const auto i = Model::buttonAt(p)) {
    s << " on " << kTargetNames[*i];
  } else if (!QRect(QPoint(0, 0), kClientSize).contains(p)) {
    s << " outside the window";
  }
  return s.str();
}

std::string describe(Qt::KeyboardModifiers mods) {
  std::string s;
  if (mods & Qt::ControlModifier) s += "Ctrl+";
  if (mods & Qt::AltModifier) s += "Alt+";
  if (mods & Qt::ShiftModifier) s += "Shift+";
  if (mods & Qt::KeypadModifier) s += "Keypad+";
  return s;
}

std::string describe(Qt::MouseButton b) {
  return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
}

std::string describe(Qt::Key key) {
  struct Named {
    Qt::Key key;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {Qt::Key_Left, "Left"},       {Qt::Key_Right, "Right"},   {Qt::Key_Up, "Up"},
      {Qt::Key_Down, "Down"},       {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"},
      {Qt::Key_Home, "Home"},       {Qt::Key_End, "End"},       {Qt::Key_Tab, "Tab"},
      {Qt::Key_Backtab, "Backtab"}, {Qt::Key_Return, "Return"}, {Qt::Key_Enter, "Enter"},
      {Qt::Key_Space, "Space"},
  };
  for (const Named& n : kNames)
    if (n.key == key) return n.name;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return {static_cast<char>('a' + (key - Qt::Key_A))};
  return "key " + std::to_string(static_cast<int>(key));
}

// What the input does, and the millisecond tick where it may click "&Zufall".
std::ostream& operator<<(std::ostream& os, const Input& in) {
  os << "[" << in.name << "] ";
  const std::string tick = " (tick " + std::to_string(in.tick) + ")";
  switch (in.kind) {
    case Input::Kind::Press:
      return os << "press " << describe(in.modifiers) << describe(in.button) << " at "
                << describe(in.point);
    case Input::Kind::Release:
      return os << "release " << describe(in.modifiers) << describe(in.button) << " at "
                << describe(in.point) << tick;
    case Input::Kind::Click:
      return os << "click " << describe(in.modifiers) << describe(in.button) << " at "
                << describe(in.point) << tick;
    case Input::Kind::DoubleClick:
      return os << "double click " << describe(in.modifiers) << "left at " << describe(in.point)
                << tick;
    case Input::Kind::Move:
      return os << "move to " << describe(in.point);
    case Input::Kind::Key:
      return os << "key " << describe(in.modifiers) << describe(in.key) << tick;
    case Input::Kind::Wheel:
      return os << "wheel " << describe(in.modifiers) << in.delta;
    case Input::Kind::ButtonClick:
      return os << "click() on " << kTargetNames[in.target] << tick;
    case Input::Kind::Tick:
      return os << "timer tick";
    case Input::Kind::Settle:
      return os << "let the event loop run";
  }
  return os;
}

// ---------------------------------------------------------------------------
// Drawing inputs. Every draw goes through RapidCheck, so that a failing
// sequence can be shrunk: numbers towards the low end of their range, table
// entries towards the first. Draws are made one statement (or one braced
// list) at a time, so that their order does not depend on the compiler.

int uniform(int lo, int hi) { return *rc::gen::inRange(lo, hi + 1); }
bool chance(int percent) { return uniform(0, 99) < percent; }
template <typename T, std::size_t N>
const T& pick(const T (&items)[N]) {
  return items[uniform(0, static_cast<int>(N) - 1)];
}

// A table of choices, each with its weight.
template <typename Make>
struct Choice {
  int weight;
  const char* name;
  Make make;
};

template <typename Make, std::size_t N>
const Choice<Make>& pickWeighted(const std::array<Choice<Make>, N>& table) {
  int total = 0;
  for (const auto& c : table) total += c.weight;
  int r = uniform(0, total - 1);
  for (const auto& c : table) {
    if (r < c.weight) return c;
    r -= c.weight;
  }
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
  if (chance(50)) {
    return {uniform(kGrid.right() + 1, kClientSize.width() - 1),
            uniform(0, kClientSize.height() - 1)};
  }
  return {uniform(0, kGrid.right()), uniform(kGrid.bottom() + 1, kClientSize.height() - 1)};
}
QPoint offGridAndButtons() {
  QPoint p = offGrid();
  while (Model::buttonAt(p)) p = offGrid();
  return p;
}
QPoint outsideWindow() {
  constexpr int kBeyond = 80;
  const int w = kClientSize.width();
  const int h = kClientSize.height();
  const int x = uniform(-kBeyond, w + kBeyond);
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
QPoint lastPointer(const Model& m) { return m.pointer.value_or(QPoint(400, 200)); }
QPoint nearPointer(const Model& m) {
  const QPoint offset{uniform(-3, 3), uniform(-3, 3)};
  return notOrigin(lastPointer(m) + offset);
}

Qt::KeyboardModifiers clickModifiers() {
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

Input mouse(Input::Kind kind, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint p) {
  Input in;
  in.kind = kind;
  in.button = button;
  in.modifiers = mods;
  in.point = p;
  return in;
}
Input key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Input in;
  in.kind = Input::Kind::Key;
  in.key = k;
  in.modifiers = mods;
  return in;
}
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
       if (k == Qt::Key_PageUp || k == Qt::Key_PageDown)
         return key(k, chance(30) ? Qt::ShiftModifier : Qt::NoModifier);
       const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                             Qt::ControlModifier,
                                             Qt::ShiftModifier | Qt::ControlModifier};
       return key(k, pick(mods));
     }},
    {7, "Tab and Shift+Tab",
     [](const Model&) {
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
       const Qt::KeyboardModifiers mods = chance(40) ? Qt::ControlModifier : Qt::NoModifier;
       Input in = mouse(Input::Kind::Wheel, Qt::NoButton, mods, inCell());
       in.delta = chance(50) ? 120 : -120;
       return in;
     }},
    {8, "the program's click() on a button",
     [](const Model&) {
       Input in = ofKind(Input::Kind::ButtonClick);
       in.target = uniform(0, kButtons - 1);
       return in;
     }},
    {6, "pause", [](const Model&) { return ofKind(Input::Kind::Settle); }},
}};

Input keyboardInput(const Model& m) {
  const auto& choice = pickWeighted(kKeyboardInputs);
  Input in = choice.make(m);
  in.name = choice.name;
  return in;
}

// While no left press is held.
const std::array<Choice<MakeInput>, 9> kIdleInputs{{
    {61, "keyboard", keyboardInput},
    {16, "left click on the grid",
     [](const Model&) {
       const Qt::KeyboardModifiers mods = clickModifiers();
       return mouse(Input::Kind::Click, Qt::LeftButton, mods, onGridClient());
     }},
    {1, "left click on the edge",
     [](const Model&) {
       return mouse(Input::Kind::Click, Qt::LeftButton, Qt::NoModifier, onEdge());
     }},
    {4, "double click on the grid",
     [](const Model&) {
       const Qt::KeyboardModifiers mods = clickModifiers();
       return mouse(Input::Kind::DoubleClick, Qt::LeftButton, mods, onGridClient());
     }},
    {7, "left press on the grid",
     [](const Model&) {
       return mouse(Input::Kind::Press, Qt::LeftButton, Qt::NoModifier, onGridClient());
     }},
    {3, "right or middle click",
     [](const Model&) {
       const QPoint p = chance(80) ? onGridClient() : onEdge();
       return mouse(Input::Kind::Click, chance(50) ? Qt::RightButton : Qt::MiddleButton,
                    Qt::NoModifier, p);
     }},
    {4, "left click on a button",
     [](const Model&) {
       return mouse(Input::Kind::Click, Qt::LeftButton, Qt::NoModifier,
                    onButton(uniform(0, kButtons - 1)));
     }},
    {2, "click off the grid and the buttons",
     [](const Model&) {
       const Qt::MouseButton button = chance(70) ? Qt::LeftButton : Qt::RightButton;
       return mouse(Input::Kind::Click, button, Qt::NoModifier, offGridAndButtons());
     }},
    {2, "hover",
     [](const Model& m) {
       const QPoint targets[] = {inCell(), offGrid(), nearPointer(m)};
       return mouse(Input::Kind::Move, Qt::NoButton, Qt::NoModifier, pick(targets));
     }},
}};

// While the left button is held after a press on the grid.
const std::array<Choice<MakeInput>, 3> kDragInputs{{
    {70, "drag",
     [](const Model& m) {
       return mouse(Input::Kind::Move, Qt::NoButton, Qt::NoModifier, dragTarget(m));
     }},
    {15, "release",
     [](const Model& m) {
       const QPoint p = chance(60) ? lastPointer(m) : dragTarget(m);
       return mouse(Input::Kind::Release, Qt::LeftButton, Qt::NoModifier, p);
     }},
    {15, "keyboard while dragging", keyboardInput},
}};

Input randomInput(const Model& m) {
  const auto& choice = m.dragging ? pickWeighted(kDragInputs) : pickWeighted(kIdleInputs);
  Input in = choice.make(m);
  if (in.name[0] == '\0') in.name = choice.name;
  in.tick = *rc::gen::arbitrary<std::uint32_t>();
  return in;
}

// ---------------------------------------------------------------------------
// The window's side.

class ModelTest;

// One input as a RapidCheck command: the model follows it, the fixture sends
// it to the window, and the two must agree afterwards.
class Step : public rc::state::Command<Model, ModelTest> {
 public:
  explicit Step(const Input& input) : m_input(input) {}
  void checkPreconditions(const Model& m) const override { RC_PRE(m.accepts(m_input)); }
  void apply(Model& m) const override { m.apply(m_input); }
  void run(const Model& before, ModelTest& test) const override;
  void show(std::ostream& os) const override { os << m_input; }

 private:
  Input m_input;
};

std::vector<std::uint32_t> seeds() {
  if (const char* seed = std::getenv("VORLA_MODEL_SEED"))
    return {static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 0))};
  return {20240611U, 7U, 31337U, 4000000007U, 99U};
}

// The longest input sequence of a run.
int longestRun() {
  if (const char* steps = std::getenv("VORLA_MODEL_STEPS"))
    return static_cast<int>(std::strtol(steps, nullptr, 10));
  return 500;
}

constexpr int kRunsPerSeed = 20;

class ModelTest : public WindowTest, public ::testing::WithParamInterface<std::uint32_t> {
 public:
  // Opens a fresh window for a run of inputs, with the timer stopped and
  // unable to tick by itself, and Zufall reading the input's tick.
  void beginRun() {
    releaseHeldButton();
    RC_ASSERT(openWindow());
    stopTimer();
    window().tmrAnimation->setInterval(24 * 60 * 60 * 1000);
    unitvorla::Millisekunden = controlledTick;
    QObject::connect(window().Spielfeld, &DrawGrid::selectCell, [this](int col, int row, bool&) {
      m_named.push_back({col, row});
    });
    QObject::connect(window().tmrAnimation, &IntervalTimer::onTimer, [this] { ++m_ticks; });
    m_named.clear();
    m_ticks = 0;
    settle();
    const std::string report = differences(Model{});
    if (!report.empty()) RC_FAIL("the window does not start as the model:\n" + report);
    ++m_runs;
  }

  void send(const Input& in) {
    m_named.clear();
    g_tick = in.tick;
    QWindow* w = handle();
    switch (in.kind) {
      case Input::Kind::Press:
        QTest::mousePress(w, in.button, in.modifiers, in.point);
        if (in.button == Qt::LeftButton) m_heldAt = in.point;
        break;
      case Input::Kind::Release:
        QTest::mouseRelease(w, in.button, in.modifiers, in.point);
        if (in.button == Qt::LeftButton) m_heldAt.reset();
        break;
      case Input::Kind::Click:
        QTest::mouseClick(w, in.button, in.modifiers, in.point);
        break;
      case Input::Kind::DoubleClick:
        QTest::mouseDClick(w, Qt::LeftButton, in.modifiers, in.point);
        break;
      case Input::Kind::Move:
        QTest::mouseMove(w, in.point);
        if (m_heldAt) m_heldAt = in.point;
        break;
      case Input::Kind::Key:
        QTest::keyClick(w, in.key, in.modifiers);
        break;
      case Input::Kind::Wheel:
        wheel(in.point, in.delta, in.modifiers);
        break;
      case Input::Kind::ButtonClick:
        static_cast<QAbstractButton*>(widgetFor(in.target))->click();
        break;
      case Input::Kind::Tick:
        emit window().tmrAnimation->onTimer();
        break;
      case Input::Kind::Settle:
        settle();
        break;
    }
  }

  // Where the window differs from the model; empty if nowhere.
  std::string differences(const Model& expected) {
    std::ostringstream report;
    if (fieldA() != expected.a)
      report << "A: " << life::describeDifference(expected.a, fieldA()) << "\n";
    if (fieldB() != expected.b)
      report << "B: " << life::describeDifference(expected.b, fieldB()) << "\n";
    if (m_named != expected.named)
      report << "named cells " << cells(m_named) << ", expected " << cells(expected.named) << "\n";
    const QPoint grid = window().Spielfeld->currentCell();
    const Cell current{grid.x(), grid.y()};
    if (current != expected.current)
      report << "current cell " << current << ", expected " << expected.current << "\n";
    QWidget* focus = QApplication::focusWidget();
    if (focus != widgetFor(expected.focus)) {
      report << "focus on " << (focus ? focus->objectName().toStdString() : "nothing")
             << ", expected " << kTargetNames[expected.focus] << "\n";
    }
    if (window().tmrAnimation->isEnabled() != expected.timerEnabled)
      report << "timer " << (expected.timerEnabled ? "disabled" : "enabled") << ", expected not\n";
    if (m_ticks != expected.ticks)
      report << m_ticks - expected.ticks << " ticks came from the clock\n";
    return report.str();
  }

  // Counts what the runs covered.
  void tally(const Input& in, const Model& after) {
    ++m_inputs;
    m_namedCells += static_cast<int>(after.named.size());
    m_onGrid += after.focus == kSpielfeld ? 1 : 0;
    m_ticksSent += in.kind == Input::Kind::Tick ? 1 : 0;
  }

 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g_fixtureHandler = qInstallMessageHandler(dropOutsideWindowNotes);
  }

  void TearDown() override {
    releaseHeldButton();
    if (g_fixtureHandler != nullptr) qInstallMessageHandler(g_fixtureHandler);
    g_fixtureHandler = nullptr;
    WindowTest::TearDown();
  }

  void printTally(std::uint32_t seed) const {
    std::printf(
        "seed %u: %d runs, %d inputs, %d cells named, %d ticks, focus on the grid after %d "
        "inputs\n",
        seed, m_runs, m_inputs, m_namedCells, m_ticksSent, m_onGrid);
  }

 private:
  QWidget* widgetFor(int target) {
    TfrmMain& w = window();
    QWidget* const all[] = {w.btnNext, w.btnStart, w.btnStopp, w.btnLeer, w.btnZufall, w.Spielfeld};
    return all[target];
  }

  void releaseHeldButton() {
    if (m_heldAt) QTest::mouseRelease(handle(), Qt::LeftButton, {}, *m_heldAt);
    m_heldAt.reset();
  }

  static std::string cells(const std::vector<Cell>& list) {
    std::ostringstream s;
    s << "{";
    for (const Cell& c : list) s << " " << c;
    s << " }";
    return s.str();
  }

  std::vector<Cell> m_named;       // the cells the grid named during the last input
  int m_ticks = 0;                 // ticks the timer delivered
  std::optional<QPoint> m_heldAt;  // where a held left button is
  int m_runs = 0;
  int m_inputs = 0;
  int m_namedCells = 0;
  int m_ticksSent = 0;
  int m_onGrid = 0;
};

void Step::run(const Model& before, ModelTest& test) const {
  const Model after = nextState(before);
  test.send(m_input);
  const std::string report = test.differences(after);
  if (!report.empty()) RC_FAIL(report);
  test.tally(m_input, after);
}

TEST_P(ModelTest, WindowFollowsTheModelInputByInput) {
  const std::uint32_t seed = GetParam();
  rc::detail::TestParams params;
  params.seed = seed;
  params.maxSuccess = kRunsPerSeed;
  params.maxSize = longestRun();
  rc::detail::TestMetadata metadata;
  metadata.id = "seed " + std::to_string(seed);
  metadata.description = metadata.id;
  const rc::detail::TestResult result = rc::detail::checkTestable(
      [this] {
        beginRun();
        rc::state::check(Model{}, *this, [](const Model& m) {
          return rc::gen::exec([m] {
            return std::shared_ptr<const Step::CommandType>(std::make_shared<Step>(randomInput(m)));
          });
        });
      },
      metadata, params);
  if (!result.template is<rc::detail::SuccessResult>()) {
    std::ostringstream report;
    rc::detail::printResultMessage(result, report);
    FAIL() << report.str() << "\n(set VORLA_MODEL_SEED=" << seed << " to repeat)";
  }
  printTally(seed);
}

INSTANTIATE_TEST_SUITE_P(Model, ModelTest, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                           return "seed_" + std::to_string(info.param);
                         });

}  // namespace
