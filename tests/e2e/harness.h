// Drives the real vorla program on a private Xvfb server: starts the server
// and the program, sends real input through XTest and reads the field back
// from the screen. Where the window and its cells lie on the screen comes
// from the shared ScreenLayout (tests/support/screen_layout.h).
#ifndef VORLA_E2E_HARNESS_H
#define VORLA_E2E_HARNESS_H

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "life_reference.h"
#include "screen_layout.h"
#include "x11_desktop.h"
#include "xvfb.h"

namespace vorla_e2e {

using std::chrono::milliseconds;
// The field on the screen is held against the tests' own Life reference.
using life::Cell;
using life::describeDifference;
using life::Field;
using life::generations;
using life::generationsBetween;
using life::kColumns;
using life::kRows;
using life::nextGeneration;
using x11_test::Button;
using x11_test::ChildProcess;
using x11_test::Desktop;
using x11_test::kAlt;
using x11_test::kControl;
using x11_test::kNoModifier;
using x11_test::kShift;
using x11_test::ScreenLayout;
using x11_test::Screenshot;
using x11_test::XKeySym;
using x11_test::XWindow;

inline constexpr std::uint32_t kBlack = ScreenLayout::kBlack;
inline constexpr std::uint32_t kWhite = ScreenLayout::kWhite;
inline constexpr std::uint32_t kSilver = ScreenLayout::kSilver;

// "#RRGGBB", for messages.
inline std::string hexColour(std::uint32_t rgb) { return x11_test::hexColour(rgb).toStdString(); }

// The field decoded from a screenshot that covers the grid's client area.
// field is empty when the picture is not a cleanly painted grid; problem
// then says where it went wrong.
struct GridReading {
  std::optional<Field> field;
  std::string problem;
};
GridReading readGrid(const Screenshot& shot, const ScreenLayout& layout);

// The desktop a session sets up before the program starts. The defaults are
// a bare 1920 x 1080 X server at scale 1 without a window manager.
struct SessionOptions {
  int scale = 1;  // device pixels per logical pixel the program is expected to use
  x11_test::XvfbOptions server;
  QByteArray xResources;                   // loaded with xrdb, e.g. "Xft.dpi: 192\n"
  std::vector<QStringList> setupCommands;  // run against the display, e.g. setxkbmap
  QStringList windowManager;               // started and waited for, e.g. {"openbox"}
  // A dock of ours along the bottom of the screen, reserving this many
  // pixels, mapped under the window manager before the program starts.
  int dockHeight = 0;
  // The program may place its window elsewhere than at its form position
  // (a small screen): the layout follows the client area found on the
  // screen, as it always does under a window manager.
  bool windowMayMove = false;
  // Changes to the program's environment (a bare X session by default).
  std::function<void(QProcessEnvironment&)> adjustEnvironment;
};

// One program on one private X server, with the operations the tests use.
class VorlaSession {
 public:
  explicit VorlaSession(SessionOptions options = {});
  ~VorlaSession();
  VorlaSession(const VorlaSession&) = delete;
  VorlaSession& operator=(const VorlaSession&) = delete;

  // Starts Xvfb, whatever the options ask for, and the program; waits for
  // its window to be mapped and for the grid to be painted.
  ::testing::AssertionResult start();
  // Kills the program, the window manager and the server.
  void stop();

  const ScreenLayout& layout() const { return m_layout; }
  // The screen less the dock, where the window must lie.
  QRect workArea() const { return m_workArea; }
  x11_test::Xvfb& server() { return m_server; }
  Desktop& desktop() { return m_desktop; }
  ChildProcess& program() { return m_program; }
  XWindow window() const { return m_window; }
  std::string programStderr() const;

  // Saves the whole screen as a PNG; returns whether it was written.
  bool saveScreen(const QString& path);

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

  // The X server's CLIPBOARD selection, through xclip. setClipboard puts
  // text there (an xclip keeps serving it) and waits until it is served;
  // clipboard reads it as UTF-8 text, nothing when no one serves text.
  ::testing::AssertionResult setClipboard(const QByteArray& text);
  std::optional<QByteArray> clipboard();

  // The viewable top-level windows besides the program's main window that
  // carry its title, as its message boxes do.
  std::vector<XWindow> messageWindows();
  // Waits until a message box has the keyboard focus, so that a key meant
  // for the box reaches it: a box is viewable a moment before it is given
  // the focus.
  ::testing::AssertionResult waitForMessageBoxFocus(milliseconds timeout = milliseconds(10000));
  // Polls until exactly `count` message windows are viewable.
  ::testing::AssertionResult waitForMessageWindows(std::size_t count,
                                                   milliseconds timeout = milliseconds(10000));

  // Input.
  void clickCell(Cell cell, unsigned button = 1) {
    m_desktop.clickAt(m_layout.inCell(cell.col, cell.row), button);
  }
  void clickButton(Button b) { m_desktop.clickAt(m_layout.buttonCentre(b)); }
  void key(XKeySym keysym, unsigned modifiers = kNoModifier) { m_desktop.key(keysym, modifiers); }

 private:
  ::testing::AssertionResult prepareDesktop();
  // Failure with the program's stderr if it has ended, else success.
  ::testing::AssertionResult stillRunning(const std::string& during);

  SessionOptions m_options;
  ScreenLayout m_layout;
  QTemporaryDir m_dir;
  x11_test::Xvfb m_server;
  Desktop m_desktop;
  ChildProcess m_program;
  XWindow m_window = 0;
  QRect m_workArea;
  bool m_wineStarted = false;
};

// Sleeps; only used to let the program take in input that has no visible
// effect yet, never as the condition of a check.
void pause(milliseconds d);

}  // namespace vorla_e2e

#endif
