#ifndef VORLA_TOOLKIT_QT_X11FRAME_H
#define VORLA_TOOLKIT_QT_X11FRAME_H

#include <chrono>
#include <optional>

#include "toolkit/core/screenfit.h"

// The frame an X11 window manager will put around a fixed-size dialog
// window of the given client size (device pixels), before any window of
// the form exists: none where no manager runs (no _NET_SUPPORTING_WM_CHECK
// on the root); where the manager answers _NET_REQUEST_FRAME_EXTENTS, the
// frame it gives an unmapped window of ours with the hints Qt gives the
// form (fixed size; title, border and menu; move and close); nothing
// (std::nullopt) where it does not say, or not within bound, or no X server
// answers. Asked on a connection of its own, so that no event of Qt's is
// taken.
std::optional<toolkit::FrameMargins> x11FrameFor(toolkit::Size clientSize,
                                                 std::chrono::milliseconds bound);

#endif  // VORLA_TOOLKIT_QT_X11FRAME_H
