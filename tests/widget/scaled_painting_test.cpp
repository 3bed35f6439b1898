// The grid at the scale factor the process runs at (scale_factor.h): every
// logical pixel is exactly k x k device pixels, so at 2 a cell is 20 x 40
// with lines 2 pixels wide.
#include <QString>
#include <optional>
#include <random>

#include "scale_factor.h"
#include "windowfixture.h"

namespace {

using window_layout::kEdgeWidth;
using window_layout::kGrid;
using window_layout::kGridClient;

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

// The sunken edge is the scale-1 edge with each of its pixels k x k: its
// two rings of (top and left, bottom and right) shadow and highlight, dark
// shadow and light, the bottom and right lines running to the corners.
TEST_F(ScaledPaintingTest, SunkenEdgeIsTheUnscaledEdgeWithEachPixelKByK) {
  QString error;
  const std::optional<int> scale = scale_factor::requested(&error);
  ASSERT_TRUE(scale.has_value()) << error.toStdString();
  const int k = *scale;
  const QImage image = window().Spielfeld->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), k * kGrid.size());
  const int right = kGrid.width() - 1;
  const int bottom = kGrid.height() - 1;
  const QRect inside(kEdgeWidth, kEdgeWidth, kGridClient.width(), kGridClient.height());
  const auto expected = [&](int x, int y) -> QRgb {
    if (x == right || y == bottom) return 0xFFFFFF;
    if (x == 0 || y == 0) return 0xA0A0A0;
    if (x == right - 1 || y == bottom - 1) return 0xE3E3E3;
    return 0x696969;
  };
  int wrong = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (inside.contains(x / k, y / k)) continue;
      const QRgb seen = image.pixel(x, y) & 0xFFFFFFU;
      if (seen != expected(x / k, y / k) && ++wrong <= 5) {
        ADD_FAILURE() << "edge pixel " << x << "," << y << " is " << std::hex << seen
                      << ", expected " << expected(x / k, y / k);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
