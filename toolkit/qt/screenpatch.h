#ifndef VORLA_TOOLKIT_SCREENPATCH_H
#define VORLA_TOOLKIT_SCREENPATCH_H

#include <cstdint>
#include <vector>

#include "solidfills.h"

class QPoint;
class QRegion;
class QWidget;
struct xcb_connection_t;

// Puts changed parts of a widget on the screen at once without a paint
// event: into the window's backing store, so that a later expose shows
// them, and as solid fills straight to the window's X server, so that no
// image is uploaded and nothing waits for the server. Qt's repaint of a
// region instead copies it into the backing store, uploads it, and on X11
// waits for the server whenever the region overlaps the last upload: for a
// picture that changes 25 times a second, most of what the picture costs.
class ScreenPatch {
 public:
  ScreenPatch() = default;
  ScreenPatch(const ScreenPatch&) = delete;
  ScreenPatch& operator=(const ScreenPatch&) = delete;
  ~ScreenPatch();

  // Shows region of a picture of widget whose (0, 0) lies at origin in
  // widget coordinates, as fills (picture coordinates) that do not overlap
  // and together cover region exactly. Returns false, having shown nothing,
  // where it cannot: off X11, at a fractional scale, or for a window whose
  // pixels are not 24-bit 0xRRGGBB; the caller then repaints.
  bool show(QWidget* widget, const QPoint& origin, const QRegion& region,
            const std::vector<SolidFill>& fills);

 private:
  // Sets up for the native window of widget's window, once per window.
  bool attach(const QWidget* window);
  void sendFills(const QPoint& offset, int scale, const QSize& windowSize);
  void release();

  xcb_connection_t* m_connection = nullptr;
  std::uint32_t m_window = 0;      // xcb_window_t
  std::uint32_t m_gc = 0;          // xcb_gcontext_t
  bool m_windowFits = false;       // m_window's visual is 24-bit 0xRRGGBB
  std::vector<SolidFill> m_fills;  // kept to reuse its storage
};

#endif  // VORLA_TOOLKIT_SCREENPATCH_H
