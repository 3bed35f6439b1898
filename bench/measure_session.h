// vorla-measure's sessions: a program on an X server of its own, launched
// until its window is painted, and sampled for memory and CPU time while it
// works.
#ifndef VORLA_BENCH_MEASURE_SESSION_H
#define VORLA_BENCH_MEASURE_SESSION_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "child_process.h"
#include "screen_layout.h"
#include "x11_desktop.h"
#include "xvfb.h"

namespace measure {

using std::chrono::milliseconds;

inline constexpr milliseconds kResidentAfter{2000};  // after launch
inline constexpr milliseconds kSettle{500};          // after animate()
inline constexpr milliseconds kCpuWindow{15000};
inline constexpr int kTimedLaunches = 5;  // whose median is the launch time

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
  std::function<bool(x11_test::Desktop&, const x11_test::ScreenLayout&)> painted;
  // Sets off the work whose cost is measured.
  std::function<void(x11_test::Desktop&)> animate;
};

// One fresh X server on which one subject is started, measured and ended,
// as often as the measurement needs.
class Session {
 public:
  explicit Session(Subject subject);

  bool open(QString* error);

  // Starts the subject and waits until its window is visible and painted;
  // returns the milliseconds that took.
  std::optional<double> launch(QString* error);

  // Stops the program and waits until its window is gone. Each launch
  // starts the program's stderr file afresh, so it is kept here.
  void end();

  const Subject& subject() const { return m_subject; }
  x11_test::Desktop& desktop() { return m_desktop; }
  x11_test::ChildProcess& program() { return m_program; }
  qint64 serverPid() const { return m_server.pid(); }
  // What the program wrote to stderr in all its launches so far.
  const QByteArray& programStderr() const { return m_stderr; }

 private:
  QString stderrPath() const;
  void keepStderr();

  Subject m_subject;
  QTemporaryDir m_dir;
  x11_test::Xvfb m_server;
  x11_test::Desktop m_desktop;
  x11_test::ChildProcess m_program;
  QByteArray m_stderr;
};

// Launches the subject `count` times, each until its window is painted;
// the milliseconds each launch took.
std::optional<std::vector<double>> timeLaunches(Session& session, int count, QString* error);

struct CpuSample {
  long residentKiB = 0;   // kResidentAfter the launch
  double programCpu = 0;  // % of one core over kCpuWindow
  double serverCpu = 0;
  double wineCpu = 0;  // Wine's own processes, for a program under Wine
};

// Launches the subject, reads its memory, sets off its work and measures
// the CPU time it and the X server take.
std::optional<CpuSample> sampleCpu(Session& session, QString* error);

// The CPU figures of one subject over the rounds.
struct CpuRuns {
  const char* name;
  Subject subject;
  std::vector<CpuSample> samples;

  std::vector<double> program() const;
  std::vector<double> server() const;
  std::vector<double> wine() const;
  // Program, Wine and X server together, per round.
  std::vector<double> total() const;
};

}  // namespace measure

#endif
