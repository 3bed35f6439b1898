// What vorla-measure reads of a process from /proc: its CPU time, its
// resident memory, and the processes of a Wine prefix.
#ifndef VORLA_BENCH_PROC_READERS_H
#define VORLA_BENCH_PROC_READERS_H

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace proc {

// The CPU time (user and system) of process `pid` in seconds, summed over
// its threads, to the nanosecond where the kernel keeps scheduler
// statistics and in clock ticks otherwise; nullopt once it has ended.
// Threads that ended before the reading are missed; the programs measured
// keep theirs.
std::optional<double> cpuSeconds(qint64 pid);

// The resident memory (VmRSS) of process `pid` in KiB; nullopt once it
// has ended.
std::optional<long> residentKiB(qint64 pid);

// The processes that run in the Wine prefix `prefix`: those with it in
// their environment, as Wine passes it on to every process it starts.
std::vector<qint64> processesInWinePrefix(const QString& prefix);

}  // namespace proc

#endif
