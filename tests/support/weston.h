// A private Wayland session for one test: weston on its headless backend,
// with XWayland for X11 clients. Everything ends with the object.
#ifndef VORLA_TESTS_SUPPORT_WESTON_H
#define VORLA_TESTS_SUPPORT_WESTON_H

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include "child_process.h"

namespace x11_test {

class Weston {
 public:
  Weston() = default;
  ~Weston();  // stop()
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  // Starts the compositor in a runtime folder of its own and waits until its
  // Wayland socket and its XWayland display accept clients.
  bool start(QString* error);
  void stop();

  QString waylandDisplay() const { return QStringLiteral("vorla-wayland"); }
  const QString& xDisplay() const { return m_xDisplay; }  // ":N", served by XWayland
  QString runtimeFolder() const { return m_dir.path(); }
  QString log() const;

  // The current environment less any desktop session's, with this
  // session's runtime folder; neither WAYLAND_DISPLAY nor DISPLAY is set.
  QProcessEnvironment environment() const;

 private:
  QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/vorla-weston-XXXXXX")};
  ChildProcess m_compositor;
  QString m_xDisplay;
};

}  // namespace x11_test

#endif
