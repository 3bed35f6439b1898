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

// Paints fills into an RGB32 or premultiplied ARGB32 image, each rect scaled by scale and moved by
// offset (in the image's pixels); what falls outside the image is left out.
void paintSolidFills(QImage& image, const std::vector<SolidFill>& fills, const QPoint& offset,
                     int scale);

#endif  // VORLA_TOOLKIT_SOLIDFILLS_H
