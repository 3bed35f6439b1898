// Where vorla's window and its parts lie on an X screen, for the tests and
// the measurements that drive the real program.
//
// Every number below is a length of the window's form in logical pixels,
// taken from the window's layout table (UMain_layout.h), which
// tests/widget/layout_test.cpp holds against the form and against the
// numbers the window must have. At scale factor k each logical pixel covers
// k x k device pixels: the window's client area is 1236k x 621k, a cell
// 10k x 20k with k-pixel lines. Without a window manager the client area's
// top-left is at (413k, 201k); under one, it lies inside the frame and is
// measured.
#ifndef VORLA_TESTS_SUPPORT_SCREEN_LAYOUT_H
#define VORLA_TESTS_SUPPORT_SCREEN_LAYOUT_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

#include "UMain_layout.h"
#include "grid_picture.h"
#include "toolkit/core/grid.h"
#include "x11_desktop.h"

namespace x11_test {

// The five buttons, in their order on the panel.
enum class Button { Next, Start, Stopp, Leer, Zufall };

class ScreenLayout {
 public:
  // In logical pixels.
  static constexpr int kWindowX = umain_layout::kForm.position.x;  // frame position
  static constexpr int kWindowY = umain_layout::kForm.position.y;
  static constexpr int kClientWidth = umain_layout::kForm.clientSize.width;
  static constexpr int kClientHeight = umain_layout::kForm.clientSize.height;
  static constexpr int kGridEdge = toolkit::kClientEdgeWidth;  // the grid's sunken edge
  // The grid with its edge, at client (0, 0), and its client area.
  static constexpr int kGridWidth = umain_layout::kGrid.control.bounds.width();
  static constexpr int kGridHeight = umain_layout::kGrid.control.bounds.height();
  static constexpr int kGridClientWidth = kGridWidth - 2 * kGridEdge;
  static constexpr int kGridClientHeight = kGridHeight - 2 * kGridEdge;
  // A cell: its body and its right and bottom line.
  static constexpr int kCellWidth = umain_layout::kGrid.defaultColWidth;
  static constexpr int kCellHeight = umain_layout::kGrid.defaultRowHeight;
  static constexpr int kColumns = umain_layout::kGrid.colCount;
  static constexpr int kRows = umain_layout::kGrid.rowCount;
  static constexpr int kPanelY = umain_layout::kPanel.bounds.top;  // client y of the panel

  static constexpr std::uint32_t kBlack = umain_layout::kLivingColor.rgb;
  static constexpr std::uint32_t kWhite = umain_layout::kDeadColor.rgb;
  static constexpr std::uint32_t kSilver = toolkit::kGridLineColor.rgb;

  // No window manager: the client area is where the form places the window.
  explicit ScreenLayout(int scale = 1)
      : ScreenLayout(scale, QPoint(kWindowX * scale, kWindowY * scale)) {}
  // The client area's top-left as found on the screen (under a window manager).
  ScreenLayout(int scale, QPoint clientOrigin) : m_scale(scale), m_clientOrigin(clientOrigin) {}

  int scale() const { return m_scale; }
  int device(int logical) const { return logical * m_scale; }

  QRect clientRect() const { return {m_clientOrigin, deviceSize(kClientWidth, kClientHeight)}; }
  QRect gridRect() const { return {m_clientOrigin, deviceSize(kGridWidth, kGridHeight)}; }
  QRect gridClientRect() const {
    return {inClient(kGridEdge, kGridEdge), deviceSize(kGridClientWidth, kGridClientHeight)};
  }

  // Screen points of logical points: the top-left device pixel of each.
  QPoint inClient(int x, int y) const { return m_clientOrigin + QPoint(device(x), device(y)); }
  QPoint inGrid(int x, int y) const { return inClient(kGridEdge + x, kGridEdge + y); }
  // `dx`, `dy` logical pixels into cell (col, row); by default in its body.
  QPoint inCell(int col, int row, int dx = 4, int dy = 9) const {
    return inGrid(kCellWidth * col + dx, kCellHeight * row + dy);
  }
  // The middle of a button.
  QPoint buttonCentre(Button b) const;

 private:
  QSize deviceSize(int width, int height) const { return {device(width), device(height)}; }

  int m_scale;
  QPoint m_clientOrigin;
};

// The grid as a screenshot that covers its client area shows it.
grid_picture::GridPicture readGridPicture(const Screenshot& shot, const ScreenLayout& layout);

}  // namespace x11_test

#endif
