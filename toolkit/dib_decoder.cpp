/*
 * Checks a bitmap's header and data length once, in readDibLayout, and both public calls build on
 * that check: readDibSize reports the size, and decodeDib walks the rows into a PixelImage.
 * Because the check is shared, every bitmap that readDibSize accepts also decodes.
 */
#include "toolkit/dib_decoder.h"

#include <cstdint>
#include <utility>

#include "common/byte_order.h"

namespace {

constexpr size_t kInfoHeaderSize = 40;
// Caps each side at 32768, which keeps stride and row offsets far from size_t limits: the widest
// row is 32768 x 4 = 131072 bytes.
constexpr int kLargestSide = 1 << 15;

int32_t readSigned32(const unsigned char *bytes)
{
    return static_cast<int32_t>(readLittleEndian32(bytes));
}

struct DibLayout {
    DibSize dimensions;
    bool bottomUp;
    size_t bytesPerPixel;
    size_t stride;
};

bool readDibLayout(const unsigned char *dib, size_t size, DibLayout &layout)
{
    if (!dib || size < kInfoHeaderSize || readLittleEndian32(dib) != kInfoHeaderSize) return false;
    const int32_t width = readSigned32(dib + 4);
    const int32_t storedHeight = readSigned32(dib + 8);
    const uint32_t planes = readLittleEndian16(dib + 12);
    const uint32_t bitsPerPixel = readLittleEndian16(dib + 14);
    const uint32_t compression = readLittleEndian32(dib + 16);
    const uint32_t coloursUsed = readLittleEndian32(dib + 32);
    if (planes != 1 || compression != 0 || coloursUsed != 0) return false;
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    // A negative height marks rows stored top-down.
    const bool bottomUp = storedHeight > 0;
    // The negation is done in 64 bits because the most negative 32-bit height has no 32-bit
    // opposite.
    const int64_t height = bottomUp ? storedHeight : -static_cast<int64_t>(storedHeight);
    if (width <= 0 || width > kLargestSide || height <= 0 || height > kLargestSide) return false;

    const size_t bytesPerPixel = bitsPerPixel / 8;
    // Rows pad to a multiple of 4 bytes. For example, 5 pixels of 24 bits take 15 bytes; 15 + 3 =
    // 18, and clearing the low bits gives 16.
    const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~static_cast<size_t>(3);
    // Dividing rather than multiplying stride by height avoids overflow. For example, 10 rows of
    // 16 bytes need at least 200 bytes in all.
    if ((size - kInfoHeaderSize) / stride < static_cast<size_t>(height)) return false;
    layout = DibLayout{{width, static_cast<int>(height)}, bottomUp, bytesPerPixel, stride};
    return true;
}

} // namespace

bool readDibSize(const unsigned char *dib, size_t size, DibSize &dimensions)
{
    DibLayout layout;
    if (!readDibLayout(dib, size, layout)) return false;
    dimensions = layout.dimensions;
    return true;
}

bool decodeDib(const unsigned char *dib, size_t size, PixelImage &image)
{
    DibLayout layout;
    if (!readDibLayout(dib, size, layout)) return false;
    PixelImage decoded(layout.dimensions.width, layout.dimensions.height);
    const unsigned char *rows = dib + kInfoHeaderSize;
    for (int y = 0; y < decoded.height(); ++y) {
        // Bottom-up data stores the image's last row first: with height 4, row y = 0 is read from
        // stored row 3.
        const int storedRow = layout.bottomUp ? decoded.height() - 1 - y : y;
        const unsigned char *source = rows + layout.stride * static_cast<size_t>(storedRow);
        uint32_t *destination = decoded.row(y);
        // Stored bytes run blue, green, red and are assembled into 0x00RRGGBB.
        for (int x = 0; x < decoded.width(); ++x, source += layout.bytesPerPixel)
            destination[x] = (uint32_t{source[2]} << 16) | (uint32_t{source[1]} << 8) | source[0];
    }
    image = std::move(decoded);
    return true;
}
