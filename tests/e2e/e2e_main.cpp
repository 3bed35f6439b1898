// The end-to-end tests' main: GoogleTest's flags, then which program to
// drive (the Linux program unless --windows-program-under-wine is given).
#include <gtest/gtest.h>

#include <QString>

#include <cstring>
#include <iostream>

#include "program_under_test.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--windows-program-under-wine") != 0) {
      std::cerr << argv[0] << ": unknown argument " << argv[i] << '\n';
      return 2;
    }
    QString error;
    if (!vorla_e2e::selectWindowsProgramUnderWine(&error)) {
      std::cerr << argv[0] << ": " << error.toStdString() << '\n';
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
