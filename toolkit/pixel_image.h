// A block of opaque pixels, rows top-down, each pixel 0x00RRGGBB. Bitmaps
// decode into one, and every window backend keeps one as its backing store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/geometry.h"

class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height, uint32_t fill = 0);

    int width() const { return imageWidth; }
    int height() const { return imageHeight; }
    CRect bounds() const { return CRect(0, 0, imageWidth, imageHeight); }
    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * imageWidth + x]; }
    void setPixel(int x, int y, uint32_t value) { pixels[static_cast<size_t>(y) * imageWidth + x] = value; }
    const uint32_t *row(int y) const { return pixels.data() + static_cast<size_t>(y) * imageWidth; }
    uint32_t *row(int y) { return pixels.data() + static_cast<size_t>(y) * imageWidth; }

    // Opaque copy of the source pixels starting at sourceOffset into
    // destination, clipped to both images; answers the rectangle written.
    CRect copyFrom(const PixelImage &source, const CRect &destination, CPoint sourceOffset);

    // Same size and same pixels inside region of both images.
    bool samePixels(const PixelImage &other, const CRect &region, CPoint otherOffset) const;

private:
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<uint32_t> pixels;
};
