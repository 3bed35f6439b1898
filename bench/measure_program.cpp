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
//
// The goals are kGoals in measure_report.h.
#include <X11/keysym.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdio>
#include <optional>
#include <vector>

#include "child_process.h"
#include "measure_report.h"
#include "measure_session.h"
#include "screen_layout.h"
#include "x11_desktop.h"

namespace {

using measure::CpuRuns;
using measure::CpuSample;
using measure::sampleCpu;
using measure::Session;
using measure::Subject;
using measure::timeLaunches;
using std::chrono::milliseconds;
using x11_test::Desktop;
using x11_test::ScreenLayout;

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

  measure::Measurements measured;
  measured.program = program;
  measured.floorProgram = floorProgram;
  measured.rounds = rounds;
  QString error;
  std::optional<std::vector<double>> launches;
  {
    Session session(vorlaEmpty);
    if (session.open(&error)) launches = timeLaunches(session, measure::kTimedLaunches, &error);
    measured.programStderr += session.programStderr();
  }
  if (!launches) {
    std::fprintf(stderr, "vorla-measure: %s\n", qPrintable(error));
    return 1;
  }
  measured.launches = *launches;
  if (wineEmpty) {
    Session session(*wineEmpty);
    if (session.open(&error))
      measured.windowsLaunches = timeLaunches(session, measure::kTimedLaunches, &error);
    if (!measured.windowsLaunches) {
      std::fprintf(stderr, "vorla-measure: under Wine: %s\n", qPrintable(error));
      return 1;
    }
    measured.windowsProgram = wineEmpty->arguments.front();
  }

  // In turn, so that whatever else the machine does falls on all three alike.
  std::vector<CpuRuns>& runs = measured.runs;
  runs = {{"floor", floor, {}},
          {"vorla, empty field", vorlaEmpty, {}},
          {"vorla, random soup", vorlaSoup, {}}};
  if (wineSoup) runs.push_back({"vorla.exe, soup", *wineSoup, {}});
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
        measured.resident.push_back(static_cast<double>(sample->residentKiB));
        measured.programStderr += session.programStderr();
      }
    }
  }
  measure::printReport(measured);
  return 0;
}
