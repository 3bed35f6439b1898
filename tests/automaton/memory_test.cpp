// What the automaton allocates and frees, counted by the replaced global
// operator new and delete of tests/support/alloc_counter.cpp.
#include <algorithm>
#include <random>
#include <vector>

#include "alloc_counter.h"
#include "automaton_test_support.h"

namespace automaton_test {
namespace {

using unitvorla::Zahl;

// Keeps the recorded order and any repeats, so comparing two results checks the sequence as well
// as the set of blocks.
std::vector<const void*> Addresses(const std::vector<alloc_counter::Block>& blocks) {
  std::vector<const void*> addresses;
  addresses.reserve(blocks.size());
  for (const auto& block : blocks) addresses.push_back(block.address);
  return addresses;
}

// The same for walked nodes: the iterator range turns each Zahl into a const void*, which makes a
// ring comparable with a recording.
std::vector<const void*> Addresses(const std::vector<Zahl>& nodes) {
  return {nodes.begin(), nodes.end()};
}

// Rings are built and freed inside the tests themselves, under the counter.
using RingMemory = AutomatonState;

TEST_F(RingMemory, AufbauAllocatesOneBlockPerNodeInRingOrder) {
  alloc_counter::Recording recording;
  unitvorla::Aufbau();
  // Stopped before WalkN runs, because the vectors it fills take memory through the global
  // operator new too.
  const alloc_counter::Report built = recording.Stop();

  ASSERT_FALSE(built.overflowed);
  EXPECT_TRUE(built.releases.empty());
  // 80 column nodes and 24 row nodes.
  ASSERT_EQ(built.allocations.size(), 104U);
  for (const auto& block : built.allocations) EXPECT_EQ(block.size, sizeof(unitvorla::Inhalt));
  std::vector<Zahl> nodes = WalkN(unitvorla::XA, unitvorla::Spalten);
  const std::vector<Zahl> rows = WalkN(unitvorla::YA, unitvorla::Zeilen);
  // Index 0 is now the column head, 79 column node 80, 80 the row head and 103 row node 24.
  nodes.insert(nodes.end(), rows.begin(), rows.end());
  EXPECT_EQ(Addresses(built.allocations), Addresses(nodes)) << "columns 1..80, then rows 1..24";
}

TEST_F(RingMemory, AbbauFreesEveryNodeFromTheLastToTheHead) {
  alloc_counter::Recording building;
  unitvorla::Aufbau();
  const alloc_counter::Report built = building.Stop();
  // Both walks must come before the release: following N afterwards would read freed nodes.
  const std::vector<Zahl> columns = WalkN(unitvorla::XA, unitvorla::Spalten);
  const std::vector<Zahl> rows = WalkN(unitvorla::YA, unitvorla::Zeilen);
  // If a length is wrong, the test returns here with the rings still built, and TearDown frees
  // them.
  ASSERT_EQ(columns.size(), 80U);
  ASSERT_EQ(rows.size(), 24U);

  alloc_counter::Recording column_release;
  unitvorla::AbbauX(unitvorla::XA);
  const alloc_counter::Report freed_columns = column_release.Stop();
  // A recording for each ring, so that each release order is compared on its own.
  alloc_counter::Recording row_release;
  unitvorla::AbbauY(unitvorla::YA);
  const alloc_counter::Report freed_rows = row_release.Stop();
  ForgetRings();  // all freed; the fixture must not free them again

  EXPECT_TRUE(freed_columns.allocations.empty());
  EXPECT_TRUE(freed_rows.allocations.empty());
  // Node 80 first, the head last.
  EXPECT_EQ(freed_columns.releases, Addresses(std::vector<Zahl>(columns.rbegin(), columns.rend())));
  EXPECT_EQ(freed_rows.releases, Addresses(std::vector<Zahl>(rows.rbegin(), rows.rend())));

  // Every block that Aufbau took has been given back, once.
  std::vector<const void*> taken = Addresses(built.allocations);
  std::vector<const void*> given_back = freed_columns.releases;
  given_back.insert(given_back.end(), freed_rows.releases.begin(), freed_rows.releases.end());
  // Blocks were taken head first and given back last node first, so both lists are sorted before
  // they are compared. Sorting keeps duplicates: a block released twice would still make the lists
  // differ.
  std::sort(taken.begin(), taken.end());
  std::sort(given_back.begin(), given_back.end());
  EXPECT_EQ(given_back, taken);
}

using StepMemory = Automaton;

TEST_F(StepMemory, SpielAllocatesNothing) {
  std::mt19937 rng(4711);
  unitvorla::A = raumOf(life::randomField(rng, 0.4));
  // Begins once SetUp has built the rings and the start field is filled, so that only the ten
  // generations are counted.
  alloc_counter::Recording recording;
  for (int generation = 0; generation < 10; ++generation) {
    unitvorla::Spiel(unitvorla::A, unitvorla::B);
    // The copy back is inside the recording as well, so a field that took heap memory when
    // assigned would fail the test.
    unitvorla::A = unitvorla::B;
  }
  const alloc_counter::Report report = recording.Stop();
  EXPECT_EQ(report.allocations.size(), 0U);
  EXPECT_EQ(report.releases.size(), 0U);
}

}  // namespace
}  // namespace automaton_test
