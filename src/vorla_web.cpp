// The program entry in the browser: the main window, shown. main returns at
// once; the page's event loop runs the window from then on.
#include "UMain.h"

int main() {
  // Never deleted: the page lives as long as the window.
  static TfrmMain window;
  window.show();
  return 0;
}
