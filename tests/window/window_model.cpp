/*
 * Predicts what the window must do with each input, without any widget. apply() takes one input
 * and passes mouse events through press, release and pointerTo, and keys through key to moveFocus,
 * click or navigate. Naming a cell ends in notify and a button command in click, and these two
 * hold the changes to the fields. accepts() should be asked first, since apply() does not check
 * whether an input fits the current drag. The list of named cells covers the latest input only.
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
  return target == kSpielfeld ? "grid" : user_input::kButtonNames[target];
}

std::ostream& operator<<(std::ostream& os, const Input& in) {
  os << "[" << in.name << "] ";
  // Printed only where the outcome can depend on it: these inputs can trigger kZufall, which fills
  // the field from the tick.
  const auto tick = [&] { os << " (tick " << in.tick << ")"; };
  switch (in.kind) {
    case Input::Kind::User:
      os << in.user;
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

// Clamps to the nearest cell: (1000, 600) lies (998, 598) from the cells' corner, which gives
// column 99 and row 29 and is cut to the last ones.
Cell Model::cellAt(QPoint p) {
  const QPoint c = p - kCells.topLeft();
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
  // Set before the dispatch, as click(kZufall) reads it.
  m_tick = in.tick;
  switch (in.kind) {
    case Input::Kind::User:
      apply(in.user);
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

// Cell edits and kZufall change a alone, while kNext and kLeer set both. kStopp copies b back, so
// an edit or random fill made since b was last set is lost.
void Model::click(int button) {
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

void Model::pointerTo(QPoint p) {
  // A release at the last pointer position thus adds no move of its own, while a move within one
  // cell still names it again.
  if (pointer == p) return;
  pointer = p;
  if (!dragging) return;
  // Measured against the pressed cell, not the previous one: dragging over (5, 3), (6, 3), (5, 3)
  // ends with false, so the release names nothing.
  movedOff = cellAt(p) != pressed;
  notify(cellAt(p));
}

void Model::press(Qt::MouseButton button, QPoint p) {
  pointerTo(p);
  // Any button moves the focus, and the sunken edge counts here; naming a cell below needs the
  // left button and the client area.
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
  pointerTo(p);
  if (button != Qt::LeftButton) return;
  if (dragging) {
    dragging = false;
    if (movedOff) notify(cellAt(p));
  }
  // The first test is needed because two empty optionals compare equal; without it a press and
  // release off the buttons would dereference an empty one.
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
  // The offset in kAccelerators is the button number, so both must keep the same order. With Ctrl
  // the key does nothing, but it still ends here.
  const auto* accelerator = std::find(std::begin(kAccelerators), std::end(kAccelerators), k);
  if (accelerator != std::end(kAccelerators)) {
    if (!(mods & Qt::ControlModifier))
      click(static_cast<int>(accelerator - std::begin(kAccelerators)));
    return;
  }
  navigate(k, mods);
}

// Adding kTargets - 1 steps back by one without a negative remainder: from 0 it gives the last
// target.
void Model::moveFocus(bool forward) { focus = (focus + (forward ? 1 : kTargets - 1)) % kTargets; }

void Model::navigate(Qt::Key k, Qt::KeyboardModifiers mods) {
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
      if (ctrl) {
        c.row = 0;
      } else {
        c.col = 0;
      }
      break;
    case Qt::Key_End:
      if (ctrl) {
        c.row = kLastRow;
      } else {
        c.col = kLastCol;
      }
      break;
    default:
      return;
  }
  // The second call inverts the cell back, so navigation leaves the field as it was and only moves
  // current.
  notify(c);
  notify(c);
}

void Model::wheel(int delta, bool ctrl) {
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

}  // namespace window_model
