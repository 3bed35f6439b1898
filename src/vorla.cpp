#include <QApplication>
#include <optional>

#include "UMain.h"
#include "desktopsession.h"

namespace {
constexpr char kProgram[] = "vorla";
}

int main(int argc, char* argv[]) {
  desktopsession::useWholeScaleFactor();
  desktopsession::provideRuntimeDirectory(kProgram);
  const QString noDisplay = desktopsession::choosePlatform();
  if (!noDisplay.isEmpty()) {
    desktopsession::reportNoDisplay(kProgram, noDisplay);
    return 1;
  }
  std::optional<desktopsession::StartWatch> watch(std::in_place, kProgram);
  QApplication application(argc, argv);
  watch.reset();
  desktopsession::drawTextAt96Dpi();
  TfrmMain window;
  window.show();
  return QApplication::exec();
}
