#include "program_under_test.h"

#include "screen_layout.h"

namespace vorla_e2e {
namespace {

// Wine creates the X11 window for the client area alone and leaves the
// frame to a window manager, but places the client where its own dialog
// frame (3 pixels, and a 19-pixel caption) would put it inside the window
// rectangle that the program asks for.
constexpr QPoint kWineClientOffset(3, 3 + 19);

ProgramUnderTest& selected() {
  static ProgramUnderTest program{Platform::Linux, linuxProgram(), {}, {}};
  return program;
}

}  // namespace

QPoint ProgramUnderTest::bareClientOrigin(int scale) const {
  const QPoint window(x11_test::ScreenLayout::kWindowX * scale,
                      x11_test::ScreenLayout::kWindowY * scale);
  return underWine() ? window + kWineClientOffset : window;
}

const ProgramUnderTest& programUnderTest() { return selected(); }

QString linuxProgram() { return QStringLiteral(VORLA_PROGRAM); }

bool selectWindowsProgramUnderWine(QString runner, QString program, QString* error) {
#ifdef VORLA_WINDOWS_PROGRAM
  if (runner.isEmpty()) runner = QStringLiteral(VORLA_WINE_RUNNER);
  if (program.isEmpty()) program = QStringLiteral(VORLA_WINDOWS_PROGRAM);
#endif
  if (runner.isEmpty() || program.isEmpty()) {
    *error = QStringLiteral(
        "this build knows no Windows program: configure it with "
        "VORLA_WINDOWS_PROGRAM, or name a Wine runner and a program");
    return false;
  }
  selected() = ProgramUnderTest{
      Platform::WindowsUnderWine, runner, {program}, {runner, QStringLiteral("--end")}};
  return true;
}

}  // namespace vorla_e2e
