// A private Xvfb server for one test, with the clients the test runs on it
// (xrdb, setxkbmap, a window manager). Everything ends with the object.
#ifndef VORLA_TESTS_SUPPORT_XVFB_H
#define VORLA_TESTS_SUPPORT_XVFB_H

#include <QByteArray>
#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "child_process.h"

namespace x11_test {

struct XvfbOptions {
  QString screen = QStringLiteral("1920x1080x24");  // width x height x depth of screen 0
  // Keep the server's state, X resources included, when its last client
  // leaves; without it, resources loaded by xrdb are gone before the program
  // under test connects.
  bool noReset = true;
};

class Xvfb {
 public:
  Xvfb() = default;
  ~Xvfb();  // stop()
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // Starts the server on a display it picks itself (-displayfd) and waits
  // until it accepts clients.
  bool start(const XvfbOptions& options, QString* error);
  // Stops the clients started here, then the server.
  void stop();

  const QString& display() const { return m_display; }  // ":N"
  qint64 pid() const { return m_server.pid(); }
  QString log() const;  // the server's stderr

  // The current environment with DISPLAY naming this server.
  QProcessEnvironment environment() const;
  // Runs a command against this server to its end, such as
  // {"setxkbmap", "-layout", "ru,us"}.
  CommandResult run(const QStringList& command, const QByteArray& input = {}) const;
  // Loads X resources, such as "Xft.dpi: 192\n", in place of any there
  // (xrdb -nocpp -load).
  CommandResult loadResources(const QByteArray& resources) const;
  // Starts a client that keeps running alongside the test, such as
  // {"openbox"}; its stderr is kept in the server's folder.
  bool startClient(const QStringList& command, QString* error);

 private:
  QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/vorla-xvfb-XXXXXX")};
  ChildProcess m_server;
  std::vector<std::unique_ptr<ChildProcess>> m_clients;
  QString m_display;
};

}  // namespace x11_test

#endif
