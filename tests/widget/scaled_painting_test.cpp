// The grid at the scale factor the process runs at (scale_factor.h): every
// logical pixel is exactly k x k device pixels, so at 2 a cell is 20 x 40
// with lines 2 pixels wide.
#include <QString>
#include <optional>
#include <random>

#include "scale_factor.h"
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
  QString error;
  const std::optional<int> scale = scale_factor::requested(&error);
  ASSERT_TRUE(scale.has_value()) << error.toStdString();
  ASSERT_EQ(window().devicePixelRatio(), *scale) << "the scale factor asked for";
  std::mt19937 generator(7);
  const Field field = life::randomField(generator, 0.5);
  setFieldA(field);
  window().Spielfeld->repaintNow();

  const QImage grid = window().grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(grid.size(), *scale * window_layout::kClientSize);
  EXPECT_TRUE(gridShows(grid, field));
}

}  // namespace
