// The fixture of the accessibility tests: the real program on a private X
// server with its accessibility bridge on, an accessibility bus on the
// session bus (the tests run under dbus-run-session), and the program's
// application, window and table as the bus shows them.
#ifndef VORLA_TESTS_ACCESSIBILITY_SESSION_H
#define VORLA_TESTS_ACCESSIBILITY_SESSION_H

#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <chrono>
#include <utility>

#include "atspi.h"
#include "e2e_fixture.h"
#include "harness.h"

namespace vorla_e2e {

// Starts the accessibility bus once per process, as a desktop session
// does, and connects to it; false if either fails.
::testing::AssertionResult accessibilityBus();

inline SessionOptions accessibleSession(SessionOptions options = {}) {
  options.adjustEnvironment = [](QProcessEnvironment& env) {
    // Qt's bridge otherwise waits for a screen reader to say it listens.
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
  };
  return options;
}

class AccessibleProgramTest : public ::testing::Test {
 protected:
  explicit AccessibleProgramTest(SessionOptions options = accessibleSession())
      : session(std::move(options)) {}

  void SetUp() override;
  void TearDown() override;

  // Presses the push button of that name through its action.
  ::testing::AssertionResult pressButton(const char* name);

  VorlaSession session;
  atspi_test::Accessible app;
  atspi_test::Accessible table;
};

}  // namespace vorla_e2e

#endif  // VORLA_TESTS_ACCESSIBILITY_SESSION_H
