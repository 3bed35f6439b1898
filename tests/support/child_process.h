// Programs a test starts: an X server, a window manager, the program under
// test. Each is a QProcess that the kernel kills when the test process ends,
// however it ends, so that nothing outlives a crashed or killed test.
#ifndef VORLA_TESTS_SUPPORT_CHILD_PROCESS_H
#define VORLA_TESTS_SUPPORT_CHILD_PROCESS_H

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <string>

namespace x11_test {

// How a process ended.
struct ExitStatus {
  bool crashed = false;  // killed by a signal
  int code = 0;          // exit status, or the signal's number when crashed
  bool succeeded() const { return !crashed && code == 0; }
  std::string describe() const;
};

// Makes the child get SIGKILL when the calling thread ends; a child whose
// parent is already gone ends at once. For any QProcess before start().
void killWithParent(QProcess& process);

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // stop()
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `program` (looked up in PATH) with the environment `env`. Its
  // stdin and stdout are /dev/null, its stderr goes to the file
  // `stderrPath` (empty: /dev/null). Returns false with a reason in *error.
  bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
             const QString& stderrPath, QString* error);
  // As start(), but the child's stdout stays a pipe that readLine() reads.
  bool startReadingOutput(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& env, const QString& stderrPath,
                          QString* error);
  // One line of the child's stdout, without its end; nothing if none came
  // within the timeout or the child ended first.
  std::optional<QByteArray> readLine(std::chrono::milliseconds timeout);

  qint64 pid() const { return m_process.processId(); }
  bool running();
  // Waits up to timeout for the process to end; nothing if it is still
  // running or never started.
  std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout);
  // SIGTERM, up to two seconds' grace, then SIGKILL.
  void stop();

 private:
  bool launch(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
              const QString& stderrPath, bool readOutput, QString* error);
  QProcess m_process;
  bool m_started = false;
};

// What a short-lived command printed and how it ended.
struct CommandResult {
  std::optional<ExitStatus> status;  // nothing: it did not start or did not end in time
  QByteArray output;                 // stdout and stderr, merged
  bool succeeded() const { return status && status->succeeded(); }
};

// Runs a command to its end with `input` on its stdin.
CommandResult runCommand(const QStringList& command, const QProcessEnvironment& env,
                         const QByteArray& input = {},
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(30000));

// The environment of a program on a bare X server, as in a CI job: the
// current one without the settings of a desktop session (scaling, Wayland,
// style, platform, session manager, runtime folder), with DISPLAY set.
QProcessEnvironment bareSessionEnvironment(const QString& display);

}  // namespace x11_test

#endif
