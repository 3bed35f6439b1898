#include "weston.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "poll.h"

namespace x11_test {

Weston::~Weston() { stop(); }

bool Weston::start(QString* error) {
  stop();
  if (!dir_.isValid()) {
    if (error) *error = "no temporary folder: " + dir_.errorString();
    return false;
  }
  const QStringList arguments = {
      QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--xwayland"),
      QStringLiteral("--socket=") + waylandDisplay(), QStringLiteral("--idle-time=0"),
      QStringLiteral("--log=") + dir_.filePath(QStringLiteral("weston.log"))};
  if (!compositor_.start(QStringLiteral("weston"), arguments, environment(),
                         dir_.filePath(QStringLiteral("weston.stderr")), error)) {
    if (error) *error += " (are the weston and xwayland packages installed?)";
    return false;
  }
  // Weston names the X display it listens on for XWayland once it is ready
  // for clients; XWayland itself starts with the first X client.
  static const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
  const bool ready = pollUntil(QDeadlineTimer(30000), [&] {
    const QRegularExpressionMatch match = listening.match(log());
    if (match.hasMatch()) xDisplay_ = match.captured(1);
    return !compositor_.running() ||
           (!xDisplay_.isEmpty() && QFileInfo::exists(dir_.filePath(waylandDisplay())));
  });
  if (!ready || !compositor_.running()) {
    if (error) *error = "weston did not come up; its log:\n" + log();
    stop();
    return false;
  }
  return true;
}

void Weston::stop() {
  compositor_.stop();
  xDisplay_.clear();
}

QString Weston::log() const {
  QFile file(dir_.filePath(QStringLiteral("weston.log")));
  return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QProcessEnvironment Weston::environment() const {
  QProcessEnvironment env = bareSessionEnvironment(QString());
  env.remove(QStringLiteral("DISPLAY"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
  return env;
}

}  // namespace x11_test
