/*
 * Keeps undo and redo as two stacks of packed snapshots of both generations. End turns a finished
 * edit, and the run it interrupted, into steps; Undo and Redo push the present state on one stack
 * and pop the other.
 */
#include "UHistory.h"

using unitvorla::Raum;
using unitvorla::Spalten;
using unitvorla::Zeilen;

namespace {

// Cell [x, y]'s bit: column-major, as Raum lays out its cells.
std::size_t bitOf(int x, int y) {
  // [1, 1] is bit 0, [2, 1] bit 24 and [80, 24] bit 1919.
  return (static_cast<std::size_t>(x - 1) * Zeilen) + static_cast<std::size_t>(y - 1);
}

}  // namespace

THistory::TState THistory::TState::Of(const Raum& aA, const Raum& aB) {
  TState state;
  for (int x = 1; x <= Spalten; ++x) {
    for (int y = 1; y <= Zeilen; ++y) {
      state.A.set(bitOf(x, y), aA(x, y));
      state.B.set(bitOf(x, y), aB(x, y));
    }
  }
  return state;
}

void THistory::TState::RestoreTo(Raum& aA, Raum& aB) const {
  for (int x = 1; x <= Spalten; ++x) {
    for (int y = 1; y <= Zeilen; ++y) {
      aA(x, y) = A.test(bitOf(x, y));
      aB(x, y) = B.test(bitOf(x, y));
    }
  }
}

void THistory::End(const TEdit& aEdit, const TState& aNow, bool aRunning) {
  const bool changed = aNow != aEdit.before;
  // The run goes in before the edit, so that Undo meets the edit first; a run that changed nothing
  // adds no step.
  if (aEdit.running && (changed || !aRunning) && aEdit.before != m_runStart) Record(m_runStart);
  if (changed) Record(aEdit.before);
  // The run goes on from the edited field, or starts here.
  if (aRunning && (changed || !aEdit.running)) m_runStart = aNow;
}

std::optional<THistory::TState> THistory::Undo(const TState& aNow, bool aRunning) {
  // The run's start becomes the newest step, which the pop below returns.
  if (aRunning && aNow != m_runStart) Record(m_runStart);
  if (m_undo.empty()) return std::nullopt;
  m_redo.push_back(aNow);
  TState before = m_undo.back();
  m_undo.pop_back();
  return before;
}

std::optional<THistory::TState> THistory::Redo(const TState& aNow, bool aRunning) {
  if (m_redo.empty() || (aRunning && aNow != m_runStart)) return std::nullopt;
  // Not through Record, which would clear the remaining redo steps.
  m_undo.push_back(aNow);
  TState after = m_redo.back();
  m_redo.pop_back();
  return after;
}

void THistory::Record(const TState& aBefore) {
  m_redo.clear();
  m_undo.push_back(aBefore);
  if (m_undo.size() > m_limit) m_undo.pop_front();
}
