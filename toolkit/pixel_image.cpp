/*
 * Builds, copies and compares pixel blocks. copyFrom and samePixels work row by row with memcpy or
 * memcmp, after clipping or bounds checks keep every row inside both images.
 */
#include "toolkit/pixel_image.h"

#include <cstring>

// A non-positive side makes the image 0 x 0; for example, (5, 0) holds no pixels.
PixelImage::PixelImage(int width, int height, uint32_t fill)
    : imageWidth(width > 0 && height > 0 ? width : 0), imageHeight(width > 0 && height > 0 ? height : 0),
      pixels(static_cast<size_t>(imageWidth) * imageHeight, fill)
{
}

CRect PixelImage::copyFrom(const PixelImage &source, const CRect &destination, CPoint sourceOffset)
{
    // Clip in destination coordinates, then against the source shifted there.
    CRect clipped = destination.intersection(bounds());
    // shiftX and shiftY are where source pixel (0, 0) lands. For example, destination left 10 with
    // source x 4 gives shift 6, so x 10 reads source x 4.
    const int shiftX = destination.left - sourceOffset.x;
    const int shiftY = destination.top - sourceOffset.y;
    clipped = clipped.intersection(CRect(shiftX, shiftY, shiftX + source.width(), shiftY + source.height()));
    if (clipped.isEmpty()) return CRect();
    const size_t rowBytes = sizeof(uint32_t) * static_cast<size_t>(clipped.width());
    for (int y = clipped.top; y < clipped.bottom; ++y)
        std::memcpy(row(y) + clipped.left, source.row(y - shiftY) + (clipped.left - shiftX), rowBytes);
    return clipped;
}

bool PixelImage::samePixels(const PixelImage &other, const CRect &region, CPoint otherOffset) const
{
    // Region must lie wholly inside this image, and its shifted copy inside other; otherwise the
    // answer is false.
    if (!(bounds().intersection(region) == region)) return false;
    const CRect otherRegion(otherOffset.x, otherOffset.y, otherOffset.x + region.width(),
                            otherOffset.y + region.height());
    if (!(other.bounds().intersection(otherRegion) == otherRegion)) return false;
    for (int y = 0; y < region.height(); ++y)
        if (std::memcmp(row(region.top + y) + region.left, other.row(otherOffset.y + y) + otherOffset.x,
                        sizeof(uint32_t) * static_cast<size_t>(region.width())) != 0)
            return false;
    return true;
}
