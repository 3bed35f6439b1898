/*
 * Runs one Xvfb server with its log in a temporary folder and starts X clients on it. The server
 * picks the display number itself and start() reads it from the server's output; environment()
 * then passes it on as DISPLAY, so run(), loadResources() and startClient() need a started server.
 * Clients from startClient() are kept until stop().
 */
#include "xvfb.h"

#include <QFile>

#include <chrono>

namespace x11_test {

Xvfb::~Xvfb() { stop(); }

bool Xvfb::start(const XvfbOptions& options, QString* error) {
  stop();
  if (!m_dir.isValid()) {
    if (error) *error = "no temporary folder: " + m_dir.errorString();
    return false;
  }
  // The server writes its display number and a newline to its stdout once
  // it accepts connections.
  QStringList arguments = {"-displayfd",   "1",         "-screen", "0",
                           options.screen, "-nolisten", "tcp",     "-nocursor"};
  if (options.noReset) arguments << "-noreset";
  if (!m_server.startReadingOutput(QStringLiteral("Xvfb"), arguments,
                                   QProcessEnvironment::systemEnvironment(),
                                   m_dir.filePath(QStringLiteral("xvfb.log")), error)) {
    if (error) *error += " (is the xvfb package installed?)";
    return false;
  }
  const std::optional<QByteArray> number = m_server.readLine(std::chrono::milliseconds(30000));
  bool isNumber = false;
  if (number) number->toInt(&isNumber);
  // No line at all and a line that is not a number fail alike, and the log is read for the
  // message.
  if (!isNumber) {
    if (error) *error = "Xvfb did not report its display; its log:\n" + log();
    m_server.stop();
    return false;
  }
  // The number comes without a colon: "99" becomes ":99".
  m_display = ':' + QString::fromLatin1(*number);
  return true;
}

void Xvfb::stop() {
  // Clients are let go before the server they are connected to.
  m_clients.clear();
  m_server.stop();
  m_display.clear();
}

QString Xvfb::log() const {
  QFile file(m_dir.filePath(QStringLiteral("xvfb.log")));
  return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QProcessEnvironment Xvfb::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), m_display);
  return env;
}

CommandResult Xvfb::run(const QStringList& command, const QByteArray& input) const {
  return runCommand(command, environment(), input);
}

CommandResult Xvfb::loadResources(const QByteArray& resources) const {
  // The final "-" makes xrdb read the resources from its standard input.
  return run({QStringLiteral("xrdb"), QStringLiteral("-nocpp"), QStringLiteral("-load"),
              QStringLiteral("-")},
             resources);
}

bool Xvfb::startClient(const QStringList& command, QString* error) {
  if (command.isEmpty()) return false;
  auto client = std::make_unique<ChildProcess>();
  // Numbered by the clients already running: the first writes client-1.log, and a failed start
  // leaves its number to the next.
  const QString log = m_dir.filePath(QStringLiteral("client-%1.log").arg(m_clients.size() + 1));
  if (!client->start(command.front(), command.mid(1), environment(), log, error)) return false;
  m_clients.push_back(std::move(client));
  return true;
}

}  // namespace x11_test
