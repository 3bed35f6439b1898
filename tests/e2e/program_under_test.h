// Which vorla the end-to-end tests drive: the Linux program, or the Windows
// program under Wine on the same X server. The same tests run against both;
// main() picks one from the command line (--windows-program-under-wine).
#ifndef VORLA_E2E_PROGRAM_UNDER_TEST_H
#define VORLA_E2E_PROGRAM_UNDER_TEST_H

#include <QPoint>
#include <QString>
#include <QStringList>

namespace vorla_e2e {

enum class Platform { Linux, WindowsUnderWine };

struct ProgramUnderTest {
  Platform platform = Platform::Linux;
  QString command;  // what is started, with `arguments`
  QStringList arguments;
  // Wine only: ends every process in the Wine prefix, waiting for them.
  QStringList endWine;

  bool underWine() const { return platform == Platform::WindowsUnderWine; }
  // Where the client area's top-left lies without a window manager, in
  // device pixels.
  QPoint bareClientOrigin(int scale) const;
};

// The program this run of the tests drives; the Linux program by default.
const ProgramUnderTest& programUnderTest();

// The Linux program this build made, for the tests of desktops that only it
// runs on.
QString linuxProgram();

// Makes a Windows program under Wine the program under test: `program` run
// by the Wine runner `runner`, each by default the one this build names.
// Fails with a reason in *error when there is none.
bool selectWindowsProgramUnderWine(QString runner, QString program, QString* error);

}  // namespace vorla_e2e

#endif
