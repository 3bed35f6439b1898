/*
 * Predicts what each input does to the two fields, the current cell, the focus, the timer flag and
 * the drag. apply() takes one Input, empties the list of named cells and passes the input on to
 * the pointer, key, wheel or button rules. Those rules meet in two places: notify() for every cell
 * the grid names, and click() for every button action. Since notify() inverts a cell, how often a
 * cell is named matters as much as which one.
 */
#include "window_model.h"

#include <algorithm>
#include <iterator>

namespace window_model {

using window_layout::kCells;
using window_layout::kCellSize;
using window_layout::kGrid;
using window_layout::kGridClient;

const char* targetName(int target) {
  // The grid has to be sorted out first, because kSpielfeld is one past the last entry of
  // kButtonNames.
  return target == kSpielfeld ? "grid" : user_input::kButtonNames[target];
}

std::ostream& operator<<(std::ostream& os, const Input& in) {
  os << "[" << in.name << "] ";
  const auto tick = [&] { os << " (tick " << in.tick << ")"; };
  switch (in.kind) {
    case Input::Kind::User:
      os << in.user;
      // Only these kinds can end in click(), where "&Zufall" reads the tick; a press, move or
      // wheel turn never gets there.
      switch (in.user.kind) {
        case UserInput::Kind::Release:
        case UserInput::Kind::Click:
        case UserInput::Kind::DoubleClick:
        case UserInput::Kind::Key:
          tick();
          break;
        default:
          break;
      }
      return os;
    case Input::Kind::ButtonClick:
      os << "click() on " << targetName(in.target);
      tick();
      return os;
    case Input::Kind::Tick:
      return os << "timer tick";
    case Input::Kind::Settle:
      return os << "let the event loop run";
  }
  return os;
}

Cell Model::cellAt(QPoint p) {
  const QPoint c = p - kCells.topLeft();
  // The lower bound is tested before dividing, since -25 / 10 would give -2; std::min holds points
  // beyond the far side to the last column or row.
  return {c.x() < 0 ? 0 : std::min(kLastCol, c.x() / kCellSize.width()),
          c.y() < 0 ? 0 : std::min(kLastRow, c.y() / kCellSize.height())};
}

std::optional<int> Model::buttonAt(QPoint p) {
  for (int i = 0; i < kButtons; ++i)
    if (window_layout::buttonRect(i).contains(p)) return i;
  return std::nullopt;
}

bool Model::accepts(const Input& in) const {
  if (in.kind != Input::Kind::User) return true;
  switch (in.user.kind) {
    case UserInput::Kind::Press:
    case UserInput::Kind::Click:
    case UserInput::Kind::DoubleClick:
      return !dragging;
    case UserInput::Kind::Release:
      return dragging;
    default:
      return true;
  }
}

void Model::apply(const Input& in) {
  named.clear();
  // Stored before the dispatch, because a click on kZufall further down seeds its fill from it.
  m_tick = in.tick;
  switch (in.kind) {
    case Input::Kind::User:
      apply(in.user);
      break;
    case Input::Kind::ButtonClick:
      click(in.target);
      break;
    case Input::Kind::Tick:
      // A timer tick does the same as a click on kNext; timerEnabled is not consulted here.
      ++ticks;
      click(kNext);
      break;
    case Input::Kind::Settle:
      break;
  }
}

void Model::apply(const UserInput& in) {
  switch (in.kind) {
    case UserInput::Kind::Press:
      press(in.button, in.point);
      break;
    case UserInput::Kind::Release:
      release(in.button, in.point);
      break;
    case UserInput::Kind::Click:
      press(in.button, in.point);
      release(in.button, in.point);
      break;
    case UserInput::Kind::DoubleClick:
      // Two full clicks: a cell of the grid is inverted twice and ends as it was, while a button
      // acts twice.
      for (int i = 0; i < 2; ++i) {
        press(in.button, in.point);
        release(in.button, in.point);
      }
      break;
    case UserInput::Kind::Move:
      pointerTo(in.point);
      break;
    case UserInput::Kind::Key:
      key(in.key, in.modifiers);
      break;
    case UserInput::Kind::Wheel:
      wheel(in.delta, in.modifiers & Qt::ControlModifier);
      break;
  }
}

void Model::notify(Cell c) {
  named.push_back(c);
  a.flip(c);
  current = c;
}

void Model::click(int button) {
  switch (button) {
    case kNext:
      // Afterwards both fields hold the new generation.
      b = life::nextGeneration(a);
      a = b;
      break;
    case kStart:
      timerEnabled = true;
      break;
    case kStopp:
      timerEnabled = false;
      // Going back to b drops whatever changed in a alone, such as cells inverted by the mouse or
      // a random fill since b was last set.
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

void Model::pointerTo(QPoint p) {
  // A repeated position is no movement, so it must not invert a cell again during a drag.
  if (pointer == p) return;
  pointer = p;
  if (!dragging) return;
  movedOff = cellAt(p) != pressed;
  // Every movement of a drag names its cell, even within the same cell, so two moves inside one
  // cell cancel out.
  notify(cellAt(p));
}

void Model::press(Qt::MouseButton button, QPoint p) {
  // Comes before dragging is set, so that reaching the press position does not itself name a cell.
  pointerTo(p);
  // The focus follows a press of any mouse button, and the grid's edge counts too; a drag needs
  // the left button and the client area.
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

void Model::release(Qt::MouseButton button, QPoint p) {
  // Runs while dragging is still true, so a release at a new point first counts as a drag movement
  // and updates movedOff.
  pointerTo(p);
  if (button != Qt::LeftButton) return;
  if (dragging) {
    dragging = false;
    // Pressing in (3,2) and releasing in (4,2) names (3,2), (4,2), (4,2): only (3,2) ends up
    // inverted, and (4,2) is current.
    if (movedOff) notify(cellAt(p));
  }
  // Two empty optionals compare equal, so the first test keeps a release away from the buttons
  // from dereferencing nothing.
  if (pressedButton && pressedButton == buttonAt(p)) click(*pressedButton);
  pressedButton.reset();
}

void Model::key(Qt::Key k, Qt::KeyboardModifiers mods) {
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
  // The position in kAccelerators is the button's number, so the two orders must agree. Letters
  // work from any focus and leave it where it is; with Ctrl they do nothing.
  const auto* accelerator = std::find(std::begin(kAccelerators), std::end(kAccelerators), k);
  if (accelerator != std::end(kAccelerators)) {
    if (!(mods & Qt::ControlModifier))
      click(static_cast<int>(accelerator - std::begin(kAccelerators)));
    return;
  }
  navigate(k, mods);
}

// Going back adds kTargets - 1 to avoid a negative remainder: from kNext, (0 + 5) % 6 is 5, the
// grid.
void Model::moveFocus(bool forward) { focus = (focus + (forward ? 1 : kTargets - 1)) % kTargets; }

void Model::navigate(Qt::Key k, Qt::KeyboardModifiers mods) {
  const bool arrow =
      k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
  if (focus != kSpielfeld) {
    if (arrow) {
      const bool forward = k == Qt::Key_Right || k == Qt::Key_Down;
      // Wraps among the buttons only, so arrows never carry the focus to the grid.
      focus = (focus + (forward ? 1 : kButtons - 1)) % kButtons;
    }
    return;
  }
  // The keys that move the current cell by columns and rows, at most to the border.
  struct Step {
    Qt::Key key;
    int cols;
    int rows;
  };
  static constexpr Step kSteps[] = {
      {Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0},       {Qt::Key_Up, 0, -1},
      {Qt::Key_Down, 0, 1},  {Qt::Key_PageUp, 0, -kPage}, {Qt::Key_PageDown, 0, kPage},
  };
  const auto* step =
      std::find_if(std::begin(kSteps), std::end(kSteps), [k](const Step& s) { return s.key == k; });
  if (step != std::end(kSteps)) {
    moveCurrentBy(step->cols, step->rows);
  } else if (k == Qt::Key_Home || k == Qt::Key_End) {
    // Along the row, or with Ctrl along the column.
    Cell c = current;
    if (mods & Qt::ControlModifier) {
      c.row = k == Qt::Key_End ? kLastRow : 0;
    } else {
      c.col = k == Qt::Key_End ? kLastCol : 0;
    }
    // Named twice as in moveCurrentBy(), so the field stays as it was and only the current cell
    // changes.
    notify(c);
    notify(c);
  }
}

void Model::moveCurrentBy(int cols, int rows) {
  // At the border the clamped cell may be the current one, and it is still named twice.
  const Cell c{std::clamp(current.col + cols, 0, kLastCol),
               std::clamp(current.row + rows, 0, kLastRow)};
  notify(c);
  notify(c);
}

void Model::wheel(int delta, bool ctrl) {
  // Only the sign of delta counts, so a turn of 240 moves one cell, just like 120.
  const int step = delta > 0 ? -1 : 1;
  if (ctrl) {
    moveCurrentBy(step, 0);
  } else {
    moveCurrentBy(0, step);
  }
}

}  // namespace window_model
