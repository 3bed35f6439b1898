// Fixtures and helpers shared by the automaton tests.
#ifndef VORLA_TESTS_AUTOMATON_AUTOMATON_TEST_SUPPORT_H
#define VORLA_TESTS_AUTOMATON_AUTOMATON_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "life_oracle.h"
#include "unitvorla.h"

namespace automaton_test {

// A cell as [column, row], 1-based like the automaton.
using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

inline Cells Sorted(Cells cells) {
  std::sort(cells.begin(), cells.end());
  return cells;
}

inline unitvorla::Raum FieldOf(const Cells& living) {
  unitvorla::Raum r{};
  for (const auto& [x, y] : living) r(x, y) = true;
  return r;
}

inline unitvorla::Raum Filled(bool living) {
  unitvorla::Raum r{};
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) r(x, y) = living;
  return r;
}

// Living cells, sorted by column, then row.
inline Cells LivingCells(const unitvorla::Raum& r) {
  Cells cells;
  for (int x = 1; x <= unitvorla::Spalten; ++x) {
    for (int y = 1; y <= unitvorla::Zeilen; ++y)
      if (r(x, y)) cells.emplace_back(x, y);
  }
  return cells;
}

inline Cells LivingCells(const life_oracle::Grid& g) {
  Cells cells;
  for (int column = 0; column < life_oracle::kWidth; ++column) {
    for (int row = 0; row < life_oracle::kHeight; ++row)
      if (g[row][column]) cells.emplace_back(column + 1, row + 1);
  }
  return cells;
}

inline life_oracle::Grid GridOf(const Cells& living) {
  life_oracle::Grid g{};
  for (const auto& [x, y] : living) g[y - 1][x - 1] = true;
  return g;
}

inline unitvorla::Raum Inverted(const unitvorla::Raum& r) {
  unitvorla::Raum inverted{};
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) inverted(x, y) = !r(x, y);
  return inverted;
}

inline bool SameField(const unitvorla::Raum& a, const unitvorla::Raum& b) {
  return LivingCells(a) == LivingCells(b);
}

// A field in which each cell lives with the given probability.
inline unitvorla::Raum RandomField(std::mt19937& rng, double density) {
  std::bernoulli_distribution living(density);
  unitvorla::Raum r{};
  for (int y = 1; y <= unitvorla::Zeilen; ++y)
    for (int x = 1; x <= unitvorla::Spalten; ++x) r(x, y) = living(rng);
  return r;
}

// The nodes of a ring in the order that N leads from the head, at most
// `limit` of them (the walk stops early when it comes back to the head or
// meets a null link, so a broken ring cannot make it run away).
inline std::vector<unitvorla::Zahl> WalkN(unitvorla::Zahl head, int limit) {
  std::vector<unitvorla::Zahl> nodes;
  unitvorla::Zahl node = head;
  while (node != nullptr && static_cast<int>(nodes.size()) < limit) {
    nodes.push_back(node);
    node = node->N;
    if (node == head) break;
  }
  return nodes;
}

// The node that stands for coordinate i: i - 1 steps along N from the head.
inline unitvorla::Zahl NodeAt(unitvorla::Zahl head, int i) {
  unitvorla::Zahl node = head;
  for (int k = 1; k < i; ++k) node = node->N;
  return node;
}

// Puts every piece of the automaton's module-level state into a known
// condition: both fields all dead, no rings, the system tick source and the
// generator in its default state. Frees the rings in TearDown if a test left
// them built, so test order never matters.
class AutomatonState : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetRings();
    Reset();
  }

  void TearDown() override {
    if (unitvorla::XA != nullptr) unitvorla::AbbauX(unitvorla::XA);
    if (unitvorla::YA != nullptr) unitvorla::AbbauY(unitvorla::YA);
    ForgetRings();
    Reset();
  }

  // For tests that free the rings themselves: AbbauX and AbbauY clear none
  // of the pointers, so the fixture must be told not to free them again.
  static void ForgetRings() {
    unitvorla::XA = nullptr;
    unitvorla::YA = nullptr;
    unitvorla::X = nullptr;
    unitvorla::Y = nullptr;
    unitvorla::N = nullptr;
  }

 private:
  static void Reset() {
    unitvorla::A = unitvorla::Raum{};
    unitvorla::B = unitvorla::Raum{};
    unitvorla::Millisekunden = unitvorla::Systemtakt;
    unitvorla::Zufallsgenerator().seed(std::mt19937::default_seed);
  }
};

// The same, with the rings built in SetUp (and freed in TearDown).
class Automaton : public AutomatonState {
 protected:
  void SetUp() override {
    AutomatonState::SetUp();
    unitvorla::Aufbau();
  }
};

}  // namespace automaton_test

#endif  // VORLA_TESTS_AUTOMATON_AUTOMATON_TEST_SUPPORT_H
