#include "screen_layout.h"

namespace x11_test {

QPoint ScreenLayout::buttonCentre(Button b) const {
  // The buttons' table rows are in their order on the panel.
  const toolkit::Rect& place = umain_layout::kButtons.at(static_cast<std::size_t>(b)).bounds;
  return inClient(place.left + place.width() / 2, kPanelY + place.top + place.height() / 2);
}

grid_picture::GridPicture readGridPicture(const Screenshot& shot, const ScreenLayout& layout) {
  const QRect grid = layout.gridClientRect();
  return grid_picture::readGridPicture(
      shot.image, grid.topLeft() - shot.area.topLeft(), layout.scale(),
      {QSize(ScreenLayout::kCellWidth, ScreenLayout::kCellHeight),
       QSize(ScreenLayout::kGridClientWidth, ScreenLayout::kGridClientHeight)});
}

}  // namespace x11_test
