// The window manager that the desktop tests start must take the program's
// window. openbox announces itself on the root window before it has
// finished starting, and a window mapped in that moment is lost or left
// unmanaged: the program then never shows. Each round starts a fresh server
// and openbox, waits for it as the harness does, and maps one window once:
// openbox must take it.
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <chrono>

#include "x11_desktop.h"
#include "xvfb.h"

namespace {

// The race needs no load to show: it lost about one window in two here.
constexpr int kRounds = 5;

TEST(WindowManagerReadiness, TakesAWindowMappedOnceItIsReady) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    QString error;
    x11_test::Xvfb server;
    ASSERT_TRUE(server.start({}, &error)) << error.toStdString();
    x11_test::Desktop desktop;
    ASSERT_TRUE(desktop.open(server.display(), &error)) << error.toStdString();
    ASSERT_TRUE(server.startClient({QStringLiteral("openbox")}, &error)) << error.toStdString();
    ASSERT_TRUE(desktop.waitForWindowManager(QDeadlineTimer(30000)));
    // Mapped once and never again: a map that openbox lost fails here.
    constexpr std::chrono::milliseconds kBound(10000);
    EXPECT_TRUE(desktop.windowManagerTakesWindow(QDeadlineTimer(kBound), kBound));
    desktop.close();  // before the server goes
  }
}

}  // namespace
