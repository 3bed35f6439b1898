// Test names for the cases of a table: GoogleTest takes letters, digits and
// '_' only, so the case's name has every other character turned into '_'.
#ifndef VORLA_TESTS_SUPPORT_CASE_NAME_H
#define VORLA_TESTS_SUPPORT_CASE_NAME_H

#include <gtest/gtest.h>

#include <cctype>
#include <string>

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    if (std::isalnum(static_cast<unsigned char>(ch)) == 0) ch = '_';
  }
  return name;
}

#endif  // VORLA_TESTS_SUPPORT_CASE_NAME_H
