// Fixtures and helpers shared by the automaton tests.
#ifndef VORLA_TESTS_AUTOMATON_AUTOMATON_TEST_SUPPORT_H
#define VORLA_TESTS_AUTOMATON_AUTOMATON_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <vector>

#include "life_reference.h"
#include "raum_field.h"
#include "unitvorla.h"

namespace automaton_test {

// Fields are compared as the reference's fields, cells named 0-based as the
// grid shows them.
using life::Cell;
using life::Field;
using raum_field::fieldOf;
using raum_field::raumOf;

inline unitvorla::Raum Filled(bool living) {
  unitvorla::Raum r{};
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) r(x, y) = living;
  return r;
}

inline unitvorla::Raum Inverted(const unitvorla::Raum& r) {
  unitvorla::Raum inverted{};
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) inverted(x, y) = !r(x, y);
  return inverted;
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
