/*
 * Brings up the bus, then the program, then its accessible objects, so that a test body starts
 * with app and table already found. Each step is asserted, and the first failure ends the setup.
 * The bus launcher is kept for the whole process, while the program is started and stopped for
 * each test.
 */
#include "accessibility_session.h"

#include <QDeadlineTimer>
#include <QDir>

#include "child_process.h"
#include "poll_until.h"

namespace vorla_e2e {

using std::chrono::milliseconds;

::testing::AssertionResult accessibilityBus() {
  static x11_test::ChildProcess launcher;
  // Initialised on the first call only, so a failed launch is not retried: later tests get the
  // same message.
  static const QString problem = [] {
    QString error;
    const QString log = QDir::temp().filePath(QStringLiteral("vorla-at-spi-bus-launcher.log"));
    if (!launcher.start(QStringLiteral(VORLA_ATSPI_BUS_LAUNCHER),
                        {QStringLiteral("--launch-immediately")},
                        QProcessEnvironment::systemEnvironment(), log, &error)) {
      return error;
    }
    if (!atspi_test::connect()) return QStringLiteral("libatspi cannot reach the bus");
    return QString();
  }();
  if (!problem.isEmpty()) return ::testing::AssertionFailure() << problem.toStdString();
  return ::testing::AssertionSuccess();
}

void AccessibleProgramTest::SetUp() {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      << "no session bus: run the test under dbus-run-session";
  ASSERT_TRUE(accessibilityBus());
  ASSERT_TRUE(session.start());
  app = atspi_test::application(session.program().pid(), milliseconds(15000));
  ASSERT_TRUE(app) << "the program did not show on the accessibility bus";
  // The application may be on the bus before its table can be found, so the search is repeated,
  // with libatspi's messages taken in between.
  x11_test::pollUntil(QDeadlineTimer(10000), [&] {
    table = atspi_test::findRole(app.get(), ATSPI_ROLE_TABLE);
    if (!table) atspi_test::pump(milliseconds(50));
    return static_cast<bool>(table);
  });
  ASSERT_TRUE(table) << "no table in the program's window";
}

void AccessibleProgramTest::TearDown() {
  // Must come before session.stop, while the program's window can still be on the screen.
  if (HasFailure()) saveScreenOfFailedTest(session);
  table.reset();
  app.reset();
  session.stop();
}

::testing::AssertionResult AccessibleProgramTest::pressButton(const char* name) {
  const atspi_test::Accessible button =
      atspi_test::findNamed(app.get(), ATSPI_ROLE_PUSH_BUTTON, name);
  if (!button) return ::testing::AssertionFailure() << "no push button named " << name;
  if (!atspi_test::doAction(button.get(), "Press"))
    return ::testing::AssertionFailure() << "the button " << name << " did not take Press";
  return ::testing::AssertionSuccess();
}

}  // namespace vorla_e2e
