#include "measure_report.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace measure {
namespace {

constexpr double kTickMs = 40;  // the animation's timer interval, also the floor's

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool met(double value, const Goal& goal) { return value <= goal.limit; }

// One figure on a line of its own, with its goal; `what` names it where the
// goal's own name does not say all.
void printFigure(const std::string& what, double value, int decimals, const Goal& goal) {
  std::printf("%-46s %8.*f %-4s target <= %g %-4s %s\n", what.c_str(), decimals, value, goal.unit,
              goal.limit, goal.unit, met(value, goal) ? "ok" : "OVER");
}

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
// per tick much less. The X server's CPU against its goal.
void printAgainstFloor(const CpuRuns& runs, double floor, const Goal& timesFloor,
                       const Goal& serverCpu) {
  const double program = median(runs.program());
  const double server = median(runs.server());
  const double ratio = floor > 0 ? program / floor : 0;
  // % of one core is (program - floor) / 100 s per second, kTickMs / 1000 s per tick.
  const double usPerTick = (program - floor) / 100 * kTickMs * 1000;
  std::printf("%-20s %8.3f %6.2f (<= %-3g) %-4s %8.0f %8.3f (<= %-3g) %s\n", runs.name, program,
              ratio, timesFloor.limit, met(ratio, timesFloor) ? "ok" : "OVER", usPerTick, server,
              serverCpu.limit, met(server, serverCpu) ? "ok" : "OVER");
}

}  // namespace

void printReport(const Measurements& measured) {
  const std::vector<CpuRuns>& runs = measured.runs;
  const std::string launchFigure =
      std::string(kGoals.launch.figure) + " (median of " + std::to_string(kTimedLaunches) + ")";
  std::printf("vorla: %s on Xvfb; floor: %s\n", qPrintable(measured.program),
              qPrintable(measured.floorProgram));
  printFigure(launchFigure, median(measured.launches), 1, kGoals.launch);
  printFigure(kGoals.resident.figure, median(measured.resident) / 1024, 1, kGoals.resident);
  std::printf("  launches (ms):");
  for (double ms : measured.launches) std::printf(" %.1f", ms);
  std::printf("\n  VmRSS (kB) in each vorla run:");
  for (double kib : measured.resident) std::printf(" %.0f", kib);
  std::printf("\nCPU, %% of one core, over %lld s each, median of %d rounds:\n",
              static_cast<long long>(kCpuWindow.count() / 1000), measured.rounds);
  std::printf("%-20s %8s %-17s %8s %8s\n", "", "program", " x floor", "µs/tick", "X server");
  const double floorCpu = median(runs[0].program());
  std::printf("%-20s %8.3f %-17s %8s %8.3f\n", runs[0].name, floorCpu, "", "",
              median(runs[0].server()));
  printAgainstFloor(runs[1], floorCpu, kGoals.emptyFieldCpu, kGoals.emptyFieldServer);
  printAgainstFloor(runs[2], floorCpu, kGoals.soupCpu, kGoals.soupServer);
  std::printf("  µs/tick: the program's CPU time per %g ms tick above the floor's\n", kTickMs);
  if (measured.windowsLaunches) {
    std::printf("vorla.exe under Wine: %s\n", qPrintable(measured.windowsProgram));
    std::printf("%-46s %8.1f ms   (the Linux program: %.1f ms)\n", launchFigure.c_str(),
                median(*measured.windowsLaunches), median(measured.launches));
    std::printf("  launches (ms):");
    for (double ms : *measured.windowsLaunches) std::printf(" %.1f", ms);
    const double linuxTotal = median(runs[2].total());
    const double windows = median(runs[3].total());
    std::printf("\nCPU animating a soup, program + Wine + X server, %% of one core:\n");
    std::printf("  the Linux program %8.3f = %.3f + %.3f\n", linuxTotal, median(runs[2].program()),
                median(runs[2].server()));
    std::printf("  vorla.exe         %8.3f = %.3f + %.3f + %.3f\n", windows,
                median(runs[3].program()), median(runs[3].wine()), median(runs[3].server()));
    printFigure(kGoals.windowsProgramCpu.figure, linuxTotal > 0 ? windows / linuxTotal : 0, 2,
                kGoals.windowsProgramCpu);
  }
  std::printf("  each round (%% of one core):\n");
  for (const CpuRuns& run : runs) printRuns(run);
  if (!measured.programStderr.isEmpty())
    std::printf("  vorla wrote to stderr:\n%s", measured.programStderr.constData());
}

}  // namespace measure
