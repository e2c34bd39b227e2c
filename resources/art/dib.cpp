#include "resources/art/dib.h"

#include <algorithm>
#include <cmath>

namespace {

void putWord(std::vector<uint8_t> &out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}

void putHalf(std::vector<uint8_t> &out, size_t at, uint16_t value)
{
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

constexpr uint32_t kPixelsPerMetre = 2835; // 72 dpi

} // namespace

uint8_t toByte(float channel)
{
    return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::vector<uint8_t> encodeDib(const Canvas &picture, int bitsPerPixel)
{
    const int bytesPerPixel = bitsPerPixel / 8;
    const size_t stride = (size_t(picture.width()) * bytesPerPixel + 3) & ~size_t(3);
    const size_t imageSize = stride * picture.height();
    std::vector<uint8_t> dib(kDibHeaderSize + imageSize, 0);
    putWord(dib, 0, kDibHeaderSize);
    putWord(dib, 4, uint32_t(picture.width()));
    putWord(dib, 8, uint32_t(picture.height())); // positive: bottom-up rows
    putHalf(dib, 12, 1);                         // planes
    putHalf(dib, 14, uint16_t(bitsPerPixel));
    putWord(dib, 16, 0); // no compression
    putWord(dib, 20, uint32_t(imageSize));
    putWord(dib, 24, kPixelsPerMetre);
    putWord(dib, 28, kPixelsPerMetre);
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
    putWord(file, 2, uint32_t(kBmpFileHeaderSize + dib.size()));
    putWord(file, 10, kBmpFileHeaderSize + kDibHeaderSize);
    std::copy(dib.begin(), dib.end(), file.begin() + kBmpFileHeaderSize);
    return file;
}
