#include <QApplication>

#include "UMain.h"

int main(int argc, char* argv[]) {
  // The window is laid out in device pixels: one cell is 10 x 20 of them.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  TfrmMain window;
  window.show();
  return QApplication::exec();
}
