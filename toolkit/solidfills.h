#ifndef VORLA_TOOLKIT_SOLIDFILLS_H
#define VORLA_TOOLKIT_SOLIDFILLS_H

#include <QRect>
#include <QRgb>
#include <vector>

class QImage;
class QRegion;

// A rectangle of one opaque colour.
struct SolidFill {
  QRect rect;
  QRgb color = 0;
};

// Appends to fills the pixels of image, an RGB32 picture, inside region
// that the screen does not show yet, as fills that do not overlap: shown
// is the screen, on which picture pixel (x, y) covers the scale x scale
// pixels from offset + (x, y) * scale (the first of them tells). Each line
// is cut into runs of one colour, and a line with the runs of the line
// above extends those instead. A picture made of solid blocks, such as a
// grid of cells, gives one fill or a few per changed block.
void appendChangedFills(const QImage& image, const QRegion& region, const QImage& shown,
                        const QPoint& offset, int scale, std::vector<SolidFill>& fills);

// Copies region of source, an RGB32 image, into target, an RGB32 or
// premultiplied ARGB32 image (the same for opaque pixels), each source pixel
// becoming scale x scale pixels, source's (0, 0) at offset in target; what
// falls outside target is left out.
void paintScaled(QImage& target, const QImage& source, const QRegion& region, const QPoint& offset,
                 int scale);

#endif  // VORLA_TOOLKIT_SOLIDFILLS_H
