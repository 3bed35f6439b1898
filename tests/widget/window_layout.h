// The window's layout in the numbers the widget tests and the paint
// benchmark work with, in window coordinates, taken from the window's layout
// table (UMain_layout.h). The grid sits at the window's origin, so they are
// also the grid's own coordinates. layout_test.cpp holds the table against
// the window and against the numbers the window must have.
#ifndef VORLA_TESTS_WINDOW_WINDOW_LAYOUT_H
#define VORLA_TESTS_WINDOW_WINDOW_LAYOUT_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <cstddef>

#include "UMain_layout.h"
#include "toolkit/core/grid.h"

namespace window_layout {

constexpr QRect toQRect(const toolkit::Rect& r) { return {r.left, r.top, r.width(), r.height()}; }

// The top-left corner of the window's frame on the desktop.
inline constexpr QPoint kFramePosition(umain_layout::kForm.position.x,
                                       umain_layout::kForm.position.y);
inline constexpr QSize kClientSize(umain_layout::kForm.clientSize.width,
                                   umain_layout::kForm.clientSize.height);

// The grid widget, its sunken edge included, and its client area inside
// the edge.
inline constexpr QRect kGrid = toQRect(umain_layout::kGrid.control.bounds);
inline constexpr int kEdgeWidth = toolkit::kClientEdgeWidth;
inline constexpr QRect kGridClient =
    kGrid.adjusted(kEdgeWidth, kEdgeWidth, -kEdgeWidth, -kEdgeWidth);

// A cell, its grid lines on the right and at the bottom included, and all
// the cells together; the strips of the client area right of and below them
// show the window colour.
inline constexpr QSize kCellSize(umain_layout::kGrid.defaultColWidth,
                                 umain_layout::kGrid.defaultRowHeight);
inline constexpr QRect kCells(kGridClient.topLeft(),
                              QSize(umain_layout::kGrid.colCount* kCellSize.width(),
                                    umain_layout::kGrid.rowCount* kCellSize.height()));

// The panel at the bottom and the five buttons on it in tab order ("&Nächster
// Zeittakt", "&Start", "Sto&pp", "&leer", "&Zufall"), in panel coordinates.
inline constexpr QRect kPanel = toQRect(umain_layout::kPanel.bounds);
inline constexpr int kButtonCount = static_cast<int>(umain_layout::kButtons.size());
inline constexpr std::array<QRect, kButtonCount> kButtonsOnPanel = [] {
  std::array<QRect, kButtonCount> rects{};
  for (std::size_t i = 0; i < rects.size(); ++i)
    rects.at(i) = toQRect(umain_layout::kButtons.at(i).bounds);
  return rects;
}();

// Button i (in tab order) in window coordinates.
constexpr QRect buttonRect(int i) {
  return kButtonsOnPanel.at(static_cast<std::size_t>(i)).translated(kPanel.topLeft());
}

// Cell (col, row), grid lines included.
constexpr QRect cellRect(int col, int row) {
  return {kCells.topLeft() + QPoint(col * kCellSize.width(), row * kCellSize.height()), kCellSize};
}

// A point inside cell (col, row), off its grid lines.
constexpr QPoint cellPoint(int col, int row) { return cellRect(col, row).topLeft() + QPoint(4, 9); }

}  // namespace window_layout

#endif  // VORLA_TESTS_WINDOW_WINDOW_LAYOUT_H
