// The window's undo history: sequences of edits, ticks, runs, undos and
// redos, played on two fields as the window plays them, against the fields
// A and B expected after each.
#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "UHistory.h"
#include "alloc_counter.h"
#include "case_name.h"
#include "life_reference.h"
#include "raum_field.h"

namespace {

using life::Field;

// Field k: empty for 0, else the one living cell k (counted row by row),
// so that every k up to 1,919 is a field of its own.
Field field(int k) {
  if (k == 0) return {};
  return Field::withLiving({{k % life::kColumns, k / life::kColumns}});
}

enum class Act { Edit, Tick, Start, Stopp, Undo, Redo, Expect };

struct Step {
  Act act;
  int a = 0;             // Edit, Tick: the field A becomes; Expect: the field A is
  int b = 0;             // Edit: the field B becomes; Expect: the field B is
  bool running = false;  // Expect: whether the animation runs
  int times = 1;         // Edit: k = a .. a + times - 1, each to (k, k); Undo, Redo: repeated
};

// An edit (a click, a drag, a paste, a command) that leaves A as field(a)
// and B as field(b); the same field twice is a key move, which changes
// nothing.
Step edit(int a, int b) { return {Act::Edit, a, b}; }
// times edits, the k-th to (first + k, first + k).
Step edits(int first, int times) { return {Act::Edit, first, first, false, times}; }
// A timer tick: the generation computed is field(k), in A and B.
Step tick(int k) { return {Act::Tick, k}; }
Step start() { return {Act::Start}; }
// "Stopp": the timer off, B copied into A.
Step stopp() { return {Act::Stopp}; }
Step undo(int times = 1) { return {Act::Undo, 0, 0, false, times}; }
Step redo(int times = 1) { return {Act::Redo, 0, 0, false, times}; }
Step expect(int a, int b, bool running = false) { return {Act::Expect, a, b, running}; }

struct HistoryCase {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

// Plays the steps as the window does: every edit between Begin and End,
// every undo and redo stopping the animation when it brings back a field.
class Player {
 public:
  Player() { m_history.RunStarts(now()); }

  void play(const Step& s, std::size_t index) {
    switch (s.act) {
      case Act::Edit:
        for (int k = s.a; k < s.a + s.times; ++k) {
          const THistory::TEdit e = THistory::Begin(now(), m_running);
          m_a = raum_field::raumOf(field(k));
          m_b = raum_field::raumOf(field(s.times == 1 ? s.b : k));
          m_history.End(e, now(), m_running);
        }
        return;
      case Act::Tick:
        ASSERT_TRUE(m_running) << "step " << index << ": a tick while stopped";
        m_a = raum_field::raumOf(field(s.a));
        m_b = m_a;
        return;
      case Act::Start: {
        const THistory::TEdit e = THistory::Begin(now(), m_running);
        m_running = true;
        m_history.End(e, now(), m_running);
        return;
      }
      case Act::Stopp: {
        const THistory::TEdit e = THistory::Begin(now(), m_running);
        m_running = false;
        m_a = m_b;
        m_history.End(e, now(), m_running);
        return;
      }
      case Act::Undo:
      case Act::Redo:
        for (int i = 0; i < s.times; ++i) {
          const std::optional<THistory::TState> back = s.act == Act::Undo
                                                           ? m_history.Undo(now(), m_running)
                                                           : m_history.Redo(now(), m_running);
          if (back) {
            m_running = false;
            back->RestoreTo(m_a, m_b);
          }
        }
        return;
      case Act::Expect:
        EXPECT_EQ(raum_field::fieldOf(m_a), field(s.a)) << "A after step " << index;
        EXPECT_EQ(raum_field::fieldOf(m_b), field(s.b)) << "B after step " << index;
        EXPECT_EQ(m_running, s.running) << "running after step " << index;
        return;
    }
  }

  const THistory& history() const { return m_history; }

 private:
  THistory::TState now() const { return THistory::TState::Of(m_a, m_b); }

  THistory m_history;
  // The window's fields, which start empty with the animation running.
  unitvorla::Raum m_a{};
  unitvorla::Raum m_b{};
  bool m_running = true;
};

class HistoryTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryTest, GivesBackTheFieldsOfEachStep) {
  Player player;
  const std::vector<Step>& steps = GetParam().steps;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    player.play(steps[i], i);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

constexpr int kLimit = static_cast<int>(THistory::kLimit);

const HistoryCase kHistoryCases[] = {
    {"nothing to undo or redo changes nothing, the animation runs on",
     {undo(), redo(), expect(0, 0, true), stopp(), undo(), redo(), expect(0, 0)}},
    {"edits undone and redone bring back both generations",
     {stopp(), edit(1, 2), edit(3, 4), undo(), expect(1, 2), undo(), expect(0, 0), undo(),
      expect(0, 0), redo(), expect(1, 2), redo(), expect(3, 4), redo(), expect(3, 4)}},
    {"a new edit after an undo drops the redo",
     {stopp(), edit(1, 2), edit(3, 4), undo(), edit(5, 6), redo(), expect(5, 6), undo(),
      expect(1, 2), undo(), expect(0, 0)}},
    {"an edit that changes nothing is no step",
     {stopp(), edit(1, 2), edit(1, 2), edit(1, 2), undo(), expect(0, 0)}},
    {"an edit that changes nothing keeps the redo",
     {stopp(), edit(1, 2), undo(), edit(0, 0), redo(), expect(1, 2)}},
    {"a run is undone to its start, then the edits before it",
     {stopp(), edit(1, 2), start(), tick(3), tick(4), expect(4, 4, true), undo(), expect(1, 2),
      undo(), expect(0, 0), redo(), expect(1, 2), redo(), expect(4, 4)}},
    {"a run ended by Stopp is one step, and redo gives the field where it stopped",
     {stopp(), edit(1, 2), start(), tick(3), tick(4), stopp(), expect(4, 4), undo(), expect(1, 2),
      redo(), expect(4, 4), undo(2), expect(0, 0)}},
    {"the run from the window's creation is a step",
     {edit(1, 1), tick(3), tick(4), stopp(), undo(), expect(1, 1), undo(), expect(0, 0)}},
    {"an edit in a run ends the run's step there and starts the next",
     {edit(1, 1), tick(3), edit(5, 6), tick(7), tick(8), undo(), expect(5, 6), undo(), expect(3, 3),
      undo(), expect(1, 1), undo(), expect(0, 0), redo(4), expect(8, 8)}},
    {"a key move in a run does not cut the run",
     {stopp(), start(), tick(3), edit(3, 3), tick(4), undo(), expect(0, 0), undo(), expect(0, 0),
      redo(), expect(4, 4)}},
    {"Stopp that copies B over A is a step of its own",
     {stopp(), edit(1, 2), stopp(), expect(2, 2), undo(), expect(1, 2), undo(), expect(0, 0)}},
    {"Stopp right after an edit in a run",
     {stopp(), start(), edit(5, 6), stopp(), expect(6, 6), undo(), expect(5, 6), undo(),
      expect(0, 0)}},
    {"Start while running does not cut the run",
     {stopp(), edit(1, 1), start(), tick(2), start(), tick(3), undo(), expect(1, 1), undo(),
      expect(0, 0)}},
    {"undo in a run that changed nothing stops it and undoes the step before",
     {stopp(), edit(1, 2), start(), undo(), expect(0, 0), redo(), expect(1, 2)}},
    {"redo in a run that changed the field does nothing: the run is a new step",
     {stopp(), edit(1, 1), undo(), start(), tick(2), redo(), expect(2, 2, true), undo(),
      expect(0, 0), redo(), expect(2, 2), redo(), expect(2, 2)}},
    {"redo in a run that changed nothing stops it and redoes",
     {stopp(), edit(1, 2), undo(), start(), redo(), expect(1, 2)}},
    {"the oldest steps go beyond the limit",
     {stopp(), edits(1, kLimit + 1), undo(kLimit + 1), expect(1, 1), redo(kLimit + 1),
      expect(kLimit + 1, kLimit + 1)}},
};

INSTANTIATE_TEST_SUITE_P(Table, HistoryTest, ::testing::ValuesIn(kHistoryCases),
                         caseName<HistoryCase>);

// What the history holds at its fullest, counted by the allocation counter
// and printed: every step a field before it, both generations, one bit a
// cell.
TEST(HistoryMemoryTest, PrintsWhatAFullHistoryTakes) {
  Player player;
  player.play(stopp(), 0);
  alloc_counter::Recording recording;
  player.play(edits(1, kLimit + 10), 1);
  player.play(undo(kLimit / 2), 2);
  const alloc_counter::Report report = recording.Stop();
  ASSERT_FALSE(report.overflowed);
  ASSERT_EQ(player.history().UndoCount() + player.history().RedoCount(), THistory::kLimit);
  // The blocks still held: an address given out more often than taken back,
  // in the size it was last given out in (a block is freed before its
  // address is given out again).
  std::map<const void*, std::pair<int, std::size_t>> blocks;
  for (const alloc_counter::Block& block : report.allocations) {
    auto& [count, size] = blocks[block.address];
    ++count;
    size = block.size;
  }
  for (const void* p : report.releases) --blocks[p].first;
  std::size_t held = 0;
  for (const auto& [address, block] : blocks) held += block.first > 0 ? block.second : 0;
  std::cout << "history of " << THistory::kLimit << " steps (" << player.history().UndoCount()
            << " to undo, " << player.history().RedoCount() << " to redo): " << held
            << " bytes on the heap, " << sizeof(THistory::TState) << " bytes a step\n";
  EXPECT_GE(held, THistory::kLimit * sizeof(THistory::TState));
}

}  // namespace
