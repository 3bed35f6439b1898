#include <QApplication>

#include "UMain.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace {

// Outside a login session (a bare X server, a CI job) there is no
// XDG_RUNTIME_DIR; Qt then falls back to a folder of its own and says so on
// stderr. Name a private folder up front instead: created by us, or already
// ours and closed to others, and no symbolic link.
void provideRuntimeDirectory() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const QByteArray path =
      QFile::encodeName(QDir::tempPath()) + "/vorla-runtime-" + QByteArray::number(getuid());
  ::mkdir(path.constData(), 0700);
  struct stat info {};
  if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != getuid() || (info.st_mode & 0777) != 0700)
    return;
  qputenv("XDG_RUNTIME_DIR", path);
}

}  // namespace
#endif

int main(int argc, char* argv[]) {
  // The window is laid out in device pixels: one cell is 10 x 20 of them.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
#ifdef Q_OS_UNIX
  provideRuntimeDirectory();
#endif
  QApplication application(argc, argv);
  TfrmMain window;
  window.show();
  return QApplication::exec();
}
