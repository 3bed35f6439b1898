// The program entry on Windows: the main window, shown, and its message
// loop until it closes.
#include <windows.h>

#include "UMain.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  TfrmMain window;
  window.show();
  return runMessageLoop(window);
}
