#include "proc_readers.h"

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

namespace proc {
namespace {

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

}  // namespace

// Scheduler statistics first: a clock tick (10 ms) is 0.07 % of 15 s, too
// coarse for a server that should take less than 0.2 %.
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

std::vector<qint64> processesInWinePrefix(const QString& prefix) {
  std::vector<qint64> pids;
  const QByteArray entry = "WINEPREFIX=" + prefix.toLocal8Bit();
  const QDir processes(QStringLiteral("/proc"));
  for (const QString& name : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool isPid = false;
    const qint64 pid = name.toLongLong(&isPid);
    if (!isPid) continue;
    QFile environ(processes.filePath(name + QStringLiteral("/environ")));
    if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(entry))
      pids.push_back(pid);
  }
  return pids;
}

}  // namespace proc
