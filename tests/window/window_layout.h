// The window's layout in the numbers the widget tests and the paint
// benchmark work with, in window coordinates. The grid sits at the window's
// origin, so they are also the grid's own coordinates. layout_test.cpp holds
// every one of them against the layout the window must have.
#ifndef VORLA_TESTS_WINDOW_WINDOW_LAYOUT_H
#define VORLA_TESTS_WINDOW_WINDOW_LAYOUT_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <cstddef>

#include "life_reference.h"

namespace window_layout {

// The top-left corner of the window's frame on the desktop.
inline constexpr QPoint kFramePosition(413, 201);
inline constexpr QSize kClientSize(1236, 621);

// The grid widget, its sunken edge included, and its client area inside
// the edge.
inline constexpr QRect kGrid(0, 0, 809, 488);
inline constexpr int kEdgeWidth = 2;
inline constexpr QRect kGridClient =
    kGrid.adjusted(kEdgeWidth, kEdgeWidth, -kEdgeWidth, -kEdgeWidth);

// A cell, its grid lines on the right and at the bottom included, and all
// the cells together; the strips of the client area right of and below them
// show the window colour.
inline constexpr QSize kCellSize(10, 20);
inline constexpr QRect kCells(kGridClient.topLeft(), QSize(life::kColumns* kCellSize.width(),
                                                           life::kRows* kCellSize.height()));

// The panel at the bottom and the five buttons on it in tab order ("&Nächster
// Zeittakt", "&Start", "Sto&pp", "&leer", "&Zufall"), in panel coordinates.
inline constexpr QRect kPanel(0, 569, 1236, 52);
inline constexpr int kButtonCount = 5;
inline constexpr std::array<QRect, kButtonCount> kButtonsOnPanel{{
    {8, 6, 89, 33},
    {110, 6, 89, 33},
    {206, 5, 89, 33},
    {310, 5, 89, 33},
    {408, 5, 89, 33},
}};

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
