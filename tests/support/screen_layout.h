// Where vorla's window and its parts lie on an X screen, for the tests and
// the measurements that drive the real program.
//
// Every number below is a length of the window's form in logical pixels;
// tests/window/layout_test.cpp pins them to the form, and this is the one
// place the screen-side code takes them from. At scale factor k each logical
// pixel covers k x k device pixels: the window's client area is 1236k x 621k,
// a cell 10k x 20k with k-pixel lines. Without a window manager the client
// area's top-left is at (413k, 201k); under one, it lies inside the frame and
// is measured.
#ifndef VORLA_TESTS_SUPPORT_SCREEN_LAYOUT_H
#define VORLA_TESTS_SUPPORT_SCREEN_LAYOUT_H

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

#include "grid_picture.h"
#include "x11_desktop.h"

namespace x11_test {

// The five buttons, in their order on the panel.
enum class Button { Next, Start, Stopp, Leer, Zufall };

class ScreenLayout {
 public:
  // In logical pixels.
  static constexpr int kWindowX = 413;  // frame position the form asks for
  static constexpr int kWindowY = 201;
  static constexpr int kClientWidth = 1236;
  static constexpr int kClientHeight = 621;
  static constexpr int kGridEdge = 2;     // the grid's sunken edge
  static constexpr int kGridWidth = 809;  // with its edge, at client (0, 0)
  static constexpr int kGridHeight = 488;
  static constexpr int kGridClientWidth = 805;
  static constexpr int kGridClientHeight = 484;
  static constexpr int kCellWidth = 10;   // the cell's body and its right line
  static constexpr int kCellHeight = 20;  // the body and its bottom line
  static constexpr int kColumns = 80;
  static constexpr int kRows = 24;
  static constexpr int kPanelY = 569;  // client y of the button panel
  static constexpr int kButtonWidth = 89;
  static constexpr int kButtonHeight = 33;

  static constexpr std::uint32_t kBlack = 0x000000;
  static constexpr std::uint32_t kWhite = 0xFFFFFF;
  static constexpr std::uint32_t kSilver = 0xC0C0C0;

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
