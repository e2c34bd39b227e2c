// PNG files as k77s shot, the art preview and the window tests write them:
// they must read back as the very picture, and a picture must keep giving
// the bytes it always gave (the ones libpng gave with its defaults).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

#include "common/byte_order.h"
#include "common/png_file.h"

namespace {

using Pixel = std::function<uint32_t(int x, int y)>;

// The row callback writes three bytes per pixel from 0xRRGGBB, so 0x123456 becomes 0x12, 0x34,
// 0x56.
PngEncoding encodePicture(int width, int height, const Pixel &pixel, PngColours colours = PngColours::unstated)
{
    return encodePng(
        width, height,
        [&](int y, uint8_t *rgb) {
            for (int x = 0; x < width; ++x) {
                const uint32_t value = pixel(x, y);
                *rgb++ = static_cast<uint8_t>(value >> 16);
                *rgb++ = static_cast<uint8_t>(value >> 8);
                *rgb++ = static_cast<uint8_t>(value);
            }
        },
        colours);
}

uint32_t gradient(int x, int y)
{
    // At x = 2 and y = 3, red is 14 + 9 = 23, green is 6 and blue is 2 + 15 = 17, which gives
    // 0x170611.
    return uint32_t((x * 7 + y * 3) & 255) << 16 | uint32_t((x * y) & 255) << 8 | uint32_t((x + 5 * y) & 255);
}

// Bytes from a 32-bit xorshift, three a pixel, row by row: nothing a filter
// or the compressor can shrink.
Pixel noise(int width, int height)
{
    // The bytes live behind a shared pointer, so every copy of the returned function reads the
    // same vector and keeps it alive.
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    // A fixed seed gives the same noise on every run, which the fixed size and CRC in
    // APictureKeepsItsBytes need.
    uint32_t state = 2463534242u;
    for (size_t i = 0; i < size_t(width) * size_t(height) * 3; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Only the low byte of each state is kept.
        bytes->push_back(static_cast<uint8_t>(state));
    }
    return [bytes, width](int x, int y) {
        // Pixel (x, y) starts at byte (y × width + x) × 3.
        const uint8_t *at = bytes->data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return uint32_t(at[0]) << 16 | uint32_t(at[1]) << 8 | at[2];
    };
}

// Picks whichever of a, b and c lies nearest to a + b − c, with ties going to a, then b. For a =
// 10, b = 20 and c = 15, p = 15, so c wins with distance 0.
int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};

// The chunks of a file whose signature and every CRC check out.
::testing::AssertionResult readChunks(const std::vector<uint8_t> &file, std::vector<Chunk> &chunks)
{
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin()))
        return ::testing::AssertionFailure() << "no PNG signature";
    for (size_t at = 8; at < file.size();) {
        // Every chunk needs at least 12 bytes: its length, type and CRC.
        if (file.size() - at < 12) return ::testing::AssertionFailure() << "a chunk cut short at " << at;
        const uint32_t length = readBigEndian32(file.data() + at);
        // Comparing with the remaining bytes minus 12 keeps at + 12 + length from overflowing. The
        // subtraction cannot underflow after the previous check.
        if (file.size() - at - 12 < length) return ::testing::AssertionFailure() << "a chunk runs past the end";
        const uint32_t crc = readBigEndian32(file.data() + at + 8 + length);
        // The CRC covers the type and the data but not the length.
        if (crc != uint32_t(crc32(0, file.data() + at + 4, 4 + length)))
            return ::testing::AssertionFailure() << "a bad CRC at " << at;
        chunks.push_back({std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8),
                          std::vector<uint8_t>(file.begin() + long(at) + 8, file.begin() + long(at + 8 + length))});
        at += 12 + length;
    }
    return ::testing::AssertionSuccess();
}

// The picture in the file, undoing the row filters: 0x00RRGGBB per pixel.
std::vector<uint32_t> decodedPixels(const std::vector<Chunk> &chunks, int width, int height)
{
    // The IDAT chunks together form one zlib stream.
    std::vector<uint8_t> stream;
    for (const Chunk &chunk : chunks)
        if (chunk.type == "IDAT") stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
    const size_t stride = size_t(width) * 3;
    // Each row holds a filter byte and then three bytes per pixel, so a 16-pixel row takes 49
    // bytes.
    std::vector<uint8_t> raw(size_t(height) * (stride + 1));
    uLongf rawSize = uLongf(raw.size());
    // If inflating fails or yields another size, it returns no pixels, and the caller's size
    // assertion then fails.
    if (uncompress(raw.data(), &rawSize, stream.data(), uLong(stream.size())) != Z_OK || rawSize != raw.size())
        return {};
    std::vector<uint8_t> above(stride, 0), line(stride);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = raw.data() + size_t(y) * (stride + 1);
        for (size_t i = 0; i < stride; ++i) {
            // a is the same channel one pixel left, b the byte above and c the one above-left;
            // each is 0 outside the picture, and the row above the first is all zeros.
            const int a = i >= 3 ? line[i - 3] : 0, b = above[i], c = i >= 3 ? above[i - 3] : 0;
            // Filter 0, and any type not listed, predicts 0.
            const int predicted = row[0] == 1   ? a
                                  : row[0] == 2 ? b
                                  : row[0] == 3 ? (a + b) >> 1
                                  : row[0] == 4 ? paeth(a, b, c)
                                                : 0;
            // The sum wraps modulo 256 through the uint8_t cast, as PNG filters require.
            line[i] = static_cast<uint8_t>(row[1 + i] + predicted);
        }
        for (int x = 0; x < width; ++x)
            pixels.push_back(uint32_t(line[size_t(x) * 3]) << 16 | uint32_t(line[size_t(x) * 3 + 1]) << 8 |
                             line[size_t(x) * 3 + 2]);
        // The decoded row becomes the row above for the next one.
        above.swap(line);
    }
    return pixels;
}

} // namespace

TEST(PngFile, ReadsBackAsThePicture)
{
    struct Case {
        const char *what;
        int width, height;
        Pixel pixel;
        PngColours colours;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, gradient, PngColours::unstated},
        {"a small window", 16, 64, gradient, PngColours::sRGB},
        {"the editor's size", 680, 528, gradient, PngColours::unstated},
        {"several IDAT chunks", 200, 100, noise(200, 100), PngColours::sRGB},
    };
    for (const Case &c : cases) {
        const PngEncoding png = encodePicture(c.width, c.height, c.pixel, c.colours);
        ASSERT_TRUE(png.problem.empty()) << c.what << ": " << png.problem;
        std::vector<Chunk> chunks;
        ASSERT_TRUE(readChunks(png.bytes, chunks)) << c.what;
        ASSERT_GE(chunks.size(), 3u) << c.what;
        EXPECT_EQ(chunks.front().type, "IHDR") << c.what;
        EXPECT_EQ(readBigEndian32(chunks.front().data.data()), uint32_t(c.width)) << c.what;
        EXPECT_EQ(readBigEndian32(chunks.front().data.data() + 4), uint32_t(c.height)) << c.what;
        // An sRGB chunk must come straight after IHDR exactly when sRGB colours were asked for.
        EXPECT_EQ(chunks[1].type == "sRGB", c.colours == PngColours::sRGB) << c.what;
        EXPECT_EQ(chunks.back().type, "IEND") << c.what;
        // Every IDAT chunk but the last holds 8192 bytes.
        for (size_t i = 0; i + 1 < chunks.size(); ++i) {
            // Only an IDAT that is followed by another is checked, so the last one may be shorter.
            if (chunks[i].type == "IDAT" && chunks[i + 1].type == "IDAT") {
                EXPECT_EQ(chunks[i].data.size(), 8192u) << c.what;
            }
        }
        const std::vector<uint32_t> pixels = decodedPixels(chunks, c.width, c.height);
        ASSERT_EQ(pixels.size(), size_t(c.width) * size_t(c.height)) << c.what;
        // The first wrong pixel stops the case.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(pixels[size_t(y) * size_t(c.width) + size_t(x)], c.pixel(x, y))
                    << c.what << " at " << x << "," << y;
    }
}

TEST(PngFile, APictureKeepsItsBytes)
{
    struct Case {
        const char *what;
        PngEncoding png;
        size_t size;
        uint32_t crc;
    };
    // These fix each file's exact length and its CRC-32 over all bytes, so any change in the
    // encoder's output fails.
    const Case cases[] = {
        {"gradient 37x23", encodePicture(37, 23, gradient), 269, 0xabdd97f0},
        {"gradient 300x100, sRGB", encodePicture(300, 100, gradient, PngColours::sRGB), 16853, 0x14a63717},
        {"noise 200x100", encodePicture(200, 100, noise(200, 100)), 60267, 0x5ca4dee0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.png.bytes.size(), c.size) << c.what;
        EXPECT_EQ(uint32_t(crc32(0, c.png.bytes.data(), uInt(c.png.bytes.size()))), c.crc) << c.what;
    }
}

TEST(PngFile, RefusesAPictureOfNoSize)
{
    // Zero and negative sizes are refused, and so is a height of 1 << 21 = 2097152 rows. Each
    // refusal must give a problem and no bytes.
    for (const auto &size : {std::pair<int, int>{0, 5}, {5, 0}, {-1, 3}, {3, 1 << 21}}) {
        const PngEncoding png = encodePicture(size.first, size.second, gradient);
        EXPECT_FALSE(png.problem.empty()) << size.first << "x" << size.second;
        EXPECT_TRUE(png.bytes.empty());
    }
}
