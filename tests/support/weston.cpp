/*
 * Runs one weston process with its socket and logs in a temporary folder, and learns from its log
 * which X display it serves. start() begins with stop(), so an earlier child is not left behind,
 * then polls until the display number and the Wayland socket are both there. A failed start ends
 * with no display name and no child.
 */
#include "weston.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "poll_until.h"

namespace x11_test {

Weston::~Weston() { stop(); }

bool Weston::start(QString* error) {
  stop();
  if (!m_dir.isValid()) {
    if (error) *error = "no temporary folder: " + m_dir.errorString();
    return false;
  }
  const QStringList arguments = {
      QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--xwayland"),
      QStringLiteral("--socket=") + waylandDisplay(), QStringLiteral("--idle-time=0"),
      QStringLiteral("--log=") + m_dir.filePath(QStringLiteral("weston.log"))};
  if (!m_compositor.start(QStringLiteral("weston"), arguments, environment(),
                          m_dir.filePath(QStringLiteral("weston.stderr")), error)) {
    if (error) *error += " (are the weston and xwayland packages installed?)";
    return false;
  }
  // Weston names the X display it listens on for XWayland once it is ready
  // for clients; XWayland itself starts with the first X client.
  static const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
  // A compositor that has exited also ends the wait, so an early death does not use up the 30
  // seconds; the test below tells the two outcomes apart. For "xserver listening on display :1"
  // the capture is ":1".
  const bool ready = pollUntil(QDeadlineTimer(30000), [&] {
    const QRegularExpressionMatch match = listening.match(log());
    if (match.hasMatch()) m_xDisplay = match.captured(1);
    return !m_compositor.running() ||
           (!m_xDisplay.isEmpty() && QFileInfo::exists(m_dir.filePath(waylandDisplay())));
  });
  if (!ready || !m_compositor.running()) {
    if (error) *error = "weston did not come up; its log:\n" + log();
    stop();
    return false;
  }
  return true;
}

void Weston::stop() {
  m_compositor.stop();
  m_xDisplay.clear();
}

QString Weston::log() const {
  QFile file(m_dir.filePath(QStringLiteral("weston.log")));
  // A log that cannot be opened yet reads as empty, so the poll in start() just tries again.
  return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QProcessEnvironment Weston::environment() const {
  QProcessEnvironment env = bareSessionEnvironment(QString());
  env.remove(QStringLiteral("DISPLAY"));
  // This puts the socket into m_dir, where start() looks for it.
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
  return env;
}

}  // namespace x11_test
