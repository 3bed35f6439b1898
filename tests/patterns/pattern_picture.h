// A pattern's box as rows of '.' and 'O', for comparing with the tables.
#ifndef VORLA_TESTS_PATTERNS_PATTERN_PICTURE_H
#define VORLA_TESTS_PATTERNS_PATTERN_PICTURE_H

#include <string>
#include <vector>

#include "patterns.h"

inline std::vector<std::string> Picture(const patterns::Pattern& pattern) {
  std::vector<std::string> rows;
  for (int row = 0; row < pattern.height; ++row) {
    std::string text;
    for (int column = 0; column < pattern.width; ++column) {
      text += pattern.cells[row][column] ? 'O' : '.';
    }
    rows.push_back(text);
  }
  return rows;
}

#endif  // VORLA_TESTS_PATTERNS_PATTERN_PICTURE_H
