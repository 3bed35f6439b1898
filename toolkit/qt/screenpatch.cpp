/*
 * Draws a list of solid rectangles twice: into the image behind the window's backing store and,
 * through Qt's own XCB connection, as fill requests to the X server. show makes the checks that
 * can fail before it paints, so after a false result no fill has been drawn or sent. attach caches
 * the window id, its graphics context and whether its visual fits, and sendFills depends on that
 * state. release drops it when the native window changes or the object is destroyed.
 */
#include "screenpatch.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Null once the application object is gone. release() then finds no match for its stored
// connection and leaves the graphics context alone.
xcb_connection_t* qtX11Connection() {
  if (QGuiApplication::instance() == nullptr) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// Whether pixels of visual are 24 bits of 0xRRGGBB, so a colour's pixel
// value is its RGB value.
bool isRgb888(xcb_connection_t* connection, xcb_visualid_t visual) {
  for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem != 0;
       xcb_screen_next(&screen)) {
    for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem != 0;
         xcb_depth_next(&depth)) {
      for (auto type = xcb_depth_visuals_iterator(depth.data); type.rem != 0;
           xcb_visualtype_next(&type)) {
        if (type.data->visual_id != visual) continue;
        // A visual with the same masks at depth 32 is refused too, as its pixels hold more than
        // the three colour bytes.
        return depth.data->depth == 24 && type.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
               type.data->red_mask == 0xFF0000U && type.data->green_mask == 0xFF00U &&
               type.data->blue_mask == 0xFFU;
      }
    }
  }
  return false;
}

}  // namespace

ScreenPatch::~ScreenPatch() { release(); }

bool ScreenPatch::show(QWidget* widget, const QPoint& origin, const QRegion& region,
                       const std::vector<SolidFill>& fills) {
  QWidget* const window = widget->window();
  const qreal ratio = widget->devicePixelRatioF();
  const int scale = qRound(ratio);
  // Only whole scales map each picture pixel to a whole block: a ratio of 2.0 passes, while 1.25
  // rounds to 1 and is refused.
  if (scale < 1 || !qFuzzyCompare(ratio, static_cast<qreal>(scale))) return false;
  if (!attach(window)) return false;
  QBackingStore* const store = window->backingStore();
  if (store == nullptr) return false;

  const QPoint inWindow = widget->mapTo(window, origin);
  store->beginPaint(region.translated(inWindow));
  QPaintDevice* const device = store->paintDevice();
  auto* const stored = device != nullptr && device->devType() == QInternal::Image
                           ? static_cast<QImage*>(device)
                           : nullptr;
  // Qt keeps an opaque window in premultiplied ARGB, where an opaque pixel
  // is stored as in RGB32.
  const bool holdsRgb32 =
      stored != nullptr && (stored->format() == QImage::Format_RGB32 ||
                            stored->format() == QImage::Format_ARGB32_Premultiplied);
  if (!holdsRgb32 || !qFuzzyCompare(stored->devicePixelRatio(), ratio)) {
    store->endPaint();
    return false;
  }
  m_fills.assign(fills.begin(), fills.end());
  paintSolidFills(*stored, m_fills, inWindow * scale, scale);
  store->endPaint();
  sendFills(inWindow * scale, scale, stored->size());
  return true;
}

bool ScreenPatch::attach(const QWidget* window) {
  // internalWinId() gives 0 where there is no native window yet, whereas winId() would create one.
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  // Qt's connection lasts as long as the application: only a new window
  // needs looking at.
  if (id != 0 && id == m_window) return m_windowFits;
  xcb_connection_t* const connection = qtX11Connection();
  if (connection == nullptr || id == 0) return false;
  release();
  m_connection = connection;
  // The id is stored before the visual is checked, so a window that does not fit is refused on
  // later calls without another round trip.
  m_window = id;
  m_windowFits = false;
  // One round trip per window, to learn its visual.
  const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                      nullptr),
      &std::free);
  if (attributes == nullptr || !isRgb888(connection, attributes->visual)) return false;
  m_gc = xcb_generate_id(connection);
  const std::uint32_t noExposures = 0;
  xcb_create_gc(connection, m_gc, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  m_windowFits = true;
  return true;
}

void ScreenPatch::sendFills(const QPoint& offset, int scale, const QSize& windowSize) {
  // The fills do not overlap, so they may go in any order: one request per
  // colour, each no longer than the server takes.
  std::sort(m_fills.begin(), m_fills.end(),
            [](const SolidFill& a, const SolidFill& b) { return a.color < b.color; });
  const QRect windowRect(QPoint(0, 0), windowSize);
  // The limit counts 4-byte units. With 65535 units it is 262140 bytes, and after the 12-byte
  // request header 32766 rectangles of 8 bytes fit in one request.
  const std::size_t maxBytes = std::size_t{4} * xcb_get_maximum_request_length(m_connection);
  const std::size_t maxRects =
      (maxBytes - sizeof(xcb_poly_fill_rectangle_request_t)) / sizeof(xcb_rectangle_t);
  std::vector<xcb_rectangle_t> rects;
  auto send = [&](QRgb color) {
    if (rects.empty()) return;
    const std::uint32_t pixel = color & 0xFFFFFFU;
    xcb_change_gc(m_connection, m_gc, XCB_GC_FOREGROUND, &pixel);
    for (std::size_t first = 0; first < rects.size(); first += maxRects) {
      const auto count = static_cast<std::uint32_t>(std::min(maxRects, rects.size() - first));
      xcb_poly_fill_rectangle(m_connection, m_window, m_gc, count, rects.data() + first);
    }
    rects.clear();
  };
  for (std::size_t i = 0; i < m_fills.size(); ++i) {
    const SolidFill& fill = m_fills[i];
    // With scale 2 and offset (10, 20), a 5 by 1 fill at (3, 4) becomes 10 by 2 at (16, 28).
    // Cutting it to the window also keeps negative positions out of the rectangle list.
    const QRect target =
        QRect(fill.rect.topLeft() * scale + offset, fill.rect.size() * scale) & windowRect;
    if (!target.isEmpty()) {
      rects.push_back({static_cast<std::int16_t>(target.x()), static_cast<std::int16_t>(target.y()),
                       static_cast<std::uint16_t>(target.width()),
                       static_cast<std::uint16_t>(target.height())});
    }
    // Sorting has put equal colours side by side, so the batch goes out when the next colour
    // differs or the list ends.
    if (i + 1 == m_fills.size() || m_fills[i + 1].color != fill.color) send(fill.color);
  }
  // xcb only buffers requests; without the flush the fills could wait until something else sent
  // them.
  xcb_flush(m_connection);
}

void ScreenPatch::release() {
  // The GC belongs to the connection: free it only while that is Qt's still.
  if (m_gc != 0 && m_connection != nullptr && m_connection == qtX11Connection())
    xcb_free_gc(m_connection, m_gc);
  m_gc = 0;
  m_connection = nullptr;
  m_window = 0;
  m_windowFits = false;
}
