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
  static ProgramUnderTest program{Platform::Linux, QStringLiteral(VORLA_PROGRAM), {}, {}};
  return program;
}

}  // namespace

QPoint ProgramUnderTest::bareClientOrigin(int scale) const {
  const QPoint window(x11_test::ScreenLayout::kWindowX * scale,
                      x11_test::ScreenLayout::kWindowY * scale);
  return underWine() ? window + kWineClientOffset : window;
}

const ProgramUnderTest& programUnderTest() { return selected(); }

bool selectWindowsProgramUnderWine([[maybe_unused]] QString* error) {
#ifdef VORLA_WINDOWS_PROGRAM
  selected() = ProgramUnderTest{Platform::WindowsUnderWine,
                                QStringLiteral(VORLA_WINE_RUNNER),
                                {QStringLiteral(VORLA_WINDOWS_PROGRAM)},
                                {QStringLiteral(VORLA_WINE_RUNNER), QStringLiteral("--end")}};
  return true;
#else
  *error = QStringLiteral(
      "this build knows no Windows program: configure it with "
      "VORLA_WINDOWS_PROGRAM");
  return false;
#endif
}

}  // namespace vorla_e2e
