// A desktop's panel for the end-to-end tests: a dock window along the bottom
// of the screen that reserves its height there with _NET_WM_STRUT_PARTIAL,
// as panels and task bars do, so that a window manager leaves that strip out
// of the work area (_NET_WORKAREA). Its title is "test_dock". Runs until it
// is ended.
//
//   test_dock <height>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  char* end = nullptr;
  const long parsed = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
  if (argc != 2 || *end != '\0' || parsed <= 0 || parsed > 10000) {
    std::fputs("usage: test_dock <height in pixels>\n", stderr);
    return 2;
  }
  const int height = static_cast<int>(parsed);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("test_dock: cannot open the display\n", stderr);
    return 1;
  }
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen);
  const int top = DisplayHeight(display, screen) - height;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  const Window dock = XCreateWindow(display, DefaultRootWindow(display), 0, top,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                    CopyFromParent, InputOutput, nullptr, CWBackPixel, &attributes);
  const Atom dockType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  // Xlib takes format 32 as longs.
  // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast)
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&dockType), 1);
  // left, right, top, bottom; then where each runs along its edge.
  const std::array<long, 12> strut{0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut.data()), 12);
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(strut.data()), 4);
  // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
  XStoreName(display, dock, "test_dock");
  XMapRaised(display, dock);
  XFlush(display);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}
