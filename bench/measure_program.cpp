// vorla-measure: measures the built program on private Xvfb servers and
// prints each figure next to its target:
//   - time from launch until the window is visible and its grid painted,
//     median of five launches;
//   - resident memory (VmRSS) 2 s after start;
//   - CPU time of the program and of the X server over 15 s, as % of one
//     core, for a floor program (a bare window of vorla's size whose 40 ms
//     timer does nothing), for vorla animating the empty field and for vorla
//     animating a random soup ("&Zufall" pressed): each run on an X server
//     of its own, the three in turn, three rounds; medians, and vorla's CPU
//     as a multiple of the floor's.
//
// Usage: vorla-measure [--rounds N] [path/to/vorla [path/to/vorla-floor]]
//        (default: the programs built with it)
#include <X11/keysym.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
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
  int launches = 0;                  // timed launches before the measured one
  milliseconds residentAfter{2000};  // after launch
  milliseconds settle{500};          // after animate()
  milliseconds cpuWindow{15000};
};

struct Figures {
  std::vector<double> launchMs;  // each launch until visible and painted
  long residentKiB = 0;
  double programCpu = 0;  // % of one core
  double serverCpu = 0;
  QByteArray programStderr;
};

// utime + stime of a process, in seconds, counted in clock ticks.
std::optional<double> cpuSecondsInTicks(qint64 pid) {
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

// The CPU time of a process in seconds, to the nanosecond where the kernel
// keeps scheduler statistics: a clock tick (10 ms) is 0.07 % of 15 s, too
// coarse for a server that should take less than 0.2 %. Threads that ended
// before the reading are missed; the programs measured keep theirs.
std::optional<double> cpuSeconds(qint64 pid) {
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  double seconds = 0;
  for (const QString& thread : threads) {
    QFile file(tasks.filePath(thread + QStringLiteral("/schedstat")));
    if (!file.open(QIODevice::ReadOnly)) return cpuSecondsInTicks(pid);
    // The first field is the time on a CPU, in nanoseconds.
    seconds += static_cast<double>(file.readAll().split(' ').front().toLongLong()) / 1e9;
  }
  if (threads.isEmpty()) return cpuSecondsInTicks(pid);
  return seconds;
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

  std::optional<double> program0 = 0;
  std::optional<double> program1 = 0;
  std::optional<double> server0 = 0;
  std::optional<double> server1 = 0;
  double seconds = 1;
  if (plan.cpuWindow.count() > 0) {
    subject.animate(desktop);
    std::this_thread::sleep_for(plan.settle);
    QElapsedTimer wall;
    program0 = cpuSeconds(program.pid());
    server0 = cpuSeconds(server.pid());
    wall.start();
    std::this_thread::sleep_for(plan.cpuWindow);
    program1 = cpuSeconds(program.pid());
    server1 = cpuSeconds(server.pid());
    seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
  }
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

// The CPU figures of one subject over the rounds.
struct CpuRuns {
  const char* name;
  Subject subject;
  std::vector<double> program;
  std::vector<double> server;
};

void printRuns(const CpuRuns& runs) {
  std::printf("  %-20s program:", runs.name);
  for (double cpu : runs.program) std::printf(" %.3f", cpu);
  std::printf("   X server:");
  for (double cpu : runs.server) std::printf(" %.3f", cpu);
  std::printf("\n");
}

// vorla's CPU against the floor's, and the X server's, each against its target.
void printAgainstFloor(const char* what, const CpuRuns& runs, double floor, double timesFloor,
                       double serverTarget) {
  const double program = median(runs.program);
  const double server = median(runs.server);
  const double ratio = floor > 0 ? program / floor : 0;
  std::printf("%-20s %8.3f %6.2f (<= %-3g) %-4s %8.3f (<= %-3g) %s\n", what, program, ratio,
              timesFloor, ratio <= timesFloor ? "ok" : "OVER", server, serverTarget,
              server <= serverTarget ? "ok" : "OVER");
}

bool windowShown(Desktop& /*desktop*/, const ScreenLayout& /*layout*/) { return true; }

}  // namespace

int main(int argc, char* argv[]) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  int rounds = 3;
  if (args.size() >= 2 && args.front() == QLatin1String("--rounds")) {
    rounds = args.at(1).toInt();
    args.remove(0, 2);
  }
  if (args.size() > 2 || rounds < 1) {
    std::fprintf(stderr,
                 "usage: vorla-measure [--rounds N] [path/to/vorla [path/to/vorla-floor]]\n");
    return 2;
  }
  const QString program = !args.isEmpty() ? args.at(0) : QStringLiteral(VORLA_PROGRAM);
  const QString floorProgram = args.size() >= 2 ? args.at(1) : QStringLiteral(VORLA_FLOOR_PROGRAM);
  for (const QString& path : {program, floorProgram}) {
    if (!QFile::exists(path)) {
      std::fprintf(stderr, "vorla-measure: no program at %s (build it first)\n", qPrintable(path));
      return 2;
    }
  }
  const auto idle = [](Desktop& /*desktop*/) {};
  const Subject vorlaEmpty{program, QStringLiteral("vorla"), emptyGridPainted, idle};
  const Subject vorlaSoup{program, QStringLiteral("vorla"), emptyGridPainted,
                          [](Desktop& desktop) { desktop.key(XK_z); }};
  const Subject floor{floorProgram, QStringLiteral("vorla-floor"), windowShown, idle};

  QString error;
  Plan launches;
  launches.launches = 5;
  launches.cpuWindow = milliseconds(0);
  const std::optional<Figures> started = measure(vorlaEmpty, launches, &error);
  if (!started) {
    std::fprintf(stderr, "vorla-measure: %s\n", qPrintable(error));
    return 1;
  }
  QByteArray programStderr = started->programStderr;

  // In turn, so that whatever else the machine does falls on all three alike.
  std::vector<CpuRuns> runs = {{"floor", floor, {}, {}},
                               {"vorla, empty field", vorlaEmpty, {}, {}},
                               {"vorla, random soup", vorlaSoup, {}, {}}};
  std::vector<double> resident;
  for (int round = 0; round < rounds; ++round) {
    for (CpuRuns& run : runs) {
      const std::optional<Figures> f = measure(run.subject, Plan{}, &error);
      if (!f) {
        std::fprintf(stderr, "vorla-measure: %s: %s\n", run.name, qPrintable(error));
        return 1;
      }
      run.program.push_back(f->programCpu);
      run.server.push_back(f->serverCpu);
      if (run.subject.program == program) {
        resident.push_back(static_cast<double>(f->residentKiB));
        programStderr += f->programStderr;
      }
    }
  }

  std::printf("vorla: %s on Xvfb; floor: %s\n", qPrintable(program), qPrintable(floorProgram));
  printFigure("launch to visible and painted (median of 5)", median(started->launchMs), 1, "ms",
              250);
  printFigure("resident memory 2 s after start (VmRSS)",
              static_cast<double>(started->residentKiB) / 1024, 1, "MiB", 35);
  std::printf("  launches (ms):");
  for (double ms : started->launchMs) std::printf(" %.1f", ms);
  std::printf("\n  VmRSS: %ld kB at launch, median %.0f kB over the CPU runs\n",
              started->residentKiB, median(resident));
  std::printf("CPU, %% of one core, over %lld s each, median of %d rounds:\n",
              static_cast<long long>(Plan{}.cpuWindow.count() / 1000), rounds);
  std::printf("%-20s %8s %-17s %8s\n", "", "program", " x floor", "X server");
  const double floorCpu = median(runs[0].program);
  std::printf("%-20s %8.3f %-17s %8.3f\n", runs[0].name, floorCpu, "", median(runs[0].server));
  printAgainstFloor(runs[1].name, runs[1], floorCpu, 2, 0.2);
  printAgainstFloor(runs[2].name, runs[2], floorCpu, 3.5, 0.5);
  std::printf("  each round (%% of one core):\n");
  for (const CpuRuns& run : runs) printRuns(run);
  if (!programStderr.isEmpty())
    std::printf("  vorla wrote to stderr:\n%s", programStderr.constData());
  return 0;
}
