/*
 * Works out a form's size and place by plain arithmetic: the monitor's scale becomes a whole
 * number, drops until the framed form fits, and the frame is then moved inside the work area.
 */
#include "screenfit.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

int wholeScale(double monitorScale) {
  // ceil(x - 0.5) is the nearest whole number with halves taken down.
  const double rounded = std::ceil(monitorScale - 0.5);
  return rounded < 1 ? 1 : static_cast<int>(rounded);
}

Size framedSize(Size clientSize, int scale, FrameMargins frame) {
  // Only the client area is multiplied: 300 wide at scale 2 with 8-pixel side borders gives 616.
  return {clientSize.width * scale + frame.left + frame.right,
          clientSize.height * scale + frame.top + frame.bottom};
}

int fittingScale(int scale, Size clientSize, FrameMargins frame, Size workArea) {
  while (scale > 1) {
    const Size framed = framedSize(clientSize, scale, frame);
    if (framed.width <= workArea.width && framed.height <= workArea.height) break;
    --scale;
  }
  return std::max(scale, 1);
}

Point placedFrame(Point framePosition, int scale, Size framed, Rect workArea) {
  // std::clamp needs a low bound no greater than its high one, so oversized frames return first.
  if (framed.width > workArea.width() || framed.height > workArea.height())
    return workArea.topLeft();
  return {std::clamp(framePosition.x * scale, workArea.left, workArea.right - framed.width),
          std::clamp(framePosition.y * scale, workArea.top, workArea.bottom - framed.height)};
}

}  // namespace toolkit
