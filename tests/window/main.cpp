#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
  // Headless. One device pixel per logical pixel, so grabs are exact, or as
  // many as the build asks for through VORLA_TEST_SCALE_FACTOR, as a user's
  // QT_SCALE_FACTOR would.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
#ifdef VORLA_TEST_SCALE_FACTOR
  qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
  qputenv("QT_SCALE_FACTOR", VORLA_TEST_SCALE_FACTOR);
#else
  qunsetenv("QT_SCALE_FACTOR");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
#endif
  // The model test's runs, unless RapidCheck's own RC_PARAMS names them.
  if (!qEnvironmentVariableIsSet("RC_PARAMS"))
    qputenv("RC_PARAMS", "seed=20240611 max_success=100 max_size=500");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
