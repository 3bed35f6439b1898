/*
 * Prepares the desktop session, then shows the main window and returns the event loop's exit code,
 * or 1 when there is no display.
 */
#include <QApplication>
#include <cstdio>
#include <optional>

#include "UMain.h"
#include "desktopsession.h"

int main(int argc, char* argv[]) {
  desktopsession::useWholeScaleFactor();
  desktopsession::provideRuntimeDirectory();
  const QString noDisplay = desktopsession::choosePlatform();
  if (!noDisplay.isEmpty()) {
    std::fprintf(stderr, "vorla: cannot open a display (%s)\n",
                 noDisplay.toLocal8Bit().constData());
    return 1;
  }
  // Spans only the QApplication constructor: reset ends the watch as soon as it returns.
  std::optional<desktopsession::StartWatch> watch(std::in_place, "vorla");
  QApplication application(argc, argv);
  watch.reset();
  desktopsession::drawTextAt96Dpi();
  TfrmMain window;
  window.show();
  return QApplication::exec();
}
