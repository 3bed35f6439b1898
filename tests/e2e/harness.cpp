#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vorla_e2e {

namespace {

using Clock = std::chrono::steady_clock;

int ignoreXErrors(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

bool envNameIs(const std::string& entry, const char* name) {
  const std::size_t n = std::strlen(name);
  return entry.size() > n && entry.compare(0, n, name) == 0 && entry[n] == '=';
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

void pause(milliseconds d) { std::this_thread::sleep_for(d); }

std::string hexColour(std::uint32_t rgb) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFFu);
  return buf;
}

// ---------------------------------------------------------------- TempDir

TempDir::TempDir() {
  char tmpl[] = "/tmp/vorla-e2e-XXXXXX";
  if (char* p = mkdtemp(tmpl)) path_ = p;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// ----------------------------------------------------------- ChildProcess

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& stderrPath, int keepFd, std::string& error) {
  // exec wants char* const[]; it does not write through them.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));  // NOLINT
  args.push_back(nullptr);
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));  // NOLINT
  envp.push_back(nullptr);

  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const int errFd = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int report[2];  // the child writes errno here if exec fails
  if (devNull < 0 || errFd < 0 || ::pipe2(report, O_CLOEXEC) != 0) {
    error = "cannot prepare the child's files: " + std::string(std::strerror(errno));
    if (devNull >= 0) ::close(devNull);
    if (errFd >= 0) ::close(errFd);
    return false;
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = "fork failed: " + std::string(std::strerror(errno));
    ::close(devNull);
    ::close(errFd);
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (pid == 0) {
    // Die with the test, whatever happens to it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::setpgid(0, 0);
    ::dup2(devNull, 0);
    ::dup2(devNull, 1);
    ::dup2(errFd, 2);
    if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
    ::execvpe(args[0], args.data(), envp.data());
    const int e = errno;
    [[maybe_unused]] auto n = ::write(report[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(devNull);
  ::close(errFd);
  ::close(report[1]);
  int childErrno = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &childErrno, sizeof childErrno);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  pid_ = pid;
  status_.reset();
  if (got == static_cast<ssize_t>(sizeof childErrno)) {
    error = "cannot execute " + argv[0] + ": " + std::strerror(childErrno);
    stop();
    return false;
  }
  return true;
}

bool ChildProcess::running() {
  if (pid_ <= 0 || status_) return false;
  int st = 0;
  const pid_t r = ::waitpid(pid_, &st, WNOHANG);
  if (r == pid_) {
    status_ = st;
    return false;
  }
  return r == 0;
}

std::optional<int> ChildProcess::waitForExit(milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (running()) {
    if (Clock::now() >= end) return std::nullopt;
    pause(milliseconds(5));
  }
  return status_;
}

void ChildProcess::stop() {
  if (pid_ <= 0) return;
  if (running()) {
    ::kill(pid_, SIGTERM);
    if (!waitForExit(milliseconds(2000))) {
      ::kill(pid_, SIGKILL);
      int st = 0;
      while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
      }
      status_ = st;
    }
  }
  pid_ = -1;
}

// ------------------------------------------------------------- XvfbServer

bool XvfbServer::start(const TempDir& dir, std::string& error) {
  if (dir.path().empty()) {
    error = "no temporary directory";
    return false;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = "pipe failed";
    return false;
  }
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  const std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                         "-screen",   "0",          "1920x1080x24",
                                         "-nolisten", "tcp",        "-noreset",
                                         "-nocursor"};
  const std::string log = dir.path() + "/xvfb.log";
  const bool started = process_.start(argv, env, log, fds[1], error);
  ::close(fds[1]);
  if (!started) {
    ::close(fds[0]);
    error += " (is the xvfb package installed?)";
    return false;
  }
  std::string number;
  const auto end = Clock::now() + milliseconds(30000);
  bool done = false;
  while (!done && Clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) {
      if (!process_.running()) break;
      continue;
    }
    char c = 0;
    const ssize_t n = ::read(fds[0], &c, 1);
    if (n <= 0) break;
    if (c == '\n') {
      done = true;
    } else {
      number += c;
    }
  }
  ::close(fds[0]);
  if (!done || number.empty()) {
    error = "Xvfb did not report its display; its log:\n" + readFile(log);
    process_.stop();
    return false;
  }
  display_ = ":" + number;
  return true;
}

// ------------------------------------------------------------------ Desktop

Desktop::~Desktop() { close(); }

void Desktop::close() {
  if (dpy_) XCloseDisplay(dpy_);
  dpy_ = nullptr;
}

bool Desktop::open(const std::string& display, std::string& error) {
  XSetErrorHandler(ignoreXErrors);
  dpy_ = XOpenDisplay(display.c_str());
  if (!dpy_) {
    error = "cannot connect to X display " + display;
    return false;
  }
  int ev = 0;
  int err = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(dpy_, &ev, &err, &major, &minor)) {
    error = "the X server has no XTEST extension";
    return false;
  }
  return true;
}

void Desktop::sync() { XSync(dpy_, False); }

Screenshot Desktop::grab(int x, int y, int width, int height) {
  Screenshot s;
  XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!img) return s;
  s.x = x;
  s.y = y;
  s.width = width;
  s.height = height;
  s.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const bool fast = img->bits_per_pixel == 32 && img->byte_order == LSBFirst &&
                    img->red_mask == 0xFF0000 && img->green_mask == 0x00FF00 &&
                    img->blue_mask == 0x0000FF;
  for (int row = 0; row < height; ++row) {
    std::uint32_t* out = &s.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)];
    if (fast) {
      const auto* in =
          reinterpret_cast<const unsigned char*>(img->data) +  // NOLINT: Xlib's byte buffer
          static_cast<std::size_t>(row) * static_cast<std::size_t>(img->bytes_per_line);
      for (int col = 0; col < width; ++col, in += 4) {
        out[col] = static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
                   static_cast<std::uint32_t>(in[2]) << 16;
      }
    } else {
      for (int col = 0; col < width; ++col) {
        const unsigned long p = XGetPixel(img, col, row);
        auto channel = [p](unsigned long mask) {
          if (!mask) return 0u;
          unsigned long v = p & mask;
          while (!(mask & 1)) {
            mask >>= 1;
            v >>= 1;
          }
          return static_cast<unsigned>(v * 255 / mask);
        };
        out[col] =
            channel(img->red_mask) << 16 | channel(img->green_mask) << 8 | channel(img->blue_mask);
      }
    }
  }
  XDestroyImage(img);
  return s;
}

void Desktop::moveTo(int x, int y) {
  XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
  sync();
}

void Desktop::press(unsigned button) {
  XTestFakeButtonEvent(dpy_, button, True, CurrentTime);
  sync();
}

void Desktop::release(unsigned button) {
  XTestFakeButtonEvent(dpy_, button, False, CurrentTime);
  sync();
}

namespace {
std::vector<KeyCode> modifierKeys(Display* dpy, unsigned modifiers) {
  std::vector<KeyCode> mods;
  if (modifiers & kControl) mods.push_back(XKeysymToKeycode(dpy, XK_Control_L));
  if (modifiers & kShift) mods.push_back(XKeysymToKeycode(dpy, XK_Shift_L));
  if (modifiers & kAlt) mods.push_back(XKeysymToKeycode(dpy, XK_Alt_L));
  return mods;
}
}  // namespace

void Desktop::clickAt(int x, int y, unsigned button, unsigned modifiers) {
  moveTo(x, y);
  const std::vector<KeyCode> mods = modifierKeys(dpy_, modifiers);
  for (KeyCode m : mods) XTestFakeKeyEvent(dpy_, m, True, CurrentTime);
  XTestFakeButtonEvent(dpy_, button, True, CurrentTime);
  XTestFakeButtonEvent(dpy_, button, False, CurrentTime);
  for (auto it = mods.rbegin(); it != mods.rend(); ++it) {  // NOLINT(modernize-loop-convert)
    XTestFakeKeyEvent(dpy_, *it, False, CurrentTime);
  }
  sync();
}

void Desktop::key(XKeySym keysym, unsigned modifiers) {
  const std::vector<KeyCode> mods = modifierKeys(dpy_, modifiers);
  const KeyCode code = XKeysymToKeycode(dpy_, keysym);
  for (KeyCode m : mods) XTestFakeKeyEvent(dpy_, m, True, CurrentTime);
  XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
  XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
  for (auto it = mods.rbegin(); it != mods.rend(); ++it) {  // NOLINT(modernize-loop-convert)
    XTestFakeKeyEvent(dpy_, *it, False, CurrentTime);
  }
  sync();
}

std::optional<XWindow> Desktop::findViewableWindow(const std::string& title) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count)) {
    return std::nullopt;
  }
  const Atom netWmName = XInternAtom(dpy_, "_NET_WM_NAME", False);
  std::optional<XWindow> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attr;
    if (!XGetWindowAttributes(dpy_, children[i], &attr) || attr.map_state != IsViewable) continue;
    for (Atom prop : {netWmName, static_cast<Atom>(XA_WM_NAME)}) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(dpy_, children[i], prop, 0, 256, False, AnyPropertyType, &type,
                             &format, &items, &after, &data) == Success &&
          data) {
        const std::string name(reinterpret_cast<const char*>(data), items);  // NOLINT
        XFree(data);
        if (format == 8 && name == title) {
          found = children[i];
          break;
        }
      }
    }
  }
  if (children) XFree(children);
  return found;
}

std::optional<Desktop::Geometry> Desktop::geometry(XWindow window) {
  XWindowAttributes attr;
  if (!XGetWindowAttributes(dpy_, window, &attr)) return std::nullopt;
  int rx = 0;
  int ry = 0;
  Window child = 0;
  if (!XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), 0, 0, &rx, &ry, &child)) {
    return std::nullopt;
  }
  Geometry g;
  g.x = rx;
  g.y = ry;
  g.width = attr.width;
  g.height = attr.height;
  g.borderWidth = attr.border_width;
  return g;
}

// XEvent is Xlib's union of event records.
// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
void Desktop::requestClose(XWindow window) {
  XEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy_, window, False, NoEventMask, &ev);
  sync();
}
// NOLINTEND(cppcoreguidelines-pro-type-union-access)

void Desktop::destroyWindow(XWindow window) {
  XDestroyWindow(dpy_, window);
  sync();
}

bool Desktop::acceptsDeleteWindow(XWindow window) {
  Atom* protocols = nullptr;
  int count = 0;
  if (!XGetWMProtocols(dpy_, window, &protocols, &count)) return false;
  const Atom del = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || protocols[i] == del;
  XFree(protocols);
  return found;
}

Desktop::SizeLimits Desktop::sizeLimits(XWindow window) {
  SizeLimits limits;
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  if (hints && XGetWMNormalHints(dpy_, window, hints, &supplied)) {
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

// ----------------------------------------------------------- grid reading

GridReading readGrid(const Screenshot& shot) {
  GridReading result;
  if (shot.width == 0 || shot.x > kGridX || shot.y > kGridY ||
      shot.x + shot.width < kGridX + kGridClientWidth ||
      shot.y + shot.height < kGridY + kGridClientHeight) {
    result.problem = "no screenshot of the grid";
    return result;
  }
  auto px = [&](int gx, int gy) { return shot.at(kGridX + gx, kGridY + gy); };
  auto fail = [&](const std::string& what, int gx, int gy) {
    std::ostringstream s;
    s << what << ": grid client pixel (" << gx << "," << gy << ") is " << hexColour(px(gx, gy));
    result.problem = s.str();
    return result;
  };
  Field field;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int x0 = 10 * c;
      const int y0 = 20 * r;
      const std::uint32_t body = px(x0, y0);
      std::ostringstream name;
      name << "cell (" << c << "," << r << ")";
      if (body != kBlack && body != kWhite)
        return fail(name.str() + " is neither black nor white", x0, y0);
      for (int y = y0; y < y0 + 19; ++y) {
        for (int x = x0; x < x0 + 9; ++x) {
          if (px(x, y) != body) return fail(name.str() + " is not of one colour", x, y);
        }
      }
      for (int y = y0; y < y0 + 20; ++y) {
        if (px(x0 + 9, y) != kSilver)
          return fail(name.str() + " has no silver right line", x0 + 9, y);
      }
      for (int x = x0; x < x0 + 10; ++x) {
        if (px(x, y0 + 19) != kSilver)
          return fail(name.str() + " has no silver bottom line", x, y0 + 19);
      }
      field.set(c, r, body == kBlack);
    }
  }
  for (int y = 0; y < kGridClientHeight; ++y) {
    for (int x = 800; x < kGridClientWidth; ++x) {
      if (px(x, y) != kWhite) return fail("the strip right of the cells is not white", x, y);
    }
  }
  for (int y = 480; y < kGridClientHeight; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (px(x, y) != kWhite) return fail("the strip below the cells is not white", x, y);
    }
  }
  result.field = field;
  return result;
}

// ------------------------------------------------------------- the buttons

namespace {
struct ButtonPlace {
  int left, top;
};
ButtonPlace place(Button b) {
  switch (b) {
    case Button::Next:
      return {8, 6};
    case Button::Start:
      return {110, 6};
    case Button::Stopp:
      return {206, 5};
    case Button::Leer:
      return {310, 5};
    case Button::Zufall:
      return {408, 5};
  }
  return {0, 0};
}
}  // namespace

int buttonX(Button b) { return kWindowX + place(b).left + 89 / 2; }
int buttonY(Button b) { return kWindowY + kPanelY + place(b).top + 33 / 2; }

// ------------------------------------------------------------ VorlaSession

VorlaSession::VorlaSession() = default;
VorlaSession::~VorlaSession() { stop(); }

void VorlaSession::stop() {
  program_.stop();
  desktop_.close();  // before the server goes, or Xlib ends the test
  server_.stop();
}

std::string VorlaSession::programStderr() const {
  return stderrPath_.empty() ? std::string() : readFile(stderrPath_);
}

::testing::AssertionResult VorlaSession::start() {
  std::string error;
  if (!server_.start(dir_, error)) return ::testing::AssertionFailure() << error;
  if (!desktop_.open(server_.display(), error)) return ::testing::AssertionFailure() << error;

  // The program sees a bare X server, as in a CI job: no scaling, no
  // Wayland, no login session and so no runtime directory.
  static const char* const dropped[] = {"DISPLAY",
                                        "WAYLAND_DISPLAY",
                                        "QT_QPA_PLATFORM",
                                        "QT_QPA_PLATFORMTHEME",
                                        "QT_STYLE_OVERRIDE",
                                        "QT_SCALE_FACTOR",
                                        "QT_SCREEN_SCALE_FACTORS",
                                        "QT_ENABLE_HIGHDPI_SCALING",
                                        "QT_AUTO_SCREEN_SCALE_FACTOR",
                                        "QT_SCALE_FACTOR_ROUNDING_POLICY",
                                        "QT_FONT_DPI",
                                        "QT_USE_PHYSICAL_DPI",
                                        "QT_LOGGING_RULES",
                                        "QT_DEBUG_PLUGINS",
                                        "XDG_RUNTIME_DIR",
                                        "XAUTHORITY",
                                        "SESSION_MANAGER"};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool drop = false;
    for (const char* name : dropped) drop = drop || envNameIs(entry, name);
    if (!drop) env.push_back(entry);
  }
  env.push_back("DISPLAY=" + server_.display());
  env.emplace_back("QT_QPA_PLATFORM=xcb");

  stderrPath_ = dir_.path() + "/vorla.stderr";
  if (!program_.start({VORLA_PROGRAM}, env, stderrPath_, -1, error)) {
    return ::testing::AssertionFailure() << error;
  }

  const auto end = Clock::now() + milliseconds(30000);
  while (true) {
    if (!program_.running()) {
      return ::testing::AssertionFailure() << "vorla ended before showing its window; its stderr:\n"
                                           << programStderr();
    }
    if (auto w = desktop_.findViewableWindow("vorla")) {
      window_ = *w;
      break;
    }
    if (Clock::now() >= end) {
      return ::testing::AssertionFailure() << "no mapped window titled \"vorla\" within 30 s";
    }
    pause(milliseconds(10));
  }
  auto painted = waitForField(Field{}, milliseconds(30000));
  if (!painted) {
    return ::testing::AssertionFailure()
           << "the window did not show an empty, cleanly painted grid: " << painted.message();
  }
  return ::testing::AssertionSuccess();
}

GridReading VorlaSession::read() {
  return readGrid(desktop_.grab(kGridX, kGridY, kGridClientWidth, kGridClientHeight));
}

::testing::AssertionResult VorlaSession::waitForFieldWhere(
    const std::function<bool(const Field&)>& accept, const std::string& what, Field* seen,
    milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  GridReading last;
  while (true) {
    last = read();
    if (last.field && accept(*last.field)) {
      if (seen) *seen = *last.field;
      return ::testing::AssertionSuccess();
    }
    if (Clock::now() >= end) break;
    if (!program_.running()) {
      return ::testing::AssertionFailure()
             << "vorla ended while waiting for " << what << "; its stderr:\n"
             << programStderr();
    }
    pause(milliseconds(5));
  }
  ::testing::AssertionResult r = ::testing::AssertionFailure();
  r << "the grid did not show " << what << " within " << timeout.count() << " ms; ";
  if (last.field) {
    r << "last picture (" << last.field->living() << " living):\n" << last.field->picture();
  } else {
    r << "last picture unreadable: " << last.problem;
  }
  return r;
}

::testing::AssertionResult VorlaSession::waitForField(const Field& expected, milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  GridReading last;
  while (true) {
    last = read();
    if (last.field && *last.field == expected) return ::testing::AssertionSuccess();
    if (Clock::now() >= end) break;
    if (!program_.running()) {
      return ::testing::AssertionFailure()
             << "vorla ended while waiting for a picture; its stderr:\n"
             << programStderr();
    }
    pause(milliseconds(5));
  }
  ::testing::AssertionResult r = ::testing::AssertionFailure();
  r << "the grid did not show the expected field within " << timeout.count() << " ms; ";
  if (last.field) {
    r << describeDifference(expected, *last.field);
  } else {
    r << "last picture unreadable: " << last.problem << "\nexpected:\n" << expected.picture();
  }
  return r;
}

::testing::AssertionResult VorlaSession::waitForSteadyField(const Field& expected,
                                                            milliseconds hold,
                                                            milliseconds timeout) {
  if (auto r = waitForField(expected, timeout); !r) return r;
  const auto end = Clock::now() + hold;
  while (Clock::now() < end) {
    pause(milliseconds(10));
    GridReading now = read();
    if (!now.field) {
      return ::testing::AssertionFailure()
             << "the expected field was shown, then the picture became unreadable: " << now.problem;
    }
    if (*now.field != expected) {
      return ::testing::AssertionFailure() << "the expected field was shown but did not stay: "
                                           << describeDifference(expected, *now.field);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult VorlaSession::waitForSteadyPicture(Field* seen, milliseconds hold,
                                                              milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  std::optional<Field> current;
  auto since = Clock::now();
  std::string problem;
  while (Clock::now() < end) {
    GridReading now = read();
    if (!now.field) {
      problem = now.problem;
      current.reset();
    } else if (!current || *current != *now.field) {
      current = now.field;
      since = Clock::now();
    } else if (Clock::now() - since >= hold) {
      if (seen) *seen = *current;
      return ::testing::AssertionSuccess();
    }
    pause(milliseconds(10));
  }
  return ::testing::AssertionFailure()
         << "the picture did not stay unchanged for " << hold.count() << " ms within "
         << timeout.count() << " ms" << (problem.empty() ? "" : "; last problem: " + problem);
}

::testing::AssertionResult VorlaSession::waitForCell(Cell cell, bool living, milliseconds timeout) {
  std::ostringstream what;
  what << "cell (" << cell.col << "," << cell.row << ") " << (living ? "living" : "dead");
  return waitForFieldWhere([&](const Field& f) { return f.at(cell) == living; }, what.str(),
                           nullptr, timeout);
}

}  // namespace vorla_e2e
