// The random fill, with the tick source replaced by a fixed value, against
// the reference's fill.
#include <cstdint>
#include <random>

#include "automaton_test_support.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace automaton_test {
namespace {

using unitvorla::A;
using unitvorla::B;
using unitvorla::Raum;

std::uint32_t fixed_tick = 0;
std::uint32_t FixedTick() { return fixed_tick; }

class ZufallTest : public Automaton {
 protected:
  void SetUp() override {
    Automaton::SetUp();
    unitvorla::Millisekunden = FixedTick;
  }
};

TEST_F(ZufallTest, CellTakesItsOutputOfTheGeneratorSeededWithTheTick) {
  for (const std::uint32_t seed : {0U, 1U, 5489U, 40000U, 0xFFFFFFFFU}) {
    SCOPED_TRACE(testing::Message() << "tick " << seed);
    fixed_tick = seed;
    unitvorla::Zufall(A);
    EXPECT_EQ(fieldOf(A), life::randomFill(seed));
    // The fill draws from the process-wide generator: exactly 1,920 outputs.
    std::mt19937 reference(seed);
    reference.discard(1920);
    EXPECT_TRUE(unitvorla::Zufallsgenerator() == reference)
        << "the shared generator is not 1,920 draws past the seed";
  }
}

TEST_F(ZufallTest, WritesEveryCellAndTouchesNothingElse) {
  fixed_tick = 123456;
  std::mt19937 rng(99);
  const Raum other = raumOf(life::randomField(rng, 0.5));
  B = other;
  unitvorla::X = NodeAt(unitvorla::XA, 17);
  unitvorla::Y = NodeAt(unitvorla::YA, 5);

  // From two opposite starts, a cell that the fill skipped would differ.
  A = Filled(true);
  unitvorla::Zufall(A);
  const Raum from_living = A;
  A = Filled(false);
  unitvorla::Zufall(A);
  EXPECT_EQ(fieldOf(A), fieldOf(from_living));

  EXPECT_EQ(fieldOf(B), fieldOf(other)) << "Zufall changed the other field";
  EXPECT_EQ(unitvorla::X, NodeAt(unitvorla::XA, 17)) << "Zufall moved the column cursor";
  EXPECT_EQ(unitvorla::Y, NodeAt(unitvorla::YA, 5)) << "Zufall moved the row cursor";
}

TEST_F(ZufallTest, SameTickGivesSameFieldWhateverWasDrawnInBetween) {
  fixed_tick = 31337;
  unitvorla::Zufall(A);
  const Raum first = A;
  std::mt19937& shared = unitvorla::Zufallsgenerator();
  for (int k = 0; k < 777; ++k) shared();
  A = Inverted(first);
  unitvorla::Zufall(A);
  EXPECT_EQ(fieldOf(A), fieldOf(first));
}

TEST_F(ZufallTest, DifferentTicksGiveDifferentFields) {
  fixed_tick = 1000;
  unitvorla::Zufall(A);
  const Raum at_1000 = A;
  fixed_tick = 1001;
  unitvorla::Zufall(A);
  EXPECT_NE(fieldOf(A), fieldOf(at_1000));
}

#ifdef _WIN32
// On Windows the seed is the system's tick count, not another clock.
TEST(Systemtakt, IsWindowsTickCount) {
  const DWORD before = GetTickCount();
  const std::uint32_t tick = unitvorla::Systemtakt();
  const DWORD after = GetTickCount();
  EXPECT_LE(tick - before, after - before) << "tick " << tick << ", tick count " << before;
}
#endif

}  // namespace
}  // namespace automaton_test
