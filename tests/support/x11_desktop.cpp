/*
 * Speaks to an X server over a single Xlib connection, m_dpy, which open() makes and close() ends;
 * the other methods use it unchecked, so a successful open() has to come first. Input goes out as
 * XTest requests followed by sync(), so the server has processed it when the method returns,
 * though the program under test may not have reacted yet. Queries look at windows that other
 * clients may destroy at any moment: the error handler set in open() keeps the process alive, and
 * the methods turn such a failure into an empty result or false.
 */
#include "x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>

#include "poll_until.h"

namespace x11_test {

namespace {

// Xlib's default handler prints the error and exits the process. With this one a failed request
// shows up as a zero status or a null pointer at the call instead. The handler holds for the whole
// process, not for one connection.
int ignoreXErrors(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

// One channel of an XImage pixel scaled to 0..255.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
  // A mask without a set bit would keep the loop below running for ever.
  if (!mask) return 0;
  unsigned long value = pixel & mask;
  while (!(mask & 1)) {
    mask >>= 1;
    value >>= 1;
  }
  // The mask is now the channel's largest value, so full intensity gives 255 at any depth. With
  // mask 0xF800 and pixel 0x8000 both shift by 11, to 31 and 16, and 16 * 255 / 31 is 131.
  return static_cast<std::uint32_t>(value * 255 / mask);
}

// The order here is the order of pressing; without modifiers the list is empty and the press and
// release loops do nothing.
std::vector<KeyCode> modifierKeys(Display* dpy, unsigned modifiers) {
  std::vector<KeyCode> keys;
  if (modifiers & kControl) keys.push_back(XKeysymToKeycode(dpy, XK_Control_L));
  if (modifiers & kShift) keys.push_back(XKeysymToKeycode(dpy, XK_Shift_L));
  if (modifiers & kAlt) keys.push_back(XKeysymToKeycode(dpy, XK_Alt_L));
  return keys;
}

void pressModifiers(Display* dpy, const std::vector<KeyCode>& keys) {
  for (KeyCode k : keys) XTestFakeKeyEvent(dpy, k, True, CurrentTime);
}

void releaseModifiers(Display* dpy, const std::vector<KeyCode>& keys) {
  // Last pressed, first released: Control and Shift go down in that order and come up as Shift,
  // Control.
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {  // NOLINT(modernize-loop-convert)
    XTestFakeKeyEvent(dpy, *it, False, CurrentTime);
  }
}

}  // namespace

Desktop::~Desktop() { close(); }

void Desktop::close() {
  if (m_dpy) XCloseDisplay(m_dpy);
  m_dpy = nullptr;
}

bool Desktop::open(const QString& display, QString* error) {
  close();
  // Windows may go at any moment (that is what some tests check); a request
  // about one that has gone then just fails.
  XSetErrorHandler(ignoreXErrors);
  m_dpy = XOpenDisplay(display.toLocal8Bit().constData());
  if (!m_dpy) {
    if (error) *error = "cannot connect to X display " + display;
    return false;
  }
  int event = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  // The fake input calls depend on this extension, so a server without it is refused here. The
  // numbers are only taken because the call wants somewhere to put them.
  if (!XTestQueryExtension(m_dpy, &event, &errorBase, &major, &minor)) {
    if (error) *error = QStringLiteral("the X server has no XTEST extension");
    close();
    return false;
  }
  return true;
}

XWindow Desktop::rootWindow() const { return DefaultRootWindow(m_dpy); }

// Sends what Xlib has buffered and waits until the server has processed it; False keeps events
// that have already arrived in the queue.
void Desktop::sync() { XSync(m_dpy, False); }

Screenshot Desktop::grabScreen() {
  const Screen* screen = DefaultScreenOfDisplay(m_dpy);
  return grab(QRect(0, 0, screen->width, screen->height));
}

Screenshot Desktop::grab(const QRect& area) {
  Screenshot shot;
  XImage* img =
      XGetImage(m_dpy, rootWindow(), area.x(), area.y(), static_cast<unsigned>(area.width()),
                static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
  // An area that reaches beyond the root window makes the request fail, and the caller then gets
  // an empty area and a null image.
  if (!img) return shot;
  shot.area = area;
  shot.image = QImage(area.size(), QImage::Format_RGB32);
  // Xvfb at depth 24 gives 0x00RRGGBB words in the host's order, as
  // Format_RGB32 holds them; other visuals go pixel by pixel.
  const bool direct = img->bits_per_pixel == 32 && img->byte_order == LSBFirst &&
                      img->red_mask == 0xFF0000 && img->green_mask == 0x00FF00 &&
                      img->blue_mask == 0x0000FF && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
  for (int y = 0; y < area.height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(shot.image.scanLine(y));  // NOLINT: QImage's row
    if (direct) {
      const auto* in = reinterpret_cast<const std::uint32_t*>(  // NOLINT: Xlib's row
          img->data + static_cast<std::ptrdiff_t>(y) * img->bytes_per_line);
      // The top byte of the server's pixel is padding, so it is replaced by the 0xFF that
      // Format_RGB32 expects: 0x00123456 becomes 0xFF123456.
      for (int x = 0; x < area.width(); ++x) out[x] = 0xFF000000u | (in[x] & 0xFFFFFFu);
    } else {
      for (int x = 0; x < area.width(); ++x) {
        const unsigned long p = XGetPixel(img, x, y);
        out[x] = qRgb(static_cast<int>(channel(p, img->red_mask)),
                      static_cast<int>(channel(p, img->green_mask)),
                      static_cast<int>(channel(p, img->blue_mask)));
      }
    }
  }
  // This frees the pixel data as well; the screenshot holds its own copy by now.
  XDestroyImage(img);
  return shot;
}

void Desktop::moveTo(QPoint p) {
  XTestFakeMotionEvent(m_dpy, DefaultScreen(m_dpy), p.x(), p.y(), CurrentTime);
  sync();
}

// The button stays down until release(), so moveTo() calls in between make a drag.
void Desktop::press(unsigned button) {
  XTestFakeButtonEvent(m_dpy, button, True, CurrentTime);
  sync();
}

void Desktop::release(unsigned button) {
  XTestFakeButtonEvent(m_dpy, button, False, CurrentTime);
  sync();
}

void Desktop::clickAt(QPoint p, unsigned button, unsigned modifiers) {
  moveTo(p);
  const std::vector<KeyCode> mods = modifierKeys(m_dpy, modifiers);
  pressModifiers(m_dpy, mods);
  XTestFakeButtonEvent(m_dpy, button, True, CurrentTime);
  XTestFakeButtonEvent(m_dpy, button, False, CurrentTime);
  releaseModifiers(m_dpy, mods);
  sync();
}

void Desktop::key(XKeySym keysym, unsigned modifiers) {
  const std::vector<KeyCode> mods = modifierKeys(m_dpy, modifiers);
  // Only the key is looked up, not the shift level it needs: on a usual keymap XK_A and XK_a give
  // the same keycode, so a capital letter also needs kShift. A keysym missing from the keymap
  // gives 0, which is no valid key.
  const KeyCode code = XKeysymToKeycode(m_dpy, keysym);
  pressModifiers(m_dpy, mods);
  XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
  XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
  releaseModifiers(m_dpy, mods);
  sync();
}

std::optional<XWindow> Desktop::findViewableWindow(const QString& title) {
  const std::vector<XWindow> found = findViewableWindows(title);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::vector<XWindow> Desktop::findViewableWindows(const QString& title) {
  std::vector<XWindow> found;
  const QByteArray wanted = title.toUtf8();
  const Atom netWmName = XInternAtom(m_dpy, "_NET_WM_NAME", False);
  auto named = [&](Window w) {
    // The EWMH name is tried first, then the older WM_NAME. The length 256 counts 32-bit units, so
    // at most 1024 bytes are read and a longer wanted title never matches. The comparison is on
    // raw UTF-8 bytes.
    for (Atom name : {netWmName, static_cast<Atom>(XA_WM_NAME)}) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(m_dpy, w, name, 0, 256, False, AnyPropertyType, &type, &format, &items,
                             &after, &data) != Success ||
          !data) {
        continue;
      }
      const bool same =
          format == 8 && QByteArray(reinterpret_cast<const char*>(data),  // NOLINT: Xlib's bytes
                                    static_cast<qsizetype>(items)) == wanted;
      XFree(data);
      if (same) return true;
    }
    return false;
  };
  // Depth first; an unmapped window's children cannot be viewable.
  std::vector<Window> pending = {rootWindow()};
  while (!pending.empty()) {
    const Window w = pending.back();
    pending.pop_back();
    // The root is only a starting point: it is neither tested nor reported.
    if (w != rootWindow()) {
      XWindowAttributes attr;
      // A window destroyed since its parent was queried gives a zero status here and is skipped
      // like an unmapped one.
      if (!XGetWindowAttributes(m_dpy, w, &attr) || attr.map_state != IsViewable) continue;
      if (named(w)) found.push_back(w);
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_dpy, w, &root, &parent, &children, &count)) continue;
    // XQueryTree lists children from bottom to top and the last one pushed is taken first, so the
    // topmost sibling and its subtree are searched before those below. That order makes
    // findViewableWindow() return the uppermost match.
    for (unsigned i = 0; i < count; ++i) pending.push_back(children[i]);
    if (children) XFree(children);
  }
  return found;
}

std::optional<Desktop::Geometry> Desktop::geometry(XWindow window) {
  XWindowAttributes attr;
  if (!XGetWindowAttributes(m_dpy, window, &attr)) return std::nullopt;
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  // The position in attr is relative to the parent, which under a window manager is often the
  // frame, so the window's origin is translated instead. A borderless client at (4, 24) in a
  // borderless frame at (100, 50) gives (104, 74).
  if (!XTranslateCoordinates(m_dpy, window, rootWindow(), 0, 0, &rootX, &rootY, &child)) {
    return std::nullopt;
  }
  return Geometry{rootX, rootY, attr.width, attr.height, attr.border_width};
}

// XEvent is Xlib's union of event records.
// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
void Desktop::requestClose(XWindow window) {
  XEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(m_dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(m_dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. That client
  // decides what to do, so the window may still exist when this method returns.
  XSendEvent(m_dpy, window, False, NoEventMask, &ev);
  sync();
}
// NOLINTEND(cppcoreguidelines-pro-type-union-access)

XWindow Desktop::cover(const QRect& area) {
  XSetWindowAttributes attributes{};
  // The server then maps the window directly instead of passing the request to a window manager,
  // so it is mapped once the sync below is done.
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(m_dpy, DefaultScreen(m_dpy));
  const XWindow window =
      XCreateWindow(m_dpy, rootWindow(), area.x(), area.y(), static_cast<unsigned>(area.width()),
                    static_cast<unsigned>(area.height()), 0, CopyFromParent, InputOutput, nullptr,
                    CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(m_dpy, window);
  sync();
  return window;
}

bool Desktop::waitForWindowManager(const QDeadlineTimer& deadline) {
  // Half a second is far longer than a manager that runs takes to frame a window.
  constexpr std::chrono::milliseconds kRemap(500);
  // Both steps share one deadline: if the announcement takes 2 of 10 seconds, the probe has 8
  // left.
  return pollUntil(
             deadline,
             [&] { return property(rootWindow(), "_NET_SUPPORTING_WM_CHECK").has_value(); }) &&
         windowManagerTakesWindow(deadline, kRemap);
}

bool Desktop::windowManagerTakesWindow(const QDeadlineTimer& deadline,
                                       std::chrono::milliseconds remap) {
  XSetWindowAttributes attributes{};
  const XWindow probe = XCreateWindow(m_dpy, rootWindow(), 0, 0, 1, 1, 0, CopyFromParent,
                                      InputOutput, nullptr, 0, &attributes);
  XStoreName(m_dpy, probe, "vorla-test-probe");
  bool taken = false;
  while (!taken) {
    // Unmapping first makes a map that never went through the manager
    // (mapped before it redirected maps) reach it too.
    XUnmapWindow(m_dpy, probe);
    XMapWindow(m_dpy, probe);
    sync();
    QDeadlineTimer attempt(remap);
    // The last attempt is cut to the time that remains: with a remap of 500 ms and 200 ms to go,
    // it polls for 200 ms.
    if (deadline.deadline() < attempt.deadline()) attempt = deadline;
    taken = pollUntil(attempt, [&] { return property(probe, "WM_STATE").has_value(); });
    // A probe taken just as the time runs out still counts, since the result is set before this
    // test. At least one attempt is made even if the deadline had passed on entry.
    if (deadline.hasExpired()) break;
  }
  XDestroyWindow(m_dpy, probe);
  sync();
  return taken;
}

void Desktop::destroyWindow(XWindow window) {
  XDestroyWindow(m_dpy, window);
  sync();
}

bool Desktop::hasFocusWithin(XWindow window) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(m_dpy, &focus, &revert);
  const Window root = rootWindow();
  // Up from the focus to the root, through its ancestors.
  while (focus != None && focus != PointerRoot && focus != root) {
    // Testing before climbing lets the window itself match, not only its descendants. None and
    // PointerRoot name no real window, so they end the loop with false.
    if (focus == window) return true;
    Window parent = None;
    Window top = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_dpy, focus, &top, &parent, &children, &count)) return false;
    if (children != nullptr) XFree(children);
    focus = parent;
  }
  return false;
}

bool Desktop::hasProtocol(XWindow window, const char* protocol) {
  Atom* protocols = nullptr;
  int count = 0;
  // A zero status covers a window without the property as well as one that has gone; there is no
  // list to free then.
  if (!XGetWMProtocols(m_dpy, window, &protocols, &count)) return false;
  const Atom wanted = XInternAtom(m_dpy, protocol, False);
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || protocols[i] == wanted;
  XFree(protocols);
  return found;
}

Desktop::SizeLimits Desktop::sizeLimits(XWindow window) {
  SizeLimits limits;
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  if (hints && XGetWMNormalHints(m_dpy, window, hints, &supplied)) {
    // The size fields count only if their flag is set, so the flags decide and not the values.
    if (hints->flags & PMinSize) {
      limits.minWidth = hints->min_width;
      limits.minHeight = hints->min_height;
    }
    if (hints->flags & PMaxSize) {
      limits.maxWidth = hints->max_width;
      limits.maxHeight = hints->max_height;
    }
  }
  if (hints) XFree(hints);
  return limits;
}

std::optional<Desktop::Property> Desktop::property(XWindow window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // A missing property is also reported as Success, with type None, hence the second test; one
  // that exists but is empty passes and comes back with no items. The length is in 32-bit units,
  // so up to 4 MiB are read.
  if (XGetWindowProperty(m_dpy, window, XInternAtom(m_dpy, name, False), 0, 1L << 20, False,
                         AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
      type == None) {
    if (data) XFree(data);
    return std::nullopt;
  }
  Property p;
  if (char* typeName = XGetAtomName(m_dpy, type)) {
    p.type = typeName;
    XFree(typeName);
  }
  p.format = format;
  // Xlib hands format 32 back as longs and format 16 as shorts.
  // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast)
  if (format == 8) {
    p.bytes = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
  } else if (format == 16) {
    const auto* v = reinterpret_cast<const unsigned short*>(data);
    p.items.assign(v, v + count);
  } else if (format == 32) {
    // The count is of items, not bytes: where long has 64 bits, four cardinals fill 32 bytes but
    // the count is 4.
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    p.items.assign(v, v + count);
  }
  // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
  if (data) XFree(data);
  return p;
}

QStringList Desktop::atomNames(const Property& property) {
  QStringList names;
  for (unsigned long atom : property.items) {
    char* name = XGetAtomName(m_dpy, atom);
    // An atom the server does not know adds an empty string, so names keep the positions of their
    // items.
    names << (name ? QString::fromLatin1(name) : QString());
    if (name) XFree(name);
  }
  return names;
}

}  // namespace x11_test
