// The fixture of every end-to-end test: a fresh vorla on a fresh X server,
// already showing its blank field. A failed test leaves a picture of the
// screen beside the test executable, in e2e-failures/.
#ifndef VORLA_E2E_FIXTURE_H
#define VORLA_E2E_FIXTURE_H

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QString>

#include <chrono>
#include <iostream>
#include <utility>

#include "harness.h"
#include "poll.h"

namespace vorla_e2e {

// Saves the session's whole screen beside the test executable, in
// e2e-failures/<Suite.Test><suffix>.png, and says where.
inline void saveScreenOfFailedTest(VorlaSession& session, const QString& suffix = {}) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QString name = QString::fromStdString(std::string(test->test_suite_name()) + '.' + test->name());
  name.replace('/', '_');
  const QDir folder(QDir::current().filePath(QStringLiteral("e2e-failures")));
  const QString path = folder.filePath(name + suffix + QStringLiteral(".png"));
  if (folder.mkpath(QStringLiteral(".")) && session.saveScreen(path)) {
    std::cout << "The screen at the end of the test: " << path.toStdString() << '\n';
  }
}

class VorlaE2e : public ::testing::Test {
 protected:
  explicit VorlaE2e(SessionOptions options = {}) : session(std::move(options)) {}

  void SetUp() override { ASSERT_TRUE(session.start()); }
  void TearDown() override {
    if (HasFailure()) saveScreenOfFailedTest(session);
    session.stop();
  }

  // Waits until the animation has moved the picture on `frames` times
  // without any input, starting from `from`, which the screen shows or
  // showed last. Every new picture must be a later generation of the one
  // before it (up to 60 generations later, as ticks may pass between two
  // screenshots). The last picture is stored in *last.
  ::testing::AssertionResult animationAdvances(const Field& from, int frames, Field* last = nullptr,
                                               milliseconds timeout = milliseconds(15000)) {
    Field previous = from;
    int seen = 0;
    ::testing::AssertionResult broken = ::testing::AssertionSuccess();
    const bool done = x11_test::pollUntil(
        QDeadlineTimer(timeout),
        [&] {
          GridReading now = session.read();
          if (!now.field) {
            broken = ::testing::AssertionFailure()
                     << "unreadable picture while animating: " << now.problem;
            return true;
          }
          if (*now.field != previous) {
            if (generationsBetween(previous, *now.field, 60) == 0) {
              broken = ::testing::AssertionFailure() << "a picture of the animation is no later "
                                                        "generation of the one before it; before:\n"
                                                     << previous.picture() << "after:\n"
                                                     << now.field->picture();
              return true;
            }
            previous = *now.field;
            ++seen;
          }
          return seen >= frames;
        },
        milliseconds(3));
    if (!broken) return broken;
    if (!done) {
      return ::testing::AssertionFailure()
             << "the picture moved on only " << seen << " of " << frames << " times within "
             << timeout.count() << " ms; it stays at:\n"
             << previous.picture();
    }
    if (last) *last = previous;
    return ::testing::AssertionSuccess();
  }

  // Waits for the random field that "&Zufall" has just laid out with the
  // timer stopped: a picture other than `before` with about half of the
  // cells living, which then stays.
  ::testing::AssertionResult randomField(const Field& before, Field* field) {
    Field first;
    auto shown =
        session.waitForFieldWhere([&](const Field& f) { return f != before && f.living() > 0; },
                                  "a new random field", &first);
    if (!shown) return shown;
    auto steady = session.waitForSteadyPicture(field);
    if (!steady) return steady;
    if (field->living() < 700 || field->living() > 1220) {
      return ::testing::AssertionFailure()
             << "a random field should have about half of the 1,920 cells living, it has "
             << field->living() << ":\n"
             << field->picture();
    }
    return ::testing::AssertionSuccess();
  }

  VorlaSession session;
};

}  // namespace vorla_e2e

#endif
