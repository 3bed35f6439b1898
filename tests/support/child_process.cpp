/*
 * Runs helper programs for tests through QProcess, with blocking waits instead of an event loop,
 * and ties their lives to the test process. A ChildProcess holds one program at a time: both ways
 * of starting meet in launch(), which stops the previous program first, and the destructor stops
 * the last. runCommand() is the one-shot form, which feeds input, gathers output and leaves the
 * status empty unless the command finished in time.
 */
#include "child_process.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <QDeadlineTimer>

#include <csignal>

namespace x11_test {

namespace {

// QProcess takes a negative timeout as a wait without end, so negative values become 0, a mere
// poll.
int milliseconds(const QDeadlineTimer& deadline) {
  const qint64 left = deadline.remainingTime();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

std::string ExitStatus::describe() const {
  return crashed ? "killed by signal " + std::to_string(code)
                 : "exit status " + std::to_string(code);
}

// Has to be called before the process starts. Linux sends the signal when the thread that started
// the child ends, so that thread should outlive the child.
void killWithParent(QProcess& process) {
  const pid_t parent = ::getpid();
  // Runs in the child between fork and exec.
  process.setChildProcessModifier([parent] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no signal will come; the changed parent id
    // reveals that. _exit skips the exit handlers inherited from the parent.
    if (::getppid() != parent) ::_exit(127);
  });
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& env, const QString& stderrPath,
                         QString* error) {
  return launch(program, arguments, env, stderrPath, false, error);
}

bool ChildProcess::startReadingOutput(const QString& program, const QStringList& arguments,
                                      const QProcessEnvironment& env, const QString& stderrPath,
                                      QString* error) {
  return launch(program, arguments, env, stderrPath, true, error);
}

bool ChildProcess::launch(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& env, const QString& stderrPath,
                          bool readOutput, QString* error) {
  stop();
  killWithParent(m_process);
  m_process.setProcessEnvironment(env);
  m_process.setStandardInputFile(QProcess::nullDevice());
  // Output nobody reads would fill the pipe and could block the child.
  if (!readOutput) m_process.setStandardOutputFile(QProcess::nullDevice());
  m_process.setStandardErrorFile(stderrPath.isEmpty() ? QProcess::nullDevice() : stderrPath);
  m_process.start(program, arguments);
  m_started = m_process.waitForStarted(30000);
  if (!m_started && error) *error = "cannot start " + program + ": " + m_process.errorString();
  return m_started;
}

std::optional<QByteArray> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  const QDeadlineTimer deadline(timeout);
  // The deadline covers the whole line, however many pieces it arrives in. The wait also fails
  // when the child ends, so an unfinished last line gives nullopt, while an empty line gives an
  // empty array.
  while (!m_process.canReadLine()) {
    if (!m_process.waitForReadyRead(milliseconds(deadline))) return std::nullopt;
  }
  return m_process.readLine().trimmed();
}

bool ChildProcess::running() {
  // Without an event loop QProcess learns of the child's end only in a wait.
  return m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(0);
}

std::optional<ExitStatus> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  // running() comes first because waitForFinished() returns false for a process that has already
  // ended, which would look like a timeout.
  if (!m_started || (running() && !m_process.waitForFinished(static_cast<int>(timeout.count())))) {
    return std::nullopt;
  }
  return ExitStatus{m_process.exitStatus() == QProcess::CrashExit, m_process.exitCode()};
}

void ChildProcess::stop() {
  if (!running()) return;
  m_process.terminate();
  // Two seconds to react to SIGTERM; SIGKILL cannot be ignored, so the last wait needs no limit.
  if (!m_process.waitForFinished(2000)) {
    m_process.kill();
    m_process.waitForFinished(-1);
  }
}

CommandResult runCommand(const QStringList& command, const QProcessEnvironment& env,
                         const QByteArray& input, std::chrono::milliseconds timeout) {
  CommandResult result;
  if (command.isEmpty()) return result;
  QProcess process;
  killWithParent(process);
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::MergedChannels);
  // Shared by both waits: if starting takes 200 of 5000 ms, 4800 remain for finishing.
  const QDeadlineTimer deadline(timeout);
  process.start(command.front(), command.mid(1));
  if (!process.waitForStarted(milliseconds(deadline))) {
    result.output = process.errorString().toUtf8();
    return result;
  }
  process.write(input);
  // Gives the command end-of-file once the input is written; one that reads to the end would
  // otherwise wait until the timeout.
  process.closeWriteChannel();
  if (!process.waitForFinished(milliseconds(deadline))) {
    process.kill();
    process.waitForFinished(-1);
    result.output = process.readAll();
    return result;
  }
  result.output = process.readAll();
  result.status = ExitStatus{process.exitStatus() == QProcess::CrashExit, process.exitCode()};
  return result;
}

QProcessEnvironment bareSessionEnvironment(const QString& display) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removes desktop and Qt settings that would change the platform, scaling or logging of the
  // child, then sets only the display asked for.
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
        "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
        "QT_ENABLE_HIGHDPI_SCALING", "QT_AUTO_SCREEN_SCALE_FACTOR",
        "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI", "QT_LOGGING_RULES",
        "QT_DEBUG_PLUGINS", "XDG_RUNTIME_DIR", "XAUTHORITY", "SESSION_MANAGER"}) {
    env.remove(QString::fromLatin1(name));
  }
  env.insert(QStringLiteral("DISPLAY"), display);
  return env;
}

}  // namespace x11_test
