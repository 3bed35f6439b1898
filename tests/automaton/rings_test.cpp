// The coordinate rings as Aufbau leaves them.
#include <set>
#include <vector>

#include "automaton_test_support.h"

namespace automaton_test {
namespace {

using unitvorla::Zahl;

// Head points at the variable XA or YA, not at a node, so the ring is looked up when a test
// dereferences it, after SetUp has run Aufbau.
struct RingShape {
  const char* name;
  Zahl* head;
  int size;
};

std::vector<RingShape> BothRings() {
  return {{"column ring", &unitvorla::XA, unitvorla::Spalten},
          {"row ring", &unitvorla::YA, unitvorla::Zeilen}};
}

using RingTest = Automaton;

// Walks N and V side by side. For the columns, steps 1 to 79 must land away from the head and step
// 80 on it, so both a shorter loop and a link that misses the head fail.
TEST_F(RingTest, FullLapAlongEitherLinkReturnsToTheHeadAndNotBefore) {
  for (const RingShape& ring : BothRings()) {
    SCOPED_TRACE(ring.name);
    const Zahl head = *ring.head;
    ASSERT_NE(head, nullptr);
    Zahl forward = head;
    Zahl backward = head;
    for (int step = 1; step <= ring.size; ++step) {
      forward = forward->N;
      backward = backward->V;
      // Fatal, since the next step would follow the null link.
      ASSERT_NE(forward, nullptr) << "after " << step << " N steps";
      ASSERT_NE(backward, nullptr) << "after " << step << " V steps";
      if (step < ring.size) {
        EXPECT_NE(forward, head) << "N came back after " << step << " steps";
        EXPECT_NE(backward, head) << "V came back after " << step << " steps";
      }
    }
    EXPECT_EQ(forward, head) << "N did not come back after " << ring.size << " steps";
    EXPECT_EQ(backward, head) << "V did not come back after " << ring.size << " steps";
  }
}

TEST_F(RingTest, CoordinatesAscendAlongNAndDescendAlongV) {
  for (const RingShape& ring : BothRings()) {
    SCOPED_TRACE(ring.name);
    std::vector<int> along_n;
    std::vector<int> along_v;
    std::vector<int> ascending;
    // The walk along V also starts at the head, so 1 comes first and the descent follows. For 80
    // columns, k = 1 adds 80 + 1 - 1 = 80 and k = 79 adds 2.
    std::vector<int> descending{1};
    Zahl forward = *ring.head;
    Zahl backward = *ring.head;
    for (int k = 0; k < ring.size; ++k) {
      along_n.push_back(forward->I);
      along_v.push_back(backward->I);
      // Moved after the reading, so the last pass steps on without recording a further coordinate.
      forward = forward->N;
      backward = backward->V;
      ascending.push_back(k + 1);
      if (k > 0) descending.push_back(ring.size + 1 - k);
    }
    EXPECT_EQ(along_n, ascending);   // 1, 2, ..., size
    EXPECT_EQ(along_v, descending);  // 1, size, size - 1, ..., 2
  }
}

TEST_F(RingTest, EveryNodeIsDistinctAndItsLinksAreMutualInverses) {
  // Shared by both rings, so a node that belonged to the column ring and the row ring at once
  // would be caught too.
  std::set<Zahl> all;
  for (const RingShape& ring : BothRings()) {
    SCOPED_TRACE(ring.name);
    const std::vector<Zahl> nodes = WalkN(*ring.head, ring.size);
    // WalkN ends early at a null link or on returning to the head, so a shorter list means that
    // the ring does not have its full length.
    ASSERT_EQ(static_cast<int>(nodes.size()), ring.size);
    for (const Zahl node : nodes) {
      SCOPED_TRACE(testing::Message() << "node I = " << node->I);
      EXPECT_EQ(node->N->V, node);
      EXPECT_EQ(node->V->N, node);
      // The second member is false when the pointer is already in the set.
      EXPECT_TRUE(all.insert(node).second) << "node appears twice";
    }
  }
  EXPECT_EQ(all.size(), static_cast<std::size_t>(unitvorla::Spalten + unitvorla::Zeilen));
}

TEST_F(RingTest, LastAndFirstNodesWrapOntoEachOther) {
  for (const RingShape& ring : BothRings()) {
    SCOPED_TRACE(ring.name);
    const Zahl first = *ring.head;
    // NodeAt goes size - 1 steps along N, 79 for the columns and 23 for the rows, so it reaches
    // the last node without using the link that closes the ring.
    const Zahl last = NodeAt(first, ring.size);
    EXPECT_EQ(first->I, 1);
    EXPECT_EQ(last->I, ring.size);
    EXPECT_EQ(last->N, first);  // 80 -> 1 and 24 -> 1
    EXPECT_EQ(first->V, last);  // 1 -> 80 and 1 -> 24
  }
}

TEST_F(RingTest, AufbauLeavesCursorsOnTheLastNodes) {
  // SetUp has just run Aufbau.
  ASSERT_NE(unitvorla::X, nullptr);
  ASSERT_NE(unitvorla::Y, nullptr);
  // Compares the node itself, not just its coordinate, so a stray node with I = 80 outside the
  // ring would not pass.
  EXPECT_EQ(unitvorla::X, NodeAt(unitvorla::XA, unitvorla::Spalten));
  EXPECT_EQ(unitvorla::X->I, 80);
  EXPECT_EQ(unitvorla::Y, NodeAt(unitvorla::YA, unitvorla::Zeilen));
  EXPECT_EQ(unitvorla::Y->I, 24);
  // N holds the last node allocated: row node 24.
  EXPECT_EQ(unitvorla::N, unitvorla::Y);
}

}  // namespace
}  // namespace automaton_test
