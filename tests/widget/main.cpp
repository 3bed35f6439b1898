#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <cstdio>

#include "scale_factor.h"

int main(int argc, char* argv[]) {
  QString error;
  const std::optional<int> scale = scale_factor::requested(&error);
  if (!scale) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 2;
  }
  // Headless. One device pixel per logical pixel, so grabs are exact, or as
  // many as VORLA_TEST_SCALE_FACTOR asks for, as a user's QT_SCALE_FACTOR
  // would.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  if (*scale > 1) {
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(*scale));
  } else {
    qunsetenv("QT_SCALE_FACTOR");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  }
  // The model test's runs, unless RapidCheck's own RC_PARAMS names them.
  if (!qEnvironmentVariableIsSet("RC_PARAMS"))
    qputenv("RC_PARAMS", "seed=20240611 max_success=100 max_size=500");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  if (!scale_factor::applied(*scale, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  return RUN_ALL_TESTS();
}
