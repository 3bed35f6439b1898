// The floor for the program measurements: a bare Qt window of vorla's client
// size whose 40 ms timer does nothing. What it costs is what any Qt window
// that wakes 25 times a second costs; vorla is measured against it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "UMain_layout.h"

int main(int argc, char* argv[]) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");  // device pixels, as vorla
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("vorla-floor"));
  window.setFixedSize(umain_layout::kForm.clientSize.width, umain_layout::kForm.clientSize.height);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start(umain_layout::kTimer.interval);
  window.show();
  return QApplication::exec();
}
