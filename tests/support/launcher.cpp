/*
 * Starts a program and polls the desktop until a window with the wanted title is viewable and
 * passes the optional ready check.
 */
#include "launcher.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include "poll_until.h"

namespace x11_test {

std::optional<Launched> launch(ChildProcess& process, Desktop& desktop,
                               const LaunchRequest& request, QString* error) {
  QElapsedTimer clock;
  clock.start();
  if (!process.start(request.program, request.arguments, request.environment, request.stderrPath,
                     error)) {
    return std::nullopt;
  }
  std::optional<Launched> launched;
  bool ended = false;
  pollUntil(
      QDeadlineTimer(request.timeout),
      [&] {
        // Looked at before the window, so that a program that has ended stops the wait at once
        // instead of using up the timeout.
        ended = !process.running();
        if (ended) return true;
        const std::optional<XWindow> window = desktop.findViewableWindow(request.title);
        if (!window || (request.ready && !request.ready(*window))) return false;
        // Read after ready() has agreed, so the time includes that check and the pauses between
        // looks.
        launched = Launched{*window, std::chrono::nanoseconds(clock.nsecsElapsed())};
        return true;
      },
      request.interval);
  // The division gives whole seconds: 1500 ms reads as 1.
  if (!launched && error) {
    *error = ended ? request.program + QStringLiteral(" ended before showing its window")
                   : QStringLiteral("no %1window titled \"%2\" within %3 s")
                         .arg(request.ready ? QStringLiteral("ready ") : QString(), request.title)
                         .arg(request.timeout.count() / 1000);
  }
  return launched;
}

}  // namespace x11_test
