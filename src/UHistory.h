// The undo history of the main window's field.
#ifndef VORLA_UHISTORY_H
#define VORLA_UHISTORY_H

#include <bitset>
#include <cstddef>
#include <deque>
#include <optional>

#include "unitvorla.h"

// Undo and redo of the field. A step is whatever changed the field between
// Begin and End: a click or a drag on the grid, a paste, a command button;
// and a run of the animation, from where it started (or where an edit in it
// left the field) to where it stopped or the next edit came. Each step keeps
// the field it replaced, both generations, so that "Stopp" and "Nächster
// Zeittakt" after an undo work from what they worked from then. The oldest
// steps go beyond the limit.
class THistory {
 public:
  static constexpr std::size_t kCells =
      static_cast<std::size_t>(unitvorla::Spalten) * unitvorla::Zeilen;

  // Both generations, one bit a cell: 480 bytes.
  struct TState {
    std::bitset<kCells> A;
    std::bitset<kCells> B;

    static TState Of(const unitvorla::Raum& aA, const unitvorla::Raum& aB);
    void RestoreTo(unitvorla::Raum& aA, unitvorla::Raum& aB) const;
    friend bool operator==(const TState&, const TState&) = default;
  };

  // An edit under way: the field before it, and whether the animation ran.
  struct TEdit {
    TState before;
    bool running = false;
  };

  static constexpr std::size_t kLimit = 1000;

  explicit THistory(std::size_t aLimit = kLimit) : m_limit(aLimit) {}

  // The animation runs from now on (the window's creation starts it).
  void RunStarts(const TState& aNow) { m_runStart = aNow; }
  static TEdit Begin(const TState& aNow, bool aRunning) { return {aNow, aRunning}; }
  // An edit ends with the field at aNow, the animation running or not. A
  // run under way when the edit began is a step up to the edit, when the
  // edit changed the field or stopped the animation; a change is a step.
  void End(const TEdit& aEdit, const TState& aNow, bool aRunning);
  // The field Ctrl+Z brings back, or none when there is nothing to undo. A
  // run under way that changed the field is undone first. Whoever takes the
  // field stops the animation.
  std::optional<TState> Undo(const TState& aNow, bool aRunning);
  // The field Ctrl+Y brings back, or none when there is nothing to redo: a
  // run under way that changed the field is a new step, after which nothing
  // is left to redo. Whoever takes the field stops the animation.
  std::optional<TState> Redo(const TState& aNow, bool aRunning);

  std::size_t UndoCount() const { return m_undo.size(); }
  std::size_t RedoCount() const { return m_redo.size(); }

 private:
  // A new step from aBefore to the field now: the steps undone are gone.
  void Record(const TState& aBefore);

  std::size_t m_limit;
  // Deques, so that a full history drops its oldest step in place and a
  // cleared one gives its memory back.
  std::deque<TState> m_undo;  // the field before each step, the newest last
  std::deque<TState> m_redo;  // the field after each step undone, the last undone last
  TState m_runStart;          // the field where the run under way started
};

#endif  // VORLA_UHISTORY_H
