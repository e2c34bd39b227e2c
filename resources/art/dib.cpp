/*
 * Packs a Canvas into an uncompressed bitmap: a 40-byte information header, then rows padded to
 * four bytes, written bottom-up in blue, green, red order. bmpFileOf puts the 14-byte file header
 * in front of it.
 */
#include "resources/art/dib.h"

#include <algorithm>
#include <cmath>

#include "common/byte_order.h"

namespace {

constexpr uint32_t kPixelsPerMetre = 2835; // 72 dpi

} // namespace

uint8_t toByte(float channel)
{
    // The channel is clamped to 0..1 and rounded, so 0.5 becomes 128 and values past either end
    // give 0 or 255.
    return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::vector<uint8_t> encodeDib(const Canvas &picture, int bitsPerPixel)
{
    const int bytesPerPixel = bitsPerPixel / 8;
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes, stored as 16.
    const size_t stride = (size_t(picture.width()) * bytesPerPixel + 3) & ~size_t(3);
    const size_t imageSize = stride * picture.height();
    // The buffer starts zero-filled, so the row padding and the header fields not written here,
    // such as the colour counts, stay 0.
    std::vector<uint8_t> dib(kDibHeaderSize + imageSize, 0);
    writeLittleEndian32(dib.data(), kDibHeaderSize);
    writeLittleEndian32(dib.data() + 4, uint32_t(picture.width()));
    writeLittleEndian32(dib.data() + 8, uint32_t(picture.height())); // positive: bottom-up rows
    writeLittleEndian16(dib.data() + 12, 1);                         // planes
    writeLittleEndian16(dib.data() + 14, uint16_t(bitsPerPixel));
    writeLittleEndian32(dib.data() + 16, 0); // no compression
    writeLittleEndian32(dib.data() + 20, uint32_t(imageSize));
    writeLittleEndian32(dib.data() + 24, kPixelsPerMetre);
    writeLittleEndian32(dib.data() + 28, kPixelsPerMetre);
    for (int y = 0; y < picture.height(); ++y) {
        uint8_t *row = dib.data() + kDibHeaderSize + stride * (picture.height() - 1 - y);
        for (int x = 0; x < picture.width(); ++x) {
            Rgb p = picture.pixel(x, y);
            uint8_t *out = row + size_t(x) * bytesPerPixel;
            out[0] = toByte(p.b);
            out[1] = toByte(p.g);
            out[2] = toByte(p.r);
            if (bytesPerPixel == 4) out[3] = 0xff;
        }
    }
    return dib;
}

std::vector<uint8_t> bmpFileOf(const std::vector<uint8_t> &dib)
{
    std::vector<uint8_t> file(kBmpFileHeaderSize + dib.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    writeLittleEndian32(file.data() + 2, uint32_t(kBmpFileHeaderSize + dib.size()));
    // Pixel data starts right after both headers, 54 bytes in.
    writeLittleEndian32(file.data() + 10, kBmpFileHeaderSize + kDibHeaderSize);
    std::copy(dib.begin(), dib.end(), file.begin() + kBmpFileHeaderSize);
    return file;
}
