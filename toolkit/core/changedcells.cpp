/*
 * Merges adjacent rectangles of a row: 0..10 followed by 10..20 becomes 0..20.
 */
#include "toolkit/core/changedcells.h"

namespace toolkit {

void addBanded(std::vector<Rect>& rects, const Rect& rect) {
  if (!rects.empty()) {
    Rect& last = rects.back();
    if (last.top == rect.top && last.right == rect.left) {
      last.right = rect.right;
      return;
    }
  }
  rects.push_back(rect);
}

}  // namespace toolkit
