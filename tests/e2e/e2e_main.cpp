// The end-to-end tests' main: GoogleTest's flags, then which program to
// drive: the Linux program, unless
//   --windows-program-under-wine           the vorla.exe this build names, in
//                                          its own Wine prefix, or
//   --windows-program-under-wine=<runner>  another Windows program, such as
//   --windows-program=<program>            one an installer put into a prefix
//                                          of its own, run by that prefix's
//                                          runner (cmake/wine-test.in).
#include <gtest/gtest.h>

#include <QString>

#include <iostream>
#include <string_view>

#include "program_under_test.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  constexpr std::string_view kUnderWine = "--windows-program-under-wine";
  constexpr std::string_view kProgram = "--windows-program=";
  bool underWine = false;
  QString runner;
  QString program;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == kUnderWine) {
      underWine = true;
    } else if (argument.starts_with(kUnderWine) && argument[kUnderWine.size()] == '=') {
      underWine = true;
      runner = QString::fromLocal8Bit(argument.substr(kUnderWine.size() + 1));
    } else if (argument.starts_with(kProgram)) {
      program = QString::fromLocal8Bit(argument.substr(kProgram.size()));
    } else {
      std::cerr << argv[0] << ": unknown argument " << argument << '\n';
      return 2;
    }
  }
  if (underWine) {
    QString error;
    if (!vorla_e2e::selectWindowsProgramUnderWine(runner, program, &error)) {
      std::cerr << argv[0] << ": " << error.toStdString() << '\n';
      return 2;
    }
  } else if (!program.isEmpty()) {
    std::cerr << argv[0] << ": --windows-program needs --windows-program-under-wine=<runner>\n";
    return 2;
  }
  return RUN_ALL_TESTS();
}
