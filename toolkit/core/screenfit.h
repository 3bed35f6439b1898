#ifndef VORLA_TOOLKIT_CORE_SCREENFIT_H
#define VORLA_TOOLKIT_CORE_SCREENFIT_H

#include "geometry.h"

// Where a fixed-size form goes on the screen, and at which whole scale: the
// rules both backends follow so that the whole window lies on the monitor's
// work area (the monitor less its panels and task bars).
namespace toolkit {

// What the window frame (title bar, borders) adds around the client area,
// in screen pixels. The frame does not grow with the form's own scale.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend constexpr bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// The whole scale for a monitor whose own scale is monitorScale (its DPI /
// 96): the nearest whole number, halves down (1.5 gives 1, 1.75 gives 2),
// and never below 1.
int wholeScale(double monitorScale);

// The framed window of a form with clientSize (at scale 1) shown at scale.
Size framedSize(Size clientSize, int scale, FrameMargins frame);

// The scale a form is shown at: scale, lowered while the framed window at
// that scale does not fit workArea, but never below 1.
int fittingScale(int scale, Size clientSize, FrameMargins frame, Size workArea);

// Where the frame's top-left corner goes on the screen: framePosition (in
// the form's own pixels, so multiplied by scale) where the whole framed
// window fits workArea there; else the nearest place where it fits, each
// coordinate clamped into workArea; and workArea's top-left where it fits
// nowhere.
Point placedFrame(Point framePosition, int scale, Size framed, Rect workArea);

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_SCREENFIT_H
