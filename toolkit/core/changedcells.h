#ifndef VORLA_TOOLKIT_CORE_CHANGEDCELLS_H
#define VORLA_TOOLKIT_CORE_CHANGEDCELLS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/core/geometry.h"

// What a grid remembers between its repaints to send only the cells whose
// pixels changed: the colour each cell was last filled with whole, and the
// changed cells as a short list of rectangles.
namespace toolkit {

// Appends rect to rects, which are added row by row and each row from the
// left, all of one row cut to the same height: a rectangle that continues
// the last one extends it. The list stays banded (y-x sorted, as X11 and
// Qt regions take it) and short: one rectangle per run of adjacent cells.
void addBanded(std::vector<Rect>& rects, const Rect& rect);

// Per cell: the one colour the whole cell was last filled with, as an
// opaque pixel 0xFFRRGGBB, or kUnknown when it was painted in parts or not
// yet. A fill of the whole cell in that colour changes no pixel.
class CellFills {
 public:
  static constexpr std::uint32_t kUnknown = 0;  // never a fill: fills are opaque
  static constexpr std::uint32_t opaque(Color color) { return color.rgb | 0xFF000000U; }

  // Forgets every cell, for a grid of count cells.
  void forget(int count) { m_fills.assign(static_cast<std::size_t>(count), kUnknown); }
  int count() const { return static_cast<int>(m_fills.size()); }
  std::uint32_t& operator[](int cell) { return m_fills[static_cast<std::size_t>(cell)]; }
  std::uint32_t operator[](int cell) const { return m_fills[static_cast<std::size_t>(cell)]; }

 private:
  std::vector<std::uint32_t> m_fills;
};

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_CHANGEDCELLS_H
