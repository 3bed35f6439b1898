/*
 * Runs the program under test on an X server of its own and judges it by what the screen shows.
 * start() prepares the desktop, launches the program, settles where its client area lies and waits
 * for an empty grid; the reads and waits after it rely on the layout and window it leaves. The
 * waits poll until a condition holds or a deadline passes, and those for a given field or cell
 * also end early once the program has exited. stop() ends the program before the server, and the
 * destructor calls it too.
 */
#include "harness.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <sstream>
#include <thread>

#include "launcher.h"
#include "poll_until.h"
#include "program_under_test.h"

namespace vorla_e2e {

using x11_test::pollUntil;

void pause(milliseconds d) { std::this_thread::sleep_for(d); }

GridReading readGrid(const Screenshot& shot, const ScreenLayout& layout) {
  // The decoding is done by the shared reader; only the problem text changes type here, so that it
  // can go straight into test messages.
  const grid_picture::GridPicture picture = x11_test::readGridPicture(shot, layout);
  return {picture.field, picture.problem.toStdString()};
}

// m_options is declared first and so is filled first; the members after it read m_options, as the
// parameter has been moved from by then. The layout made here assumes the bare client origin, and
// start() replaces it when something else may place the window.
VorlaSession::VorlaSession(SessionOptions options)
    : m_options(std::move(options)),
      m_layout(m_options.scale, programUnderTest().bareClientOrigin(m_options.scale)),
      m_dir(QDir::tempPath() + QStringLiteral("/vorla-e2e-XXXXXX")) {}

VorlaSession::~VorlaSession() { stop(); }

// The destructor runs this again after an explicit call. Clearing m_wineStarted keeps the command
// that ends Wine from being run a second time.
void VorlaSession::stop() {
  m_program.stop();
  // Wine's own processes hold a connection to this X server: they end
  // with it, and the next session's program starts them afresh on its own.
  if (m_wineStarted) {
    x11_test::runCommand(programUnderTest().endWine, QProcessEnvironment::systemEnvironment());
    m_wineStarted = false;
  }
  m_desktop.close();  // before the server goes, or Xlib ends the test
  m_server.stop();
}

// The file is the stderrPath that start() hands to the launch. If it can't be opened, as before a
// launch, the result is an empty string, which looks the same as a program that wrote nothing.
std::string VorlaSession::programStderr() const {
  QFile file(m_dir.filePath(QStringLiteral("vorla.stderr")));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

bool VorlaSession::saveScreen(const QString& path) {
  // Without an open display, before start() or after a failed preparation, there is nothing to
  // grab.
  if (!m_desktop.display()) return false;
  const Screenshot shot = m_desktop.grabScreen();
  return !shot.image.isNull() && shot.image.save(path, "PNG");
}

::testing::AssertionResult VorlaSession::stillRunning(const std::string& during) {
  // The waits call this once they have seen the program end, to turn that into a failure carrying
  // its stderr.
  if (m_program.running()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "vorla ended " << during << "; its stderr:\n"
                                       << programStderr();
}

::testing::AssertionResult VorlaSession::prepareDesktop() {
  // The steps run in a fixed order and the first failure ends them, leaving what was already
  // started for stop() to take down.
  QString error;
  if (!m_dir.isValid()) return ::testing::AssertionFailure() << "no temporary folder";
  if (!m_server.start(m_options.server, &error)) {
    return ::testing::AssertionFailure() << error.toStdString();
  }
  // Loaded before any other client connects, since Xlib takes its copy of the resource string when
  // a display is opened.
  if (!m_options.xResources.isEmpty()) {
    const x11_test::CommandResult loaded = m_server.loadResources(m_options.xResources);
    if (!loaded.succeeded()) {
      return ::testing::AssertionFailure() << "xrdb failed: " << loaded.output.toStdString();
    }
  }
  for (const QStringList& command : m_options.setupCommands) {
    const x11_test::CommandResult done = m_server.run(command);
    if (!done.succeeded()) {
      return ::testing::AssertionFailure()
             << command.join(' ').toStdString() << " failed: " << done.output.toStdString();
    }
  }
  // Opened after the setup commands, so that this client sees their keymap.
  if (!m_desktop.open(m_server.display(), &error)) {
    return ::testing::AssertionFailure() << error.toStdString();
  }
  const auto root = m_desktop.geometry(m_desktop.rootWindow());
  if (!root) return ::testing::AssertionFailure() << "no root window";
  // A 1920 x 1080 screen with a dock of 40 pixels leaves 1920 x 1040, starting at the top-left
  // corner.
  m_workArea = QRect(0, 0, root->width, root->height - m_options.dockHeight);
  // The panel is up before the window manager starts, which then takes it
  // in as it starts; openbox 3.6 was seen to leave a dock mapped just after
  // it had announced itself unmanaged, its strut not taken.
  if (m_options.dockHeight > 0) {
    if (!m_server.startClient(
            {QStringLiteral(VORLA_TEST_DOCK), QString::number(m_options.dockHeight)}, &error)) {
      return ::testing::AssertionFailure() << error.toStdString();
    }
    const bool mapped = pollUntil(QDeadlineTimer(10000), [&] {
      return m_desktop.findViewableWindow(QStringLiteral("test_dock")).has_value();
    });
    if (!mapped) return ::testing::AssertionFailure() << "the test dock did not map within 10 s";
  }
  if (!m_options.windowManager.isEmpty()) {
    if (!m_server.startClient(m_options.windowManager, &error)) {
      return ::testing::AssertionFailure() << error.toStdString();
    }
    if (!m_desktop.waitForWindowManager(QDeadlineTimer(30000))) {
      return ::testing::AssertionFailure()
             << m_options.windowManager.join(' ').toStdString() << " did not take over within 30 s";
    }
  }
  // Without a window manager nothing publishes a work area, so waiting for one would only run into
  // the deadline.
  if (m_options.dockHeight > 0 && !m_options.windowManager.isEmpty()) {
    // The window manager has taken the strut in once the work area leaves it out.
    const bool reserved = pollUntil(QDeadlineTimer(10000), [&] {
      // The property lists x, y, width and height for each desktop, so item 3 is the height of the
      // first one: 1040 for a 40 pixel dock on a 1080 pixel screen. The size check keeps a missing
      // or short list from being read past its end.
      const auto area = m_desktop.property(m_desktop.rootWindow(), "_NET_WORKAREA");
      return area && area->items.size() >= 4 &&
             static_cast<int>(area->items[3]) == m_workArea.height();
    });
    if (!reserved) {
      return ::testing::AssertionFailure() << "the work area did not leave out the dock's "
                                           << m_options.dockHeight << " pixels within 10 s";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult VorlaSession::start() {
  if (auto prepared = prepareDesktop(); !prepared) return prepared;

  x11_test::LaunchRequest request;
  request.program = programUnderTest().command;
  request.arguments = programUnderTest().arguments;
  request.environment = x11_test::bareSessionEnvironment(m_server.display());
  // Each of these three variables can set the character locale, so the default goes in only when
  // none of them is present.
  if (programUnderTest().underWine() && !request.environment.contains(QStringLiteral("LANG")) &&
      !request.environment.contains(QStringLiteral("LC_ALL")) &&
      !request.environment.contains(QStringLiteral("LC_CTYPE"))) {
    // Wine maps a non-Latin keymap's keys to their Latin virtual keys only
    // in a locale that can spell the keymap's letters, as a desktop's is; a
    // bare environment (no locale at all) has only ASCII.
    request.environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  }
  // Called after the defaults are in place, so a test can still replace or remove them, LANG
  // included.
  if (m_options.adjustEnvironment) m_options.adjustEnvironment(request.environment);
  request.stderrPath = m_dir.filePath(QStringLiteral("vorla.stderr"));
  request.title = QStringLiteral("vorla");
  QString error;
  // Set before the launch, so that stop() also ends Wine's processes when the launch fails
  // halfway.
  m_wineStarted = programUnderTest().underWine();
  const std::optional<x11_test::Launched> launched =
      x11_test::launch(m_program, m_desktop, request, &error);
  if (!launched) {
    // A program that has already exited is reported with its stderr, which says more than the
    // launch error; that error is used while the program still runs.
    if (!m_program.running()) return stillRunning("before showing its window");
    return ::testing::AssertionFailure() << error.toStdString();
  }
  m_window = launched->window;
  // In a bare session the layout from the constructor stands, so a window in the wrong place fails
  // the grid check below instead of being followed.
  if (!m_options.windowManager.isEmpty() || m_options.windowMayMove) {
    // The frame, or the program, decides where the client area lies.
    if (auto g = m_desktop.geometry(m_window))
      m_layout = ScreenLayout(m_options.scale, {g->x, g->y});
  }
  if (!m_options.windowManager.isEmpty()) {
    // Keys reach the window once the window manager has made it active.
    const bool active = pollUntil(QDeadlineTimer(10000), [&] {
      // The window manager writes the active window to this root property. In a bare session
      // nobody does, which is why the wait depends on a window manager being set.
      const auto property = m_desktop.property(m_desktop.rootWindow(), "_NET_ACTIVE_WINDOW");
      return property && !property->items.empty() && property->items.front() == m_window;
    });
    if (!active) {
      return ::testing::AssertionFailure() << "the window manager did not make the window "
                                              "active within 10 s";
    }
  }

  // An empty grid read at the expected place confirms the layout and the first painting together.
  // The wait is 30 s instead of the usual 10 because it also covers the program's start.
  auto painted = waitForField(Field{}, milliseconds(30000));
  if (!painted) {
    return ::testing::AssertionFailure()
           << "the window did not show an empty, cleanly painted grid: " << painted.message();
  }
  return ::testing::AssertionSuccess();
}

GridReading VorlaSession::read() {
  // Only the client area in m_layout is grabbed, so a window that moves after start() is no longer
  // read correctly.
  return readGrid(m_desktop.grab(m_layout.gridClientRect()), m_layout);
}

::testing::AssertionResult VorlaSession::waitForFieldWhere(
    const std::function<bool(const Field&)>& accept, const std::string& what, Field* seen,
    milliseconds timeout) {
  GridReading last;
  bool ended = false;
  const bool shown = pollUntil(QDeadlineTimer(timeout), [&] {
    last = read();
    // The picture is judged before the program's state, so an accepted field counts as success
    // even if the program exits right after it. An exit also returns true, to stop the polling,
    // and ended tells the two apart.
    if (last.field && accept(*last.field)) return true;
    ended = !m_program.running();
    return ended;
  });
  if (ended) return stillRunning("while waiting for " + what);
  if (shown) {
    // last.field holds a value here: with ended false, the poll can only have stopped on an
    // accepted field.
    if (seen) *seen = *last.field;
    return ::testing::AssertionSuccess();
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
  // The same loop as in waitForFieldWhere, but knowing the expected field lets a timeout list the
  // cells that differ.
  GridReading last;
  bool ended = false;
  const bool shown = pollUntil(QDeadlineTimer(timeout), [&] {
    last = read();
    if (last.field && *last.field == expected) return true;
    ended = !m_program.running();
    return ended;
  });
  if (ended) return stillRunning("while waiting for a picture");
  if (shown) return ::testing::AssertionSuccess();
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
  // The timeout covers only the first appearance and the hold comes on top: with the defaults a
  // call can take about 10000 + 400 ms.
  if (auto r = waitForField(expected, timeout); !r) return r;
  GridReading now;
  // This poll looks for a break in the picture, so here running out of time is the success. It
  // compares separate reads, and a change that comes and goes between two of them isn't noticed.
  const bool changed = pollUntil(
      QDeadlineTimer(hold),
      [&] {
        now = read();
        // An unreadable picture counts as a change too, and now keeps the reading that broke the
        // hold for the message.
        return !now.field || *now.field != expected;
      },
      milliseconds(10));
  if (!changed) return ::testing::AssertionSuccess();
  if (!now.field) {
    return ::testing::AssertionFailure()
           << "the expected field was shown, then the picture became unreadable: " << now.problem;
  }
  return ::testing::AssertionFailure() << "the expected field was shown but did not stay: "
                                       << describeDifference(expected, *now.field);
}

::testing::AssertionResult VorlaSession::waitForSteadyPicture(Field* seen, milliseconds hold,
                                                              milliseconds timeout) {
  // current is the last readable picture and unchanged the time it still has to last. With a hold
  // of 400 ms, a picture that changes after 250 ms can succeed at about 650 ms at the earliest.
  std::optional<Field> current;
  QDeadlineTimer unchanged(hold);
  std::string problem;
  const bool steady = pollUntil(
      QDeadlineTimer(timeout),
      [&] {
        GridReading now = read();
        if (!now.field) {
          problem = now.problem;
          // Forgetting the picture makes the hold start afresh after an unreadable moment, even if
          // the same field comes back.
          current.reset();
        } else if (!current || *current != *now.field) {
          current = now.field;
          unchanged.setRemainingTime(hold);
        } else if (unchanged.hasExpired()) {
          return true;
        }
        return false;
      },
      milliseconds(10));
  if (steady) {
    // current is set here, as the poll returns true only after comparing a new reading with it.
    if (seen) *seen = *current;
    return ::testing::AssertionSuccess();
  }
  // problem keeps the last unreadable reading even when later ones were fine, so it may describe a
  // passing state.
  return ::testing::AssertionFailure()
         << "the picture did not stay unchanged for " << hold.count() << " ms within "
         << timeout.count() << " ms" << (problem.empty() ? "" : "; last problem: " + problem);
}

::testing::AssertionResult VorlaSession::waitForCell(Cell cell, bool living, milliseconds timeout) {
  std::ostringstream what;
  what << "cell (" << cell.col << "," << cell.row << ") " << (living ? "living" : "dead");
  // Only the one cell is compared, so the others may be in any state; the null pointer means the
  // field seen isn't handed back.
  return waitForFieldWhere([&](const Field& f) { return f.at(cell) == living; }, what.str(),
                           nullptr, timeout);
}

::testing::AssertionResult VorlaSession::setClipboard(const QByteArray& text) {
  // xclip reads its input, then leaves a process of its own serving it.
  const x11_test::CommandResult put =
      m_server.run({QStringLiteral(VORLA_XCLIP), QStringLiteral("-selection"),
                    QStringLiteral("clipboard"), QStringLiteral("-i")},
                   text);
  // Success here doesn't yet mean the text can be read back, which the poll below establishes by
  // asking for it as another client would.
  if (!put.succeeded())
    return ::testing::AssertionFailure() << "xclip -i failed: " << put.output.toStdString();
  // It owns the selection only a moment after it starts.
  if (!pollUntil(QDeadlineTimer(5000), [&] { return clipboard() == text; }))
    return ::testing::AssertionFailure() << "the CLIPBOARD does not serve the text within 5 s";
  return ::testing::AssertionSuccess();
}

// A failed xclip, as when nobody owns the selection, gives no value rather than empty text.
// setClipboard relies on this: no value never equals the text, so its poll goes on.
std::optional<QByteArray> VorlaSession::clipboard() {
  const x11_test::CommandResult got =
      m_server.run({QStringLiteral(VORLA_XCLIP), QStringLiteral("-selection"),
                    QStringLiteral("clipboard"), QStringLiteral("-o")});
  if (!got.succeeded()) return std::nullopt;
  return got.output;
}

std::vector<XWindow> VorlaSession::messageWindows() {
  std::vector<XWindow> found = m_desktop.findViewableWindows(QStringLiteral("vorla"));
  // The main window carries the same title and would otherwise be counted as a message box.
  std::erase(found, m_window);
  return found;
}

::testing::AssertionResult VorlaSession::waitForMessageBoxFocus(milliseconds timeout) {
  // Wine keeps the X focus on a window of its own choice and hands keys to
  // the active Windows window itself, which the box is once it shows.
  if (programUnderTest().underWine()) return ::testing::AssertionSuccess();
  if (pollUntil(QDeadlineTimer(timeout), [&] {
        // The list is fetched anew on each poll, because the box may not be viewable yet when the
        // wait begins.
        const std::vector<XWindow> boxes = messageWindows();
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](XWindow box) { return m_desktop.hasFocusWithin(box); });
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "no message box had the keyboard focus within " << timeout.count() << " ms";
}

::testing::AssertionResult VorlaSession::waitForMessageWindows(std::size_t count,
                                                               milliseconds timeout) {
  // Kept outside the poll so that a failure can name the last number seen. The match is exact, so
  // a count of 0 waits until the boxes have gone.
  std::size_t seen = 0;
  if (pollUntil(QDeadlineTimer(timeout), [&] {
        seen = messageWindows().size();
        return seen == count;
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << seen << " message windows after " << timeout.count() << " ms, not " << count;
}

}  // namespace vorla_e2e
