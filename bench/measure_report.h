// vorla-measure's report: each figure beside its goal, and the figures of
// every run.
#ifndef VORLA_BENCH_MEASURE_REPORT_H
#define VORLA_BENCH_MEASURE_REPORT_H

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "measure_session.h"

namespace measure {

// A figure should be at most `limit`, in `unit`.
struct Goal {
  const char* figure;
  double limit;
  const char* unit;
};

// What each figure should stay within. CPU time is in % of one core, or
// as a multiple of another program's.
struct Goals {
  Goal launch;
  Goal resident;
  Goal emptyFieldCpu;
  Goal emptyFieldServer;
  Goal soupCpu;
  Goal soupServer;
  Goal windowsProgramCpu;
};

inline constexpr Goals kGoals{
    .launch = {"launch to visible and painted", 250, "ms"},
    .resident = {"resident memory 2 s after start (VmRSS)", 35, "MiB"},
    .emptyFieldCpu = {"vorla's CPU animating the empty field, against the floor's", 2, "x"},
    .emptyFieldServer = {"the X server's CPU while vorla animates the empty field", 0.2, "%"},
    .soupCpu = {"vorla's CPU animating a random soup, against the floor's", 3.5, "x"},
    .soupServer = {"the X server's CPU while vorla animates a random soup", 0.5, "%"},
    .windowsProgramCpu = {"vorla.exe against the Linux program", 2, "x"},
};

// Everything measured, in the order the report gives it.
struct Measurements {
  QString program;
  QString floorProgram;
  std::vector<double> launches;  // ms
  std::vector<double> resident;  // KiB, in each vorla run
  int rounds = 0;
  // The floor, vorla animating the empty field, vorla animating a random
  // soup, and where measured, vorla.exe animating a soup under Wine.
  std::vector<CpuRuns> runs;
  QString windowsProgram;
  std::optional<std::vector<double>> windowsLaunches;  // ms
  QByteArray programStderr;
};

// Prints the report to stdout.
void printReport(const Measurements& measured);

}  // namespace measure

#endif
