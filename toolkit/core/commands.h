#ifndef VORLA_TOOLKIT_CORE_COMMANDS_H
#define VORLA_TOOLKIT_CORE_COMMANDS_H

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/core/input.h"

// What a form does with the clipboard, drops and its message boxes, on
// every platform.
namespace toolkit {

// The edit commands a form takes wherever its focus is.
enum class EditCommand { None, Copy, Paste, Undo, Redo };

// Ctrl+C copies, Ctrl+V pastes, Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z
// redo: letter is the Latin letter the key carries (a backend maps a key of a
// non-Latin layout to the Latin letter it carries, as for mnemonics), in
// either case. With Alt or Meta held too, with Shift on any letter but Z, or
// any other key, None.
EditCommand editCommand(char32_t letter, Modifiers modifiers);

// A form's handlers of the edit commands.
struct EditHandlers {
  std::function<void()> copy;
  std::function<void()> paste;
  std::function<void()> undo;
  std::function<void()> redo;

  // Runs the command's handler, if it has one; None runs nothing.
  void run(EditCommand command) const;
};

// What a drop on a form offers, as a backend finds it in the dropped data.
enum class DropKind { None, File, Text };

// One local file is taken as a file, even where text comes with it (file
// managers add the path as text). Text is taken where no file is offered.
// More than one file, or nothing of either, is refused: None.
DropKind dropKind(int localFiles, bool hasText);

// The messages a form shows, one box at a time and in order. A box is never
// opened inside the handler that asked for it: the backend opens it from its
// event loop once the handler has returned, so that the box's own loop runs
// no handler inside another.
class MessageQueue {
 public:
  // Queues text (UTF-8). Returns true when the backend must schedule
  // showMessage from the event loop, because no box is open or scheduled.
  bool push(std::string text);
  // The text of the box to open now, or none; from here until closed() the
  // queue counts the box as open.
  std::optional<std::string> next();
  // The box that next() gave has closed. Returns true when more messages
  // wait, so the backend schedules the next box.
  bool closed();

 private:
  std::deque<std::string> m_waiting;
  bool m_busy = false;  // a box is open or scheduled
};

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_COMMANDS_H
