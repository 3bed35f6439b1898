// The fixture of every end-to-end test: a fresh vorla on a fresh X server,
// already showing its blank field. A failed test leaves a picture of the
// screen beside the test executable, in e2e-failures/.
#ifndef VORLA_E2E_FIXTURE_H
#define VORLA_E2E_FIXTURE_H

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QRect>
#include <QString>

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "harness.h"
#include "poll_until.h"
#include "program_under_test.h"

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

// The box of the dark (text) pixels around the middle of a button, in device
// pixels; empty when there are none.
inline QRect textBox(VorlaSession& session, Button button) {
  const ScreenLayout& layout = session.layout();
  const int k = layout.scale();
  const QRect around(layout.buttonCentre(button) - QPoint(35 * k, 12 * k), QSize(70 * k, 24 * k));
  const Screenshot shot = session.desktop().grab(around);
  QRect box;
  for (int y = around.top(); y <= around.bottom(); ++y) {
    for (int x = around.left(); x <= around.right(); ++x) {
      if (qGray(shot.at(x, y)) < 96) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

class VorlaE2e : public ::testing::Test {
 protected:
  explicit VorlaE2e(SessionOptions options = {}) : session(std::move(options)) {}

  void SetUp() override { ASSERT_TRUE(session.start()); }
  void TearDown() override {
    if (HasFailure()) saveScreenOfFailedTest(session);
    session.stop();
  }

 public:
  // Steps the tests share; public so that a table of cases can name them.

  // Waits until the animation has moved the picture on `frames` times
  // without any input, starting from `from`, which the screen shows or
  // showed last. Every new picture must be a later generation of the one
  // before it (up to 60 generations later, as ticks may pass between two
  // screenshots), but for one caught mid-repaint. The last picture is stored
  // in *last.
  ::testing::AssertionResult animationAdvances(const Field& from, int frames, Field* last = nullptr,
                                               milliseconds timeout = milliseconds(15000)) {
    // A screenshot taken while the program puts a generation on the screen
    // shows part of it over the one before (vorla.exe under Wine copies the
    // changed cells band by band): such a picture is passed over. A program
    // that steps wrongly shows nothing but such pictures: three different
    // ones in a row fail it.
    constexpr int kMixedPicturesAllowed = 2;
    Field previous = from;
    int seen = 0;
    std::optional<Field> mixed;
    int mixedInARow = 0;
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
          if (*now.field != previous && *now.field != mixed) {
            if (generationsBetween(previous, *now.field, 60) == 0) {
              if (++mixedInARow > kMixedPicturesAllowed) {
                broken = ::testing::AssertionFailure()
                         << mixedInARow
                         << " pictures of the animation in a row are no later generation of the "
                            "one before them; before:\n"
                         << previous.picture() << "after:\n"
                         << now.field->picture();
                return true;
              }
              mixed = *now.field;
              return false;
            }
            previous = *now.field;
            mixed.reset();
            mixedInARow = 0;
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

  // Clicks "&Zufall" while the animation runs and waits for the first
  // picture with living cells, which it stores in *first.
  ::testing::AssertionResult clickZufallWhileRunning(Field* first) {
    session.clickButton(Button::Zufall);
    return firstLivingField(first);
  }
  // Waits for a picture with living cells, after "&Zufall" with the timer
  // running; it is stored in *first.
  ::testing::AssertionResult firstLivingField(Field* first,
                                              const std::string& what = "a random field") {
    return session.waitForFieldWhere([](const Field& f) { return f.living() > 0; }, what, first);
  }

  // The program ends by itself within 15 s of `what` with status 0, and
  // writes nothing to stderr but, where given, exactly `allowedStderr`.
  ::testing::AssertionResult exitsCleanly(const std::string& what,
                                          const std::string& allowedStderr = {}) {
    const auto status = session.program().waitForExit(milliseconds(15000));
    if (!status) {
      return ::testing::AssertionFailure() << "vorla is still running 15 s after " << what;
    }
    if (!status->succeeded()) {
      return ::testing::AssertionFailure() << "vorla " << status->describe() << " after " << what;
    }
    const std::string written = session.programStderr();
    if (written != allowedStderr) {
      return ::testing::AssertionFailure()
             << "vorla's stderr after " << what << ":\n"
             << written << (allowedStderr.empty() ? "" : "\nexpected exactly:\n" + allowedStderr);
    }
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
