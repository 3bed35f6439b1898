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
  QTimer end;
  end.setSingleShot(true);
  end.setTimerType(Qt::PreciseTimer);
  QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
  end.start(duration);
  loop.exec();
}

}  // namespace event_loop

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const QCoreApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
