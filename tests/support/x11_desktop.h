// A client connection to an X server that acts as the person at the desk:
// real input through the XTest extension, screenshots, and what a window
// manager would see of the windows (titles, geometry, properties).
#ifndef VORLA_TESTS_SUPPORT_X11_DESKTOP_H
#define VORLA_TESTS_SUPPORT_X11_DESKTOP_H

#include <QByteArray>
#include <QDeadlineTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "grid_picture.h"

// Xlib's display type, kept out of the tests' way.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name

namespace x11_test {

using XWindow = unsigned long;
using XKeySym = unsigned long;

enum Modifier : unsigned { kNoModifier = 0, kShift = 1, kAlt = 2, kControl = 4 };

// A rectangle of the screen as it was grabbed.
struct Screenshot {
  QRect area;    // on the root window
  QImage image;  // QImage::Format_RGB32, area.size(); null if the grab failed
  // Pixel at screen coordinates (x, y), which must lie in the area, as 0xRRGGBB.
  std::uint32_t at(int x, int y) const {
    return image.pixel(x - area.x(), y - area.y()) & 0xFFFFFFu;
  }
  std::uint32_t at(QPoint p) const { return at(p.x(), p.y()); }
};

using grid_picture::hexColour;

class Desktop {
 public:
  Desktop() = default;
  ~Desktop();  // close()
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  bool open(const QString& display, QString* error);
  // Must come before the server goes, or Xlib ends the process.
  void close();
  _XDisplay* display() const { return m_dpy; }
  XWindow rootWindow() const;

  Screenshot grab(const QRect& area);
  Screenshot grabScreen();

  void moveTo(QPoint p);
  void press(unsigned button);
  void release(unsigned button);
  // Moves there, then presses and releases the button, with the modifier
  // keys held around the click.
  void clickAt(QPoint p, unsigned button = 1, unsigned modifiers = kNoModifier);
  // Presses the modifiers, presses and releases the key, releases the
  // modifiers, in that order. The key is the first keycode the server's
  // keymap gives the keysym.
  void key(XKeySym keysym, unsigned modifiers = kNoModifier);

  // The viewable window titled `title`, at any depth (under a window
  // manager the program's window is a child of its frame).
  std::optional<XWindow> findViewableWindow(const QString& title);
  // Every viewable window titled `title`, at any depth.
  std::vector<XWindow> findViewableWindows(const QString& title);

  struct Geometry {
    int x = 0, y = 0;  // of the window's top-left on the root window
    int width = 0, height = 0;
    int borderWidth = 0;
  };
  std::optional<Geometry> geometry(XWindow window);

  // Sends WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager's close button does.
  void requestClose(XWindow window);
  // Maps a window of this client over area, above everything and unseen by
  // any window manager, as a menu or a tooltip is; what it hides gets an
  // expose when destroyWindow takes it away again.
  XWindow cover(const QRect& area);
  // Waits until an EWMH window manager has announced itself on the root
  // window (_NET_SUPPORTING_WM_CHECK) and takes new windows; false if not
  // by the deadline. A manager that has just announced itself may still be
  // starting, and openbox loses a window mapped then or leaves it unmanaged.
  bool waitForWindowManager(const QDeadlineTimer& deadline);
  // Whether the window manager takes a new window: maps a small window of
  // this client, waits until the manager has taken it (ICCCM's WM_STATE on
  // it), then destroys it. While the window is not taken it is mapped again
  // every `remap`, until the deadline.
  bool windowManagerTakesWindow(const QDeadlineTimer& deadline, std::chrono::milliseconds remap);
  // Destroys the window from this client, as `xdotool windowclose` does.
  void destroyWindow(XWindow window);
  // Whether the window lists `protocol` (e.g. "WM_DELETE_WINDOW") in WM_PROTOCOLS.
  bool hasProtocol(XWindow window, const char* protocol);
  // The minimum and maximum size from WM_NORMAL_HINTS (0 where not set).
  struct SizeLimits {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  };
  SizeLimits sizeLimits(XWindow window);

  // Whether the keyboard focus (XGetInputFocus) is on the window or one of
  // its descendants.
  bool hasFocusWithin(XWindow window);

  // Any property of a window, such as _NET_FRAME_EXTENTS or
  // _NET_WM_ALLOWED_ACTIONS; nothing if the window does not have it.
  struct Property {
    QByteArray type;   // the type's atom name, e.g. "CARDINAL", "ATOM", "UTF8_STRING"
    int format = 0;    // 8, 16 or 32
    QByteArray bytes;  // format 8
    std::vector<unsigned long> items;  // formats 16 and 32 (atoms, cardinals, windows)
  };
  std::optional<Property> property(XWindow window, const char* name);
  // The names of a property's items that are atoms, such as the actions of
  // _NET_WM_ALLOWED_ACTIONS.
  QStringList atomNames(const Property& property);

 private:
  void sync();
  _XDisplay* m_dpy = nullptr;
};

}  // namespace x11_test

#endif
