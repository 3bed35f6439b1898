/*
 * Reads the wanted scale factor from the environment and compares a factor with what the primary
 * screen reports; either failure writes *error, which is left alone on success.
 */
#include "scale_factor.h"

#include <QGuiApplication>
#include <QScreen>

namespace scale_factor {

std::optional<int> requested(QString* error) {
  const QString value = qEnvironmentVariable("VORLA_TEST_SCALE_FACTOR");
  if (value.isEmpty()) return 1;
  bool valid = false;
  const int factor = value.toInt(&valid);
  if (!valid || factor < 1) {
    *error = QStringLiteral("VORLA_TEST_SCALE_FACTOR=%1 is no whole number from 1").arg(value);
    return std::nullopt;
  }
  return factor;
}

bool applied(int factor, QString* error) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    *error = QStringLiteral("the platform has no screen");
    return false;
  }
  // The ratio is a qreal, so it is compared with a relative tolerance; 1.5 against a factor of 2
  // still fails.
  if (!qFuzzyCompare(screen->devicePixelRatio(), static_cast<qreal>(factor))) {
    *error = QStringLiteral("the screen has %1 device pixels to a logical pixel, not %2")
                 .arg(screen->devicePixelRatio())
                 .arg(factor);
    return false;
  }
  return true;
}

}  // namespace scale_factor
