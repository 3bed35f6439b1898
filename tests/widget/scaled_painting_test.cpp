// The grid at scale factor 2: every logical pixel is exactly 2 x 2 device
// pixels, so a cell is 20 x 40 with lines 2 pixels wide.
#include <random>

#include "windowfixture.h"

namespace {

class ScaledPaintingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    stopTimer();
  }
};

TEST_F(ScaledPaintingTest, EveryDevicePixelOfTheGridShowsTheField) {
  ASSERT_EQ(window().devicePixelRatio(), 2) << "this suite runs with VORLA_TEST_SCALE_FACTOR=2";
  std::mt19937 generator(7);
  const Field field = life::randomField(generator, 0.5);
  setFieldA(field);
  window().Spielfeld->repaintNow();

  const QImage grid = window().grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(grid.size(), 2 * window_layout::kClientSize);
  EXPECT_TRUE(gridShows(grid, field));
}

}  // namespace
