#include "screen_layout.h"

namespace x11_test {

QPoint ScreenLayout::buttonCentre(Button b) const {
  // Each button's top-left on the panel.
  QPoint place;
  switch (b) {
    case Button::Next:
      place = {8, 6};
      break;
    case Button::Start:
      place = {110, 6};
      break;
    case Button::Stopp:
      place = {206, 5};
      break;
    case Button::Leer:
      place = {310, 5};
      break;
    case Button::Zufall:
      place = {408, 5};
      break;
  }
  return inClient(place.x() + kButtonWidth / 2, kPanelY + place.y() + kButtonHeight / 2);
}

grid_picture::GridPicture readGridPicture(const Screenshot& shot, const ScreenLayout& layout) {
  const QRect grid = layout.gridClientRect();
  return grid_picture::readGridPicture(
      shot.image, grid.topLeft() - shot.area.topLeft(), layout.scale(),
      {QSize(ScreenLayout::kCellWidth, ScreenLayout::kCellHeight),
       QSize(ScreenLayout::kGridClientWidth, ScreenLayout::kGridClientHeight)});
}

}  // namespace x11_test
