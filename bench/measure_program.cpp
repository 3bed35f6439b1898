// vorla-measure: measures the built program on private Xvfb servers and
// prints each figure next to its target:
//   - time from launch until the window is visible and its grid painted,
//     median of five launches;
//   - resident memory (VmRSS) 2 s after start, median over the CPU runs;
//   - CPU time of the program and of the X server over 15 s, as % of one
//     core, for a floor program (a bare window of vorla's size whose 40 ms
//     timer does nothing), for vorla animating the empty field and for vorla
//     animating a random soup ("&Zufall" pressed): each run on an X server
//     of its own, the three in turn, three rounds; medians, and vorla's CPU
//     as a multiple of the floor's and as time per tick above the floor's;
//   - where the build names a 64-bit vorla.exe (VORLA_WINDOWS_PROGRAM): the
//     same launch time for it under Wine, with the prefix made and no Wine
//     process running, and its CPU animating a soup, with that of Wine's
//     own processes (wineserver, explorer...) and of the X server, against
//     the Linux program's with its X server, in the same rounds.
//
// Usage: vorla-measure [--rounds N] [--no-wine] [path/to/vorla [path/to/vorla-floor]]
//        (default: the programs built with it)
#include <X11/keysym.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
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
#include <utility>
#include <vector>

#include "child_process.h"
#include "launcher.h"
#include "poll_until.h"
#include "screen_layout.h"
#include "x11_desktop.h"
#include "xvfb.h"

namespace {

using std::chrono::milliseconds;
using x11_test::ChildProcess;
using x11_test::Desktop;
using x11_test::ScreenLayout;
using x11_test::XWindow;

constexpr milliseconds kResidentAfter{2000};  // after launch
constexpr milliseconds kSettle{500};          // after animate()
constexpr milliseconds kCpuWindow{15000};
constexpr int kTimedLaunches = 5;
constexpr double kTickMs = 40;  // the animation's timer interval, also the floor's

// A program to measure and how to tell that it is up and busy.
struct Subject {
  QString program;
  QStringList arguments;
  // Where a program runs under Wine: the prefix, whose processes count as
  // its own, and the command that ends them all.
  QString winePrefix;
  QStringList endWine;
  QString title;  // of its window
  // Whether the window's first picture is complete.
  std::function<bool(Desktop&, const ScreenLayout&)> painted;
  // Sets off the work whose cost is measured.
  std::function<void(Desktop&)> animate;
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

// The processes that run in the Wine prefix `prefix`: those with it in
// their environment, as Wine passes it on to every process it starts.
std::vector<qint64> processesInWinePrefix(const QString& prefix) {
  std::vector<qint64> pids;
  const QByteArray entry = "WINEPREFIX=" + prefix.toLocal8Bit();
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool isPid = false;
    const qint64 pid = name.toLongLong(&isPid);
    if (!isPid) continue;
    QFile environ(proc.filePath(name + QStringLiteral("/environ")));
    if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(entry))
      pids.push_back(pid);
  }
  return pids;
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

// One fresh X server on which one subject is started, measured and ended,
// as often as the measurement needs.
class Session {
 public:
  explicit Session(Subject subject) : m_subject(std::move(subject)) {}

  bool open(QString* error) {
    return m_dir.isValid() && m_server.start({}, error) &&
           m_desktop.open(m_server.display(), error);
  }

  // Starts the subject and waits until its window is visible and painted;
  // returns the milliseconds that took.
  std::optional<double> launch(QString* error) {
    x11_test::LaunchRequest request;
    request.program = m_subject.program;
    request.arguments = m_subject.arguments;
    request.environment = x11_test::bareSessionEnvironment(m_server.display());
    request.stderrPath = stderrPath();
    request.title = m_subject.title;
    request.ready = [this](XWindow window) {
      const auto g = m_desktop.geometry(window);
      return g && m_subject.painted(m_desktop, ScreenLayout(1, {g->x, g->y}));
    };
    request.timeout = milliseconds(20000);
    request.interval = milliseconds(1);
    const auto launched = x11_test::launch(m_program, m_desktop, request, error);
    if (!launched) {
      end();
      return std::nullopt;
    }
    return static_cast<double>(launched->took.count()) / 1e6;
  }

  // Stops the program and waits until its window is gone. Each launch
  // starts the program's stderr file afresh, so it is kept here.
  void end() {
    m_program.stop();
    if (!m_subject.endWine.isEmpty()) {
      x11_test::runCommand(m_subject.endWine, QProcessEnvironment::systemEnvironment());
    }
    keepStderr();
    x11_test::pollUntil(QDeadlineTimer(5000),
                        [&] { return !m_desktop.findViewableWindow(m_subject.title); });
  }

  const Subject& subject() const { return m_subject; }
  Desktop& desktop() { return m_desktop; }
  ChildProcess& program() { return m_program; }
  qint64 serverPid() const { return m_server.pid(); }
  // What the program wrote to stderr in all its launches so far.
  const QByteArray& programStderr() const { return m_stderr; }

 private:
  QString stderrPath() const { return m_dir.filePath(QStringLiteral("program.stderr")); }
  void keepStderr() {
    QFile file(stderrPath());
    if (file.open(QIODevice::ReadOnly)) m_stderr += file.readAll();
  }

  Subject m_subject;
  QTemporaryDir m_dir;
  x11_test::Xvfb m_server;
  Desktop m_desktop;
  ChildProcess m_program;
  QByteArray m_stderr;
};

// Launches the subject `count` times, each until its window is painted.
std::optional<std::vector<double>> timeLaunches(Session& session, int count, QString* error) {
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    const std::optional<double> took = session.launch(error);
    if (!took) return std::nullopt;
    ms.push_back(*took);
    session.end();
  }
  return ms;
}

struct CpuSample {
  long residentKiB = 0;   // kResidentAfter the launch
  double programCpu = 0;  // % of one core over kCpuWindow
  double serverCpu = 0;
  double wineCpu = 0;  // Wine's own processes, for a program under Wine
};

// Launches the subject, reads its memory, sets off its work and measures
// the CPU time it and the X server take.
std::optional<CpuSample> sampleCpu(Session& session, QString* error) {
  QElapsedTimer sinceLaunch;
  sinceLaunch.start();
  if (!session.launch(error)) return std::nullopt;
  std::this_thread::sleep_for(kResidentAfter - milliseconds(sinceLaunch.elapsed()));
  const qint64 pid = session.program().pid();
  const std::optional<long> resident = residentKiB(pid);

  session.subject().animate(session.desktop());
  std::this_thread::sleep_for(kSettle);
  std::vector<qint64> wine;
  if (!session.subject().winePrefix.isEmpty()) {
    wine = processesInWinePrefix(session.subject().winePrefix);
    std::erase(wine, pid);
  }
  // Wine's processes that end during the window count for nothing.
  const auto wineSeconds = [&] {
    double seconds = 0;
    for (qint64 p : wine) seconds += cpuSeconds(p).value_or(0);
    return seconds;
  };
  QElapsedTimer wall;
  const std::optional<double> program0 = cpuSeconds(pid);
  const std::optional<double> server0 = cpuSeconds(session.serverPid());
  const double wine0 = wineSeconds();
  wall.start();
  std::this_thread::sleep_for(kCpuWindow);
  const std::optional<double> program1 = cpuSeconds(pid);
  const std::optional<double> server1 = cpuSeconds(session.serverPid());
  const double wine1 = wineSeconds();
  const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
  const bool survived = session.program().running();
  session.end();
  if (!survived || !resident || !program0 || !program1 || !server0 || !server1) {
    if (error) *error = session.subject().program + " ended during the measurement";
    return std::nullopt;
  }
  return CpuSample{*resident, (*program1 - *program0) / seconds * 100,
                   (*server1 - *server0) / seconds * 100, (wine1 - wine0) / seconds * 100};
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
  const grid_picture::GridPicture grid =
      x11_test::readGridPicture(desktop.grab(layout.gridClientRect()), layout);
  return grid.clean() && *grid.field == life::Field{};
}

bool windowShown(Desktop& /*desktop*/, const ScreenLayout& /*layout*/) { return true; }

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
  std::vector<CpuSample> samples;
  std::vector<double> program() const {
    std::vector<double> cpu;
    for (const CpuSample& s : samples) cpu.push_back(s.programCpu);
    return cpu;
  }
  std::vector<double> server() const {
    std::vector<double> cpu;
    for (const CpuSample& s : samples) cpu.push_back(s.serverCpu);
    return cpu;
  }
  std::vector<double> wine() const {
    std::vector<double> cpu;
    for (const CpuSample& s : samples) cpu.push_back(s.wineCpu);
    return cpu;
  }
  // Program, Wine and X server together, per round.
  std::vector<double> total() const {
    std::vector<double> cpu;
    for (const CpuSample& s : samples) cpu.push_back(s.programCpu + s.wineCpu + s.serverCpu);
    return cpu;
  }
};

void printRuns(const CpuRuns& runs) {
  std::printf("  %-20s program:", runs.name);
  for (double cpu : runs.program()) std::printf(" %.3f", cpu);
  if (!runs.subject.winePrefix.isEmpty()) {
    std::printf("   Wine:");
    for (double cpu : runs.wine()) std::printf(" %.3f", cpu);
  }
  std::printf("   X server:");
  for (double cpu : runs.server()) std::printf(" %.3f", cpu);
  std::printf("\n");
}

// vorla's CPU against the floor's, as a multiple and as time per tick above
// it: a multiple of a figure as small as the floor swings widely, the time
// per tick much less. The X server's CPU against its target.
void printAgainstFloor(const CpuRuns& runs, double floor, double timesFloor, double serverTarget) {
  const double program = median(runs.program());
  const double server = median(runs.server());
  const double ratio = floor > 0 ? program / floor : 0;
  // % of one core is (program - floor) / 100 s per second, kTickMs / 1000 s per tick.
  const double usPerTick = (program - floor) / 100 * kTickMs * 1000;
  std::printf("%-20s %8.3f %6.2f (<= %-3g) %-4s %8.0f %8.3f (<= %-3g) %s\n", runs.name, program,
              ratio, timesFloor, ratio <= timesFloor ? "ok" : "OVER", usPerTick, server,
              serverTarget, server <= serverTarget ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char* argv[]) {
  const QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vorla-measure"));
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Measures vorla on private Xvfb servers: launch time, memory, and CPU "
                     "against a floor program."));
  parser.addHelpOption();
  const QCommandLineOption roundsOption(QStringLiteral("rounds"),
                                        QStringLiteral("CPU rounds of the three runs (3)."),
                                        QStringLiteral("N"), QStringLiteral("3"));
  parser.addOption(roundsOption);
  const QCommandLineOption noWineOption(
      QStringLiteral("no-wine"), QStringLiteral("Leave out the Windows program under Wine."));
  parser.addOption(noWineOption);
  parser.addPositionalArgument(QStringLiteral("vorla"),
                               QStringLiteral("The program (default: the one built with this)."),
                               QStringLiteral("[path/to/vorla"));
  parser.addPositionalArgument(QStringLiteral("floor"),
                               QStringLiteral("The floor program (default: the one built)."),
                               QStringLiteral("[path/to/vorla-floor]]"));
  parser.process(application);
  bool roundsValid = false;
  const int rounds = parser.value(roundsOption).toInt(&roundsValid);
  const QStringList args = parser.positionalArguments();
  if (!roundsValid || rounds < 1 || args.size() > 2) {
    std::fprintf(stderr, "vorla-measure: %s\n%s",
                 args.size() > 2 ? "at most two programs" : "--rounds takes a whole number from 1",
                 qPrintable(parser.helpText()));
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
  const Subject vorlaEmpty{program, {}, {}, {}, QStringLiteral("vorla"), emptyGridPainted, idle};
  const Subject vorlaSoup{
      program, {}, {}, {}, QStringLiteral("vorla"), emptyGridPainted, [](Desktop& desktop) {
        desktop.key(XK_z);
      }};
  const Subject floor{floorProgram, {}, {}, {}, QStringLiteral("vorla-floor"), windowShown, idle};

  // The Windows program, in the build's Wine prefix, made afresh here.
  std::optional<Subject> wineEmpty;
  std::optional<Subject> wineSoup;
#ifdef VORLA_WINDOWS_PROGRAM
  if (!parser.isSet(noWineOption)) {
    const QString runner = QStringLiteral(VORLA_WINE_RUNNER);
    if (!QFile::exists(QStringLiteral(VORLA_WINDOWS_PROGRAM))) {
      std::fprintf(stderr, "vorla-measure: no program at %s (build the windows-x64 preset first)\n",
                   VORLA_WINDOWS_PROGRAM);
      return 2;
    }
    const x11_test::CommandResult made =
        x11_test::runCommand({runner, QStringLiteral("--make-prefix")},
                             QProcessEnvironment::systemEnvironment(), {}, milliseconds(180000));
    if (!made.succeeded()) {
      std::fprintf(stderr, "vorla-measure: no Wine prefix: %s\n", made.output.constData());
      return 1;
    }
    const Subject base{runner,
                       {QStringLiteral(VORLA_WINDOWS_PROGRAM)},
                       QStringLiteral(VORLA_WINE_PREFIX),
                       {runner, QStringLiteral("--end")},
                       QStringLiteral("vorla"),
                       emptyGridPainted,
                       idle};
    wineEmpty = base;
    wineSoup = base;
    wineSoup->animate = vorlaSoup.animate;
  }
#else
  Q_UNUSED(noWineOption);
#endif

  QString error;
  QByteArray programStderr;
  std::optional<std::vector<double>> launches;
  {
    Session session(vorlaEmpty);
    if (session.open(&error)) launches = timeLaunches(session, kTimedLaunches, &error);
    programStderr += session.programStderr();
  }
  if (!launches) {
    std::fprintf(stderr, "vorla-measure: %s\n", qPrintable(error));
    return 1;
  }
  std::optional<std::vector<double>> wineLaunches;
  if (wineEmpty) {
    Session session(*wineEmpty);
    if (session.open(&error)) wineLaunches = timeLaunches(session, kTimedLaunches, &error);
    if (!wineLaunches) {
      std::fprintf(stderr, "vorla-measure: under Wine: %s\n", qPrintable(error));
      return 1;
    }
  }

  // In turn, so that whatever else the machine does falls on all three alike.
  std::vector<CpuRuns> runs = {{"floor", floor, {}},
                               {"vorla, empty field", vorlaEmpty, {}},
                               {"vorla, random soup", vorlaSoup, {}}};
  if (wineSoup) runs.push_back({"vorla.exe, soup", *wineSoup, {}});
  std::vector<double> resident;
  for (int round = 0; round < rounds; ++round) {
    for (CpuRuns& run : runs) {
      Session session(run.subject);
      std::optional<CpuSample> sample;
      if (session.open(&error)) sample = sampleCpu(session, &error);
      if (!sample) {
        std::fprintf(stderr, "vorla-measure: %s: %s\n", run.name, qPrintable(error));
        return 1;
      }
      run.samples.push_back(*sample);
      if (run.subject.program == program) {
        resident.push_back(static_cast<double>(sample->residentKiB));
        programStderr += session.programStderr();
      }
    }
  }

  std::printf("vorla: %s on Xvfb; floor: %s\n", qPrintable(program), qPrintable(floorProgram));
  printFigure("launch to visible and painted (median of 5)", median(*launches), 1, "ms", 250);
  printFigure("resident memory 2 s after start (VmRSS)", median(resident) / 1024, 1, "MiB", 35);
  std::printf("  launches (ms):");
  for (double ms : *launches) std::printf(" %.1f", ms);
  std::printf("\n  VmRSS (kB) in each vorla run:");
  for (double kib : resident) std::printf(" %.0f", kib);
  std::printf("\nCPU, %% of one core, over %lld s each, median of %d rounds:\n",
              static_cast<long long>(kCpuWindow.count() / 1000), rounds);
  std::printf("%-20s %8s %-17s %8s %8s\n", "", "program", " x floor", "µs/tick", "X server");
  const double floorCpu = median(runs[0].program());
  std::printf("%-20s %8.3f %-17s %8s %8.3f\n", runs[0].name, floorCpu, "", "",
              median(runs[0].server()));
  printAgainstFloor(runs[1], floorCpu, 2, 0.2);
  printAgainstFloor(runs[2], floorCpu, 3.5, 0.5);
  std::printf("  µs/tick: the program's CPU time per %g ms tick above the floor's\n", kTickMs);
  if (wineLaunches) {
    std::printf("vorla.exe under Wine: %s\n", qPrintable(wineEmpty->arguments.front()));
    std::printf("%-46s %8.1f ms   (the Linux program: %.1f ms)\n",
                "launch to visible and painted (median of 5)", median(*wineLaunches),
                median(*launches));
    std::printf("  launches (ms):");
    for (double ms : *wineLaunches) std::printf(" %.1f", ms);
    const double linuxTotal = median(runs[2].total());
    const double windows = median(runs[3].total());
    std::printf("\nCPU animating a soup, program + Wine + X server, %% of one core:\n");
    std::printf("  the Linux program %8.3f = %.3f + %.3f\n", linuxTotal, median(runs[2].program()),
                median(runs[2].server()));
    std::printf("  vorla.exe         %8.3f = %.3f + %.3f + %.3f\n", windows,
                median(runs[3].program()), median(runs[3].wine()), median(runs[3].server()));
    printFigure("vorla.exe against the Linux program", linuxTotal > 0 ? windows / linuxTotal : 0, 2,
                "x", 2);
  }
  std::printf("  each round (%% of one core):\n");
  for (const CpuRuns& run : runs) printRuns(run);
  if (!programStderr.isEmpty())
    std::printf("  vorla wrote to stderr:\n%s", programStderr.constData());
  return 0;
}
