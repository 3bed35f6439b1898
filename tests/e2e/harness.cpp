#include "harness.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <sstream>
#include <thread>

#include "poll.h"

namespace vorla_e2e {

using x11_test::pollUntil;

void pause(milliseconds d) { std::this_thread::sleep_for(d); }

GridReading readGrid(const Screenshot& shot, const ScreenLayout& layout) {
  const x11_test::GridPicture picture = x11_test::readGridPicture(shot, layout);
  GridReading result;
  if (!picture.clean()) {
    result.problem = picture.problem.toStdString();
    return result;
  }
  Field field;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) field.set(c, r, picture.at(c, r));
  }
  result.field = field;
  return result;
}

VorlaSession::VorlaSession(SessionOptions options)
    : options_(std::move(options)),
      layout_(options_.scale),
      dir_(QDir::tempPath() + QStringLiteral("/vorla-e2e-XXXXXX")) {}

VorlaSession::~VorlaSession() { stop(); }

void VorlaSession::stop() {
  program_.stop();
  desktop_.close();  // before the server goes, or Xlib ends the test
  server_.stop();
}

std::string VorlaSession::programStderr() const {
  QFile file(dir_.filePath(QStringLiteral("vorla.stderr")));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

bool VorlaSession::saveScreen(const QString& path) {
  if (!desktop_.display()) return false;
  const Screenshot shot = desktop_.grabScreen();
  return !shot.image.isNull() && shot.image.save(path, "PNG");
}

::testing::AssertionResult VorlaSession::stillRunning(const std::string& while_) {
  if (program_.running()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "vorla ended " << while_ << "; its stderr:\n"
                                       << programStderr();
}

::testing::AssertionResult VorlaSession::prepareDesktop() {
  QString error;
  if (!dir_.isValid()) return ::testing::AssertionFailure() << "no temporary folder";
  if (!server_.start(options_.server, &error)) {
    return ::testing::AssertionFailure() << error.toStdString();
  }
  if (!options_.xResources.isEmpty()) {
    const x11_test::CommandResult loaded = server_.loadResources(options_.xResources);
    if (!loaded.succeeded()) {
      return ::testing::AssertionFailure() << "xrdb failed: " << loaded.output.toStdString();
    }
  }
  for (const QStringList& command : options_.setupCommands) {
    const x11_test::CommandResult done = server_.run(command);
    if (!done.succeeded()) {
      return ::testing::AssertionFailure()
             << command.join(' ').toStdString() << " failed: " << done.output.toStdString();
    }
  }
  // Opened after the setup commands, so that this client sees their keymap.
  if (!desktop_.open(server_.display(), &error)) {
    return ::testing::AssertionFailure() << error.toStdString();
  }
  if (!options_.windowManager.isEmpty()) {
    if (!server_.startClient(options_.windowManager, &error)) {
      return ::testing::AssertionFailure() << error.toStdString();
    }
    // An EWMH window manager announces itself on the root window.
    const bool ready = pollUntil(QDeadlineTimer(30000), [&] {
      return desktop_.property(desktop_.rootWindow(), "_NET_SUPPORTING_WM_CHECK").has_value();
    });
    if (!ready) {
      return ::testing::AssertionFailure()
             << options_.windowManager.join(' ').toStdString() << " did not take over within 30 s";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult VorlaSession::start() {
  if (auto prepared = prepareDesktop(); !prepared) return prepared;

  QProcessEnvironment env = x11_test::bareSessionEnvironment(server_.display());
  if (options_.adjustEnvironment) options_.adjustEnvironment(env);
  QString error;
  if (!program_.start(QStringLiteral(VORLA_PROGRAM), {}, env,
                      dir_.filePath(QStringLiteral("vorla.stderr")), &error)) {
    return ::testing::AssertionFailure() << error.toStdString();
  }

  std::optional<XWindow> found;
  bool ended = false;
  pollUntil(QDeadlineTimer(30000), [&] {
    ended = !program_.running();
    if (!ended) found = desktop_.findViewableWindow(QStringLiteral("vorla"));
    return ended || found;
  });
  if (ended) return stillRunning("before showing its window");
  if (!found)
    return ::testing::AssertionFailure() << "no mapped window titled \"vorla\" within 30 s";
  window_ = *found;
  if (!options_.windowManager.isEmpty()) {
    // The frame decides where the client area lies.
    if (auto g = desktop_.geometry(window_)) layout_ = ScreenLayout(options_.scale, {g->x, g->y});
  }

  auto painted = waitForField(Field{}, milliseconds(30000));
  if (!painted) {
    return ::testing::AssertionFailure()
           << "the window did not show an empty, cleanly painted grid: " << painted.message();
  }
  return ::testing::AssertionSuccess();
}

GridReading VorlaSession::read() {
  return readGrid(desktop_.grab(layout_.gridClientRect()), layout_);
}

::testing::AssertionResult VorlaSession::waitForFieldWhere(
    const std::function<bool(const Field&)>& accept, const std::string& what, Field* seen,
    milliseconds timeout) {
  GridReading last;
  bool ended = false;
  const bool shown = pollUntil(QDeadlineTimer(timeout), [&] {
    last = read();
    if (last.field && accept(*last.field)) return true;
    ended = !program_.running();
    return ended;
  });
  if (ended) return stillRunning("while waiting for " + what);
  if (shown) {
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
  GridReading last;
  bool ended = false;
  const bool shown = pollUntil(QDeadlineTimer(timeout), [&] {
    last = read();
    if (last.field && *last.field == expected) return true;
    ended = !program_.running();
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
  if (auto r = waitForField(expected, timeout); !r) return r;
  GridReading now;
  const bool changed = pollUntil(
      QDeadlineTimer(hold),
      [&] {
        now = read();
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
  std::optional<Field> current;
  QDeadlineTimer unchanged(hold);
  std::string problem;
  const bool steady = pollUntil(
      QDeadlineTimer(timeout),
      [&] {
        GridReading now = read();
        if (!now.field) {
          problem = now.problem;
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
    if (seen) *seen = *current;
    return ::testing::AssertionSuccess();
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
