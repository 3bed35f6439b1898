#include "xvfb.h"

#include <QFile>

#include <chrono>

namespace x11_test {

Xvfb::~Xvfb() { stop(); }

bool Xvfb::start(const XvfbOptions& options, QString* error) {
  stop();
  if (!dir_.isValid()) {
    if (error) *error = "no temporary folder: " + dir_.errorString();
    return false;
  }
  // The server writes its display number and a newline to its stdout once
  // it accepts connections.
  QStringList arguments = {"-displayfd",   "1",         "-screen", "0",
                           options.screen, "-nolisten", "tcp",     "-nocursor"};
  if (options.noReset) arguments << "-noreset";
  if (!server_.startReadingOutput(QStringLiteral("Xvfb"), arguments,
                                  QProcessEnvironment::systemEnvironment(),
                                  dir_.filePath(QStringLiteral("xvfb.log")), error)) {
    if (error) *error += " (is the xvfb package installed?)";
    return false;
  }
  const std::optional<QByteArray> number = server_.readLine(std::chrono::milliseconds(30000));
  bool isNumber = false;
  if (number) number->toInt(&isNumber);
  if (!isNumber) {
    if (error) *error = "Xvfb did not report its display; its log:\n" + log();
    server_.stop();
    return false;
  }
  display_ = ':' + QString::fromLatin1(*number);
  return true;
}

void Xvfb::stop() {
  clients_.clear();
  server_.stop();
  display_.clear();
}

QString Xvfb::log() const {
  QFile file(dir_.filePath(QStringLiteral("xvfb.log")));
  return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QProcessEnvironment Xvfb::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display_);
  return env;
}

CommandResult Xvfb::run(const QStringList& command, const QByteArray& input) const {
  return runCommand(command, environment(), input);
}

CommandResult Xvfb::loadResources(const QByteArray& resources) const {
  return run({QStringLiteral("xrdb"), QStringLiteral("-nocpp"), QStringLiteral("-load"),
              QStringLiteral("-")},
             resources);
}

bool Xvfb::startClient(const QStringList& command, QString* error) {
  if (command.isEmpty()) return false;
  auto client = std::make_unique<ChildProcess>();
  const QString log = dir_.filePath(QStringLiteral("client-%1.log").arg(clients_.size() + 1));
  if (!client->start(command.front(), command.mid(1), environment(), log, error)) return false;
  clients_.push_back(std::move(client));
  return true;
}

}  // namespace x11_test
