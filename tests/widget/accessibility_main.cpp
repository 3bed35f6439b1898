// The accessibility tests' entry: the window on Qt's X11 platform, on a
// private Xvfb server, since the offscreen platform has no accessibility
// bridge and Qt sends no accessibility events without one. The bridge is
// switched on directly; an update handler installed by the tests takes the
// events in its place, so no accessibility bus is needed.
#include <gtest/gtest.h>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <cstdio>

#include "scale_factor.h"
#include "xvfb.h"

int main(int argc, char* argv[]) {
  QString error;
  const std::optional<int> scale = scale_factor::requested(&error);
  if (!scale) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  x11_test::Xvfb server;
  x11_test::XvfbOptions options;
  // The whole window on the screen at any scale, for screenshots.
  options.screen = QStringLiteral("3840x2160x24");
  if (!server.start(options, &error)) {
    std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(error));
    return 1;
  }
  qputenv("DISPLAY", server.display().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "xcb");
  // No session bus: nothing may switch the bridge off again.
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  qunsetenv("AT_SPI_BUS_ADDRESS");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
  qputenv("QT_SCALE_FACTOR", QByteArray::number(*scale));
  QApplication application(argc, argv);
  if (!scale_factor::applied(*scale, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
  if (bridge == nullptr) {
    std::fprintf(stderr, "the platform has no accessibility bridge\n");
    return 1;
  }
  bridge->setActive(true);
  if (!QAccessible::isActive()) {
    std::fprintf(stderr, "accessibility could not be switched on\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
