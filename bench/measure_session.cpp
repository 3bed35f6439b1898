/*
 * Runs one subject on a private X server and turns process readings into launch times, memory and
 * CPU percentages. A session is opened once, then launched and ended as often as needed;
 * timeLaunches repeats that pair, while sampleCpu does it once with the measurement in between.
 * Failures come back as an empty optional, and the per-round samples are later split into one list
 * per figure for the report.
 */
#include "measure_session.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>

#include <thread>
#include <utility>

#include "launcher.h"
#include "poll_until.h"
#include "proc_readers.h"

namespace measure {

using x11_test::ScreenLayout;
using x11_test::XWindow;

Session::Session(Subject subject) : m_subject(std::move(subject)) {}

bool Session::open(QString* error) {
  return m_dir.isValid() && m_server.start({}, error) && m_desktop.open(m_server.display(), error);
}

std::optional<double> Session::launch(QString* error) {
  x11_test::LaunchRequest request;
  request.program = m_subject.program;
  request.arguments = m_subject.arguments;
  request.environment = x11_test::bareSessionEnvironment(m_server.display());
  request.stderrPath = stderrPath();
  request.title = m_subject.title;
  // The layout is rebuilt from the window's current position at each poll, so the painted test
  // looks at the right pixels even if the window moves while starting.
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
  // Nanoseconds to milliseconds: 250,000,000 becomes 250.0.
  return static_cast<double>(launched->took.count()) / 1e6;
}

void Session::end() {
  m_program.stop();
  if (!m_subject.endWine.isEmpty()) {
    x11_test::runCommand(m_subject.endWine, QProcessEnvironment::systemEnvironment());
  }
  // Read after the stop, so that output written while ending is included, and before another
  // launch starts the file afresh.
  keepStderr();
  x11_test::pollUntil(QDeadlineTimer(5000),
                      [&] { return !m_desktop.findViewableWindow(m_subject.title); });
}

QString Session::stderrPath() const { return m_dir.filePath(QStringLiteral("program.stderr")); }

void Session::keepStderr() {
  QFile file(stderrPath());
  if (file.open(QIODevice::ReadOnly)) m_stderr += file.readAll();
}

std::optional<std::vector<double>> timeLaunches(Session& session, int count, QString* error) {
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    const std::optional<double> took = session.launch(error);
    // A failed launch has already ended the session, and the times gathered so far are dropped.
    if (!took) return std::nullopt;
    ms.push_back(*took);
    session.end();
  }
  return ms;
}

std::optional<CpuSample> sampleCpu(Session& session, QString* error) {
  QElapsedTimer sinceLaunch;
  sinceLaunch.start();
  if (!session.launch(error)) return std::nullopt;
  // Sleeps only for what is left of the two seconds: after a 300 ms launch, 1,700 ms. A longer
  // launch gives a negative duration, which returns at once.
  std::this_thread::sleep_for(kResidentAfter - milliseconds(sinceLaunch.elapsed()));
  const qint64 pid = session.program().pid();
  const std::optional<long> resident = proc::residentKiB(pid);

  session.subject().animate(session.desktop());
  std::this_thread::sleep_for(kSettle);
  std::vector<qint64> wine;
  if (!session.subject().winePrefix.isEmpty()) {
    wine = proc::processesInWinePrefix(session.subject().winePrefix);
    // The launched process is measured as the program; left in this list, its time would count
    // twice in the total.
    std::erase(wine, pid);
  }
  // Wine's processes that end during the window count for nothing.
  const auto wineSeconds = [&] {
    double seconds = 0;
    for (qint64 p : wine) seconds += proc::cpuSeconds(p).value_or(0);
    return seconds;
  };
  QElapsedTimer wall;
  const std::optional<double> program0 = proc::cpuSeconds(pid);
  const std::optional<double> server0 = proc::cpuSeconds(session.serverPid());
  const double wine0 = wineSeconds();
  wall.start();
  std::this_thread::sleep_for(kCpuWindow);
  const std::optional<double> program1 = proc::cpuSeconds(pid);
  const std::optional<double> server1 = proc::cpuSeconds(session.serverPid());
  const double wine1 = wineSeconds();
  const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
  // Must be asked before end(), which stops the program itself.
  const bool survived = session.program().running();
  session.end();
  if (!survived || !resident || !program0 || !program1 || !server0 || !server1) {
    if (error) *error = session.subject().program + " ended during the measurement";
    return std::nullopt;
  }
  // CPU seconds over wall seconds: 0.3 s used in a 15 s window is 2 %.
  return CpuSample{*resident, (*program1 - *program0) / seconds * 100,
                   (*server1 - *server0) / seconds * 100, (wine1 - wine0) / seconds * 100};
}

namespace {

std::vector<double> each(const std::vector<CpuSample>& samples,
                         double (*figure)(const CpuSample&)) {
  std::vector<double> values;
  values.reserve(samples.size());
  for (const CpuSample& s : samples) values.push_back(figure(s));
  return values;
}

}  // namespace

std::vector<double> CpuRuns::program() const {
  return each(samples, [](const CpuSample& s) { return s.programCpu; });
}
std::vector<double> CpuRuns::server() const {
  return each(samples, [](const CpuSample& s) { return s.serverCpu; });
}
std::vector<double> CpuRuns::wine() const {
  return each(samples, [](const CpuSample& s) { return s.wineCpu; });
}
std::vector<double> CpuRuns::total() const {
  // Summed within each round, since a median of sums can differ from the sum of medians.
  return each(samples, [](const CpuSample& s) { return s.programCpu + s.wineCpu + s.serverCpu; });
}

}  // namespace measure
