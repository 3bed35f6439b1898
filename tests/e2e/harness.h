// Drives the real vorla program on a private Xvfb server: starts the server
// and the program, sends real input through XTest and reads the screen back.
//
// Screen facts the tests rely on (no window manager, so no frame): the
// window's client area is 1236 x 621 at 413,201; the grid's client area starts
// 2 pixels into it and is 805 x 484; cell (c, r) has its top-left pixel at grid
// client (10c, 20r), a 9 x 19 black or white body, a silver right column and
// a silver bottom row.
#ifndef VORLA_E2E_HARNESS_H
#define VORLA_E2E_HARNESS_H

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "field.h"

// Xlib types, kept out of the tests' way.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name

namespace vorla_e2e {

using std::chrono::milliseconds;
using XWindow = unsigned long;
using XKeySym = unsigned long;

// Window layout on the screen.
inline constexpr int kWindowX = 413;
inline constexpr int kWindowY = 201;
inline constexpr int kClientWidth = 1236;
inline constexpr int kClientHeight = 621;
inline constexpr int kGridEdge = 2;                  // the grid's sunken edge
inline constexpr int kGridX = kWindowX + kGridEdge;  // screen x of grid client (0,0)
inline constexpr int kGridY = kWindowY + kGridEdge;
inline constexpr int kGridClientWidth = 805;
inline constexpr int kGridClientHeight = 484;
inline constexpr int kGridWidth = 809;  // with its edge
inline constexpr int kGridHeight = 488;
inline constexpr int kPanelY = 569;  // client y of the button panel

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kSilver = 0xC0C0C0;

// A directory under /tmp that is removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A child process; killed (SIGKILL) and reaped on destruction if still there.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Forks and executes argv with the environment env. The child's stdout
  // goes to /dev/null, its stderr to stderrPath. keepFd (if >= 0) stays open
  // in the child. Returns false with a reason in error on failure.
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& stderrPath, int keepFd, std::string& error);
  pid_t pid() const { return pid_; }
  bool running();
  // Waits up to timeout for the process to end; returns its wait status.
  std::optional<int> waitForExit(milliseconds timeout);
  // SIGTERM, a short grace period, then SIGKILL; reaps the process.
  void stop();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A private Xvfb server on a free display.
class XvfbServer {
 public:
  bool start(const TempDir& dir, std::string& error);
  void stop() { process_.stop(); }
  const std::string& display() const { return display_; }  // ":N"

 private:
  ChildProcess process_;
  std::string display_;
};

// A screen rectangle read with XGetImage, pixels as 0xRRGGBB.
struct Screenshot {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // Pixel at screen coordinates (sx, sy), which must lie in the rectangle.
  std::uint32_t at(int sx, int sy) const {
    return pixels[static_cast<std::size_t>(sy - y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(sx - x)];
  }
};

// The field decoded from a screenshot that covers the grid's client area.
// field is empty when the picture is not a cleanly painted grid; problem
// then says where it went wrong.
struct GridReading {
  std::optional<Field> field;
  std::string problem;
};
GridReading readGrid(const Screenshot& shot);

std::string hexColour(std::uint32_t rgb);

enum Modifier : unsigned { kNoModifier = 0, kShift = 1, kAlt = 2, kControl = 4 };

// A client connection to the X server: input through XTest and screenshots.
class Desktop {
 public:
  Desktop() = default;
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  bool open(const std::string& display, std::string& error);
  void close();
  _XDisplay* display() const { return dpy_; }

  Screenshot grab(int x, int y, int width, int height);

  void moveTo(int x, int y);
  void press(unsigned button);
  void release(unsigned button);
  // Moves there, then presses and releases the button, with the modifier
  // keys held around the click.
  void clickAt(int x, int y, unsigned button = 1, unsigned modifiers = 0);
  // Presses the modifiers, presses and releases the key, releases the
  // modifiers, in that order.
  void key(XKeySym keysym, unsigned modifiers = kNoModifier);

  // The mapped (viewable) child of the root window whose title is `title`.
  std::optional<XWindow> findViewableWindow(const std::string& title);
  struct Geometry {
    int x = 0, y = 0;  // of the window's top-left on the root window
    int width = 0, height = 0;
    int borderWidth = 0;
  };
  std::optional<Geometry> geometry(XWindow window);
  // Sends WM_PROTOCOLS / WM_DELETE_WINDOW, as a window manager's close button does.
  void requestClose(XWindow window);
  // Destroys the window from this client, as `xdotool windowclose` does.
  void destroyWindow(XWindow window);
  // Whether the window lists WM_DELETE_WINDOW in its WM_PROTOCOLS.
  bool acceptsDeleteWindow(XWindow window);
  // The minimum and maximum size from WM_NORMAL_HINTS (0 where not set).
  struct SizeLimits {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  };
  SizeLimits sizeLimits(XWindow window);

 private:
  void sync();
  _XDisplay* dpy_ = nullptr;
};

// Screen point of cell (c, r), `dx`/`dy` pixels into the cell.
inline int cellX(int col, int dx = 4) { return kGridX + 10 * col + dx; }
inline int cellY(int row, int dy = 9) { return kGridY + 20 * row + dy; }

// The five buttons, by their place on the panel.
enum class Button { Next, Start, Stopp, Leer, Zufall };
// Screen point of the middle of a button.
int buttonX(Button b);
int buttonY(Button b);

// One program on one private X server, with the operations the tests use.
class VorlaSession {
 public:
  VorlaSession();
  ~VorlaSession();
  VorlaSession(const VorlaSession&) = delete;
  VorlaSession& operator=(const VorlaSession&) = delete;

  // Starts Xvfb and the program, waits for its window to be mapped and for
  // the grid to be painted.
  ::testing::AssertionResult start();
  // Kills the program and the server.
  void stop();

  Desktop& desktop() { return desktop_; }
  ChildProcess& program() { return program_; }
  XWindow window() const { return window_; }
  std::string programStderr() const;

  // Reads the grid now.
  GridReading read();
  // Polls the screen until the grid shows `expected`.
  ::testing::AssertionResult waitForField(const Field& expected,
                                          milliseconds timeout = milliseconds(10000));
  // Polls the screen until the grid shows a field for which `accept` holds;
  // the field is stored in *seen.
  ::testing::AssertionResult waitForFieldWhere(const std::function<bool(const Field&)>& accept,
                                               const std::string& what, Field* seen,
                                               milliseconds timeout = milliseconds(10000));
  // Polls until the grid shows `expected`, then checks that it keeps
  // showing it, without any change, for `hold`.
  ::testing::AssertionResult waitForSteadyField(const Field& expected,
                                                milliseconds hold = milliseconds(400),
                                                milliseconds timeout = milliseconds(10000));
  // Waits until the picture has not changed for `hold` and returns it.
  ::testing::AssertionResult waitForSteadyPicture(Field* seen,
                                                  milliseconds hold = milliseconds(400),
                                                  milliseconds timeout = milliseconds(10000));
  // Polls until the given cell shows `living` (the rest of the grid must be
  // cleanly painted too).
  ::testing::AssertionResult waitForCell(Cell cell, bool living,
                                         milliseconds timeout = milliseconds(10000));

  // Input.
  void clickCell(Cell cell, unsigned button = 1) {
    desktop_.clickAt(cellX(cell.col), cellY(cell.row), button);
  }
  void clickButton(Button b) { desktop_.clickAt(buttonX(b), buttonY(b)); }
  void key(XKeySym keysym, unsigned modifiers = kNoModifier) { desktop_.key(keysym, modifiers); }

 private:
  TempDir dir_;
  XvfbServer server_;
  Desktop desktop_;
  ChildProcess program_;
  XWindow window_ = 0;
  std::string stderrPath_;
};

// Sleeps; only used to let the program take in input that has no visible
// effect yet, never as the condition of a check.
void pause(milliseconds d);

}  // namespace vorla_e2e

#endif
