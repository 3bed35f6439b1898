// Starting a program on an X server and waiting for its window: the
// end-to-end tests' session and the program measurement both start vorla
// this way.
#ifndef VORLA_TESTS_SUPPORT_LAUNCHER_H
#define VORLA_TESTS_SUPPORT_LAUNCHER_H

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

#include "child_process.h"
#include "x11_desktop.h"

namespace x11_test {

struct LaunchRequest {
  QString program;
  QStringList arguments;
  QProcessEnvironment environment;
  QString stderrPath;  // empty: /dev/null
  QString title;       // of the window to wait for
  // Whether the window, once viewable, is ready; by default at once.
  std::function<bool(XWindow)> ready;
  std::chrono::milliseconds timeout{30000};
  std::chrono::milliseconds interval{5};  // between two looks
};

struct Launched {
  XWindow window = 0;
  std::chrono::nanoseconds took{};  // from just before the start until ready
};

// Starts the program in `process` and waits for a viewable window with the
// title that is ready. Nothing, with the reason in *error, if it did not
// start, ended first (process.running() is then false) or no window was
// ready in time.
std::optional<Launched> launch(ChildProcess& process, Desktop& desktop,
                               const LaunchRequest& request, QString* error);

}  // namespace x11_test

#endif  // VORLA_TESTS_SUPPORT_LAUNCHER_H
