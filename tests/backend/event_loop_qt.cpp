// The Qt backend's event loop: a QCoreApplication's, as timers need
// nothing more.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "event_loop.h"

namespace event_loop {

void processPending() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void runFor(std::chrono::milliseconds duration) {
  QEventLoop loop;
  QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace event_loop

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const QCoreApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
