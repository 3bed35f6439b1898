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

// Appends to fills the pixels of an RGB32 image inside region, as fills that
// do not overlap and together cover the region exactly: each line is cut
// into runs of one colour, and a line that repeats the one above extends
// the runs above it instead. A picture made of solid blocks, such as a grid
// of cells, gives a few fills per block; any picture gives a correct list.
void appendSolidFills(const QImage& image, const QRegion& region, std::vector<SolidFill>& fills);

// Copies region of source, an RGB32 image, into target, an RGB32 or
// premultiplied ARGB32 image (the same for opaque pixels), each source pixel
// becoming scale x scale pixels, source's (0, 0) at offset in target; what
// falls outside target is left out.
void paintScaled(QImage& target, const QImage& source, const QRegion& region, const QPoint& offset,
                 int scale);

#endif  // VORLA_TOOLKIT_SOLIDFILLS_H
