/*
 * Maps letters to edit commands, sorts drops and keeps message boxes in line. The queue's busy
 * flag spans the whole cycle: push() sets it when it asks for a box, next() hands out the text,
 * and closed() keeps it set while more texts wait.
 */
#include "toolkit/core/commands.h"

#include <utility>

namespace toolkit {

EditCommand editCommand(char32_t letter, Modifiers modifiers) {
  const bool isZ = letter == U'z' || letter == U'Z';
  // Modifiers are compared whole, so one extra key held gives None. Redo with Shift has to come
  // first, because the next test turns away everything but plain Ctrl.
  if (modifiers == Modifiers{.shift = true, .ctrl = true} && isZ) return EditCommand::Redo;
  if (modifiers != Modifiers{.ctrl = true}) return EditCommand::None;
  if (isZ) return EditCommand::Undo;
  switch (letter) {
    case U'c':
    case U'C':
      return EditCommand::Copy;
    case U'v':
    case U'V':
      return EditCommand::Paste;
    case U'y':
    case U'Y':
      return EditCommand::Redo;
    default:
      return EditCommand::None;
  }
}

void EditHandlers::run(EditCommand command) const {
  switch (command) {
    case EditCommand::Copy:
      if (copy) copy();
      return;
    case EditCommand::Paste:
      if (paste) paste();
      return;
    case EditCommand::Undo:
      if (undo) undo();
      return;
    case EditCommand::Redo:
      if (redo) redo();
      return;
    case EditCommand::None:
      return;
  }
}

DropKind dropKind(int localFiles, bool hasText) {
  if (localFiles == 1) return DropKind::File;
  if (localFiles == 0 && hasText) return DropKind::Text;
  return DropKind::None;
}

bool MessageQueue::push(std::string text) {
  m_waiting.push_back(std::move(text));
  if (m_busy) return false;
  m_busy = true;
  return true;
}

std::optional<std::string> MessageQueue::next() {
  if (m_waiting.empty()) {
    // Nothing is left to open, so the next push() must ask for a box again.
    m_busy = false;
    return std::nullopt;
  }
  std::string text = std::move(m_waiting.front());
  m_waiting.pop_front();
  m_busy = true;
  return text;
}

bool MessageQueue::closed() {
  m_busy = !m_waiting.empty();
  return m_busy;
}

}  // namespace toolkit
