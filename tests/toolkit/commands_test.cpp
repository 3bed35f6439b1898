// The edit keys, what a drop offers, and the order of message boxes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolkit/core/commands.h"

namespace {

using toolkit::DropKind;
using toolkit::EditCommand;
using toolkit::Modifiers;

constexpr Modifiers kCtrl{.ctrl = true};

struct KeyCase {
  char32_t letter = 0;
  Modifiers modifiers;
  EditCommand command = EditCommand::None;
};

TEST(EditCommandTest, OnlyCtrlWithCVZYOrCtrlShiftZInEitherCase) {
  const KeyCase cases[] = {
      {U'c', kCtrl, EditCommand::Copy},
      {U'C', kCtrl, EditCommand::Copy},
      {U'v', kCtrl, EditCommand::Paste},
      {U'V', kCtrl, EditCommand::Paste},
      {U'z', kCtrl, EditCommand::Undo},
      {U'Z', kCtrl, EditCommand::Undo},
      {U'y', kCtrl, EditCommand::Redo},
      {U'Y', kCtrl, EditCommand::Redo},
      {U'z', {.shift = true, .ctrl = true}, EditCommand::Redo},
      {U'Z', {.shift = true, .ctrl = true}, EditCommand::Redo},
      // The letters alone are mnemonics or nothing; other modifiers with
      // Ctrl are other commands (or AltGr, which is Ctrl+Alt on Windows).
      {U'c', {}, EditCommand::None},
      {U'v', {.shift = true}, EditCommand::None},
      {U'v', {.alt = true}, EditCommand::None},
      {U'c', {.shift = true, .ctrl = true}, EditCommand::None},
      {U'v', {.ctrl = true, .alt = true}, EditCommand::None},
      {U'c', {.ctrl = true, .meta = true}, EditCommand::None},
      {U'y', {.shift = true, .ctrl = true}, EditCommand::None},
      {U'z', {.ctrl = true, .alt = true}, EditCommand::None},
      {U'z', {.shift = true, .ctrl = true, .alt = true}, EditCommand::None},
      {U'Z', {.shift = true}, EditCommand::None},
      {U'y', {}, EditCommand::None},
      // The buttons' letters and the rest of the keyboard do nothing with Ctrl.
      {U'n', kCtrl, EditCommand::None},
      {U's', kCtrl, EditCommand::None},
      {U'p', kCtrl, EditCommand::None},
      {U'l', kCtrl, EditCommand::None},
      {U'x', kCtrl, EditCommand::None},
      {U'a', kCtrl, EditCommand::None},
      {U'\u0441', kCtrl, EditCommand::None},  // Cyrillic es: the backend maps it to C
      {0x03, kCtrl, EditCommand::None},       // the control character Ctrl+C types
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(toolkit::editCommand(c.letter, c.modifiers), c.command)
        << "letter U+" << std::hex << static_cast<unsigned>(c.letter) << " shift "
        << c.modifiers.shift << " ctrl " << c.modifiers.ctrl << " alt " << c.modifiers.alt
        << " meta " << c.modifiers.meta;
  }
}

TEST(EditHandlersTest, EachCommandRunsItsOwnHandler) {
  std::string ran;
  const toolkit::EditHandlers handlers{[&ran] { ran += "copy "; }, [&ran] { ran += "paste "; },
                                       [&ran] { ran += "undo "; }, [&ran] { ran += "redo "; }};
  handlers.run(EditCommand::Copy);
  handlers.run(EditCommand::Paste);
  handlers.run(EditCommand::None);
  handlers.run(EditCommand::Redo);
  handlers.run(EditCommand::Undo);
  EXPECT_EQ(ran, "copy paste redo undo ");
  // A form without handlers takes the keys and does nothing.
  const toolkit::EditHandlers none;
  none.run(EditCommand::Copy);
  none.run(EditCommand::Paste);
  none.run(EditCommand::Undo);
  none.run(EditCommand::Redo);
}

TEST(DropKindTest, OneFileOrElseText) {
  struct Case {
    int files = 0;
    bool text = false;
    DropKind kind = DropKind::None;
  };
  const Case cases[] = {
      {1, false, DropKind::File}, {1, true, DropKind::File},  {0, true, DropKind::Text},
      {0, false, DropKind::None}, {2, false, DropKind::None}, {2, true, DropKind::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toolkit::dropKind(c.files, c.text), c.kind) << c.files << " files, text " << c.text;
}

TEST(MessageQueueTest, OneBoxAtATimeInOrder) {
  toolkit::MessageQueue queue;
  // The first message schedules a box; those after it wait for it.
  EXPECT_TRUE(queue.push("eins"));
  EXPECT_FALSE(queue.push("zwei"));
  EXPECT_EQ(queue.next(), std::optional<std::string>("eins"));
  EXPECT_FALSE(queue.push("drei"));  // a box is open
  EXPECT_TRUE(queue.closed());       // more wait: schedule the next
  EXPECT_EQ(queue.next(), std::optional<std::string>("zwei"));
  EXPECT_TRUE(queue.closed());
  EXPECT_EQ(queue.next(), std::optional<std::string>("drei"));
  EXPECT_FALSE(queue.closed());  // none left
  EXPECT_EQ(queue.next(), std::nullopt);
  // Idle again: the next message schedules a box of its own.
  EXPECT_TRUE(queue.push("vier"));
  EXPECT_EQ(queue.next(), std::optional<std::string>("vier"));
  EXPECT_FALSE(queue.push("fünf"));
}

}  // namespace
