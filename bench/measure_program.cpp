// vorla-measure: measures the built program on a private Xvfb server and
// prints each figure next to its target:
//   - time from launch until the window is visible and its grid painted,
//     median of five launches;
//   - resident memory (VmRSS) 2 s after start;
//   - CPU time of the program over 10 s of animation of a random field, as %
//     of one core (and the X server's beside it).
//
// Usage: vorla-measure [path/to/vorla]   (default: the vorla built with it)
#include <X11/keysym.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "child_process.h"
#include "poll.h"
#include "screen_layout.h"
#include "x11_desktop.h"
#include "xvfb.h"

namespace {

using std::chrono::milliseconds;
using x11_test::ChildProcess;
using x11_test::Desktop;
using x11_test::ScreenLayout;
using x11_test::XWindow;

// A program to measure and how to tell that it is up and busy.
struct Subject {
  QString program;
  QString title;  // of its window
  // Whether the window's first picture is complete.
  std::function<bool(Desktop&, const ScreenLayout&)> painted;
  // Sets off the work whose cost is measured.
  std::function<void(Desktop&)> animate;
};

struct Plan {
  int launches = 5;
  milliseconds residentAfter{2000};  // after launch
  milliseconds settle{500};          // after animate()
  milliseconds cpuWindow{10000};
};

struct Figures {
  std::vector<double> launchMs;  // each launch until visible and painted
  long residentKiB = 0;
  double programCpu = 0;  // % of one core
  double serverCpu = 0;
  QByteArray programStderr;
};

// utime + stime of a process, in seconds.
std::optional<double> cpuSeconds(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray stat = file.readAll();
  // The fields after the command name, which may hold spaces; the first of
  // them is field 3, so utime and stime (14 and 15) are the 12th and 13th.
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return std::nullopt;
  return static_cast<double>(fields[11].toLongLong() + fields[12].toLongLong()) /
         static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::optional<long> residentKiB(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/status").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Read whole: a /proc file has no size, so QFile::atEnd() holds at once.
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return std::nullopt;
}

// Starts the subject and waits until its window is visible and painted;
// returns the milliseconds that took.
std::optional<double> launch(const Subject& subject, const x11_test::Xvfb& server, Desktop& desktop,
                             ChildProcess& program, const QString& stderrPath, QString* error) {
  QElapsedTimer clock;
  clock.start();
  if (!program.start(subject.program, {}, x11_test::bareSessionEnvironment(server.display()),
                     stderrPath, error)) {
    return std::nullopt;
  }
  std::optional<double> ms;
  const bool shown = x11_test::pollUntil(
      QDeadlineTimer(20000),
      [&] {
        if (!program.running()) return true;
        const std::optional<XWindow> window = desktop.findViewableWindow(subject.title);
        if (!window) return false;
        const auto g = desktop.geometry(*window);
        if (!g || !subject.painted(desktop, ScreenLayout(1, {g->x, g->y}))) return false;
        ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        return true;
      },
      milliseconds(1));
  if (!ms && error) {
    *error = shown ? subject.program + " ended before showing its window"
                   : "no painted window titled \"" + subject.title + "\" within 20 s";
  }
  return ms;
}

// Stops the program and waits until its window is gone.
void end(ChildProcess& program, Desktop& desktop, const QString& title) {
  program.stop();
  x11_test::pollUntil(QDeadlineTimer(5000), [&] { return !desktop.findViewableWindow(title); });
}

// Measures one program on one fresh X server.
std::optional<Figures> measure(const Subject& subject, const Plan& plan, QString* error) {
  QTemporaryDir dir;
  x11_test::Xvfb server;
  if (!dir.isValid() || !server.start({}, error)) return std::nullopt;
  Desktop desktop;
  if (!desktop.open(server.display(), error)) return std::nullopt;
  Figures figures;
  const QString stderrPath = dir.filePath(QStringLiteral("program.stderr"));
  auto keepStderr = [&] {
    QFile file(stderrPath);
    if (file.open(QIODevice::ReadOnly)) figures.programStderr += file.readAll();
  };

  ChildProcess program;
  for (int i = 0; i < plan.launches; ++i) {
    const std::optional<double> ms = launch(subject, server, desktop, program, stderrPath, error);
    keepStderr();
    if (!ms) return std::nullopt;
    figures.launchMs.push_back(*ms);
    end(program, desktop, subject.title);
  }

  QElapsedTimer sinceLaunch;
  sinceLaunch.start();
  if (!launch(subject, server, desktop, program, stderrPath, error)) return std::nullopt;
  std::this_thread::sleep_for(plan.residentAfter - milliseconds(sinceLaunch.elapsed()));
  const std::optional<long> resident = residentKiB(program.pid());

  subject.animate(desktop);
  std::this_thread::sleep_for(plan.settle);
  QElapsedTimer wall;
  const std::optional<double> program0 = cpuSeconds(program.pid());
  const std::optional<double> server0 = cpuSeconds(server.pid());
  wall.start();
  std::this_thread::sleep_for(plan.cpuWindow);
  const std::optional<double> program1 = cpuSeconds(program.pid());
  const std::optional<double> server1 = cpuSeconds(server.pid());
  const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
  const bool survived = program.running();
  end(program, desktop, subject.title);
  keepStderr();
  if (!survived || !resident || !program0 || !program1 || !server0 || !server1) {
    if (error) *error = subject.program + " ended during the measurement";
    return std::nullopt;
  }
  figures.residentKiB = *resident;
  figures.programCpu = (*program1 - *program0) / seconds * 100;
  figures.serverCpu = (*server1 - *server0) / seconds * 100;
  return figures;
}

// vorla's window is painted when it shows the empty grid, every pixel of it.
// Two corners are looked at first, so that the polling costs the server
// little while the program starts.
bool emptyGridPainted(Desktop& desktop, const ScreenLayout& layout) {
  const int last = ScreenLayout::kColumns - 1;
  const int bottom = ScreenLayout::kRows - 1;
  const x11_test::Screenshot corners[] = {
      desktop.grab({layout.inCell(0, 0, 0, 0), QSize(layout.device(ScreenLayout::kCellWidth),
                                                     layout.device(ScreenLayout::kCellHeight))}),
      desktop.grab({layout.inCell(last, bottom, 0, 0), layout.gridClientRect().bottomRight()}),
  };
  for (const x11_test::Screenshot& shot : corners) {
    if (shot.image.isNull() || shot.at(shot.area.topLeft()) != ScreenLayout::kWhite ||
        shot.at(shot.area.topLeft() + QPoint(layout.device(9), 0)) != ScreenLayout::kSilver) {
      return false;
    }
  }
  const x11_test::GridPicture grid =
      x11_test::readGridPicture(desktop.grab(layout.gridClientRect()), layout);
  return grid.clean() && std::none_of(grid.living.begin(), grid.living.end(), std::identity{});
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void printFigure(const char* what, double value, int decimals, const char* unit, double target) {
  std::printf("%-46s %8.*f %-4s target <= %g %-4s %s\n", what, decimals, value, unit, target, unit,
              value <= target ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: vorla-measure [path/to/vorla]\n");
    return 2;
  }
  const QString program =
      argc == 2 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORLA_PROGRAM);
  if (!QFile::exists(program)) {
    std::fprintf(stderr, "vorla-measure: no program at %s (build it first)\n", qPrintable(program));
    return 2;
  }
  const Subject vorla{program, QStringLiteral("vorla"), emptyGridPainted,
                      [](Desktop& desktop) { desktop.key(XK_z); }};
  QString error;
  const std::optional<Figures> f = measure(vorla, Plan{}, &error);
  if (!f) {
    std::fprintf(stderr, "vorla-measure: %s\n", qPrintable(error));
    return 1;
  }
  std::printf("vorla: %s on Xvfb\n", qPrintable(program));
  printFigure("launch to visible and painted (median of 5)", median(f->launchMs), 1, "ms", 250);
  printFigure("resident memory 2 s after start (VmRSS)", static_cast<double>(f->residentKiB) / 1024,
              1, "MiB", 35);
  printFigure("CPU over 10 s of animation (one core)", f->programCpu, 2, "%", 2);
  std::printf("  launches (ms):");
  for (double ms : f->launchMs) std::printf(" %.1f", ms);
  std::printf(
      "\n  VmRSS: %ld kB; the X server's own CPU meanwhile (drawing, not counted above): "
      "%.2f %%\n",
      f->residentKiB, f->serverCpu);
  if (!f->programStderr.isEmpty()) {
    std::printf("  vorla wrote to stderr:\n%s", f->programStderr.constData());
  }
  return 0;
}
