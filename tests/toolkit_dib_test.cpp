// Reading the art: device-independent bitmaps into pixels, and bitmaps by
// resource id.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "toolkit/cbitmap.h"
#include "toolkit/dib_decoder.h"

namespace {

// Describes a test bitmap for makeDib. The signs of width and height go into the header as given,
// while the pixel layout uses their magnitudes.
struct DibShape {
    int32_t width;
    int32_t height; // negative: rows top-down
    uint16_t bitsPerPixel;
    uint32_t compression = 0;
    // This only sets the header's size field; makeDib always lays out a 40-byte header, so any
    // other value names a size the bytes do not have.
    uint32_t headerSize = 40;
};

void put(std::vector<unsigned char> &bytes, size_t at, uint32_t value, int count)
{
    // Writes value little-endian, lowest byte first, into count bytes starting at at; for example,
    // 40 with count 4 becomes 28 00 00 00.
    for (int i = 0; i < count; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Pixel (x, y), y from the top, is 0x00RRGGBB with R = x, G = y, B = 7.
std::vector<unsigned char> makeDib(const DibShape &shape)
{
    const int height = shape.height < 0 ? -shape.height : shape.height;
    const int width = shape.width < 0 ? -shape.width : shape.width;
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes and are stored
    // in 12, while 5 pixels at 32 bits take exactly 20.
    const size_t stride = (static_cast<size_t>(width) * shape.bitsPerPixel / 8 + 3) & ~size_t{3};
    // Every byte starts as 0xee, so row padding and any pixel bytes left unwritten are nonzero
    // rather than black.
    std::vector<unsigned char> bytes(40 + stride * height, 0xee);
    put(bytes, 0, shape.headerSize, 4);
    put(bytes, 4, static_cast<uint32_t>(shape.width), 4);
    put(bytes, 8, static_cast<uint32_t>(shape.height), 4);
    put(bytes, 12, 1, 2);
    put(bytes, 14, shape.bitsPerPixel, 2);
    put(bytes, 16, shape.compression, 4);
    std::fill(bytes.begin() + 20, bytes.begin() + 40, 0); // image size, resolution, colours
    if (shape.bitsPerPixel < 24) return bytes;            // refused before the pixels are read
    for (int y = 0; y < height; ++y) {
        // A positive height stores rows bottom-up, so row y = 0 of a 5-row image goes to stored
        // row 4.
        const int storedRow = shape.height > 0 ? height - 1 - y : y;
        unsigned char *row = bytes.data() + 40 + stride * storedRow;
        for (int x = 0; x < width; ++x) {
            unsigned char *pixel = row + x * (shape.bitsPerPixel / 8);
            // The bytes are blue, green, red, so the decoded pixel is (x << 16) | (y << 8) | 7.
            pixel[0] = 7;
            pixel[1] = static_cast<unsigned char>(y);
            pixel[2] = static_cast<unsigned char>(x);
            if (shape.bitsPerPixel == 32) pixel[3] = 0x80; // ignored
        }
    }
    return bytes;
}

} // namespace

TEST(DibDecoder, ReadsRowsInEitherOrderAndBothDepths)
{
    // Covers bottom-up and top-down rows at 24 and 32 bits, plus a single pixel; the 3-pixel
    // 24-bit rows also carry padding.
    const DibShape specs[] = {{3, 5, 24}, {3, -5, 24}, {4, 2, 32}, {5, -3, 32}, {1, 1, 24}};
    for (const DibShape &shape : specs) {
        const auto bytes = makeDib(shape);
        PixelImage image;
        ASSERT_TRUE(decodeDib(bytes.data(), bytes.size(), image)) << shape.width << "x" << shape.height;
        ASSERT_EQ(image.width(), shape.width);
        ASSERT_EQ(image.height(), shape.height < 0 ? -shape.height : shape.height);
        // The size alone, read before the pixels are wanted, is the same.
        DibSize dimensions;
        ASSERT_TRUE(readDibSize(bytes.data(), bytes.size(), dimensions));
        EXPECT_EQ(dimensions.width, image.width());
        EXPECT_EQ(dimensions.height, image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                EXPECT_EQ(image.pixel(x, y), (uint32_t(x) << 16) | (uint32_t(y) << 8) | 7u) << x << "," << y;
    }
}

TEST(DibDecoder, RefusesWhatIsNotAnUncompressedTrueColourBitmap)
{
    struct Broken {
        const char *what;
        DibShape shape;
        // How many bytes are cut from the end of the generated bitmap.
        size_t cutBytes;
    };
    // The cut sizes follow makeDib's layout. 12 bytes is one row of 4 pixels at 24 bits, and 48 is
    // all four such rows, leaving only the 40-byte header. The 3 x 3 case at 32 bits loses the
    // last byte of its 76.
    const Broken cases[] = {
        {"8 bits per pixel", {4, 4, 8}, 0}, {"16 bits per pixel", {4, 4, 16}, 0},
        {"compressed", {4, 4, 24, 3}, 0},   {"other header size", {4, 4, 24, 0, 108}, 0},
        {"zero width", {0, 4, 24}, 0},      {"zero height", {4, 0, 24}, 0},
        {"negative width", {-4, 4, 24}, 0}, {"one row short", {4, 4, 24}, 12},
        {"one byte short", {3, 3, 32}, 1},  {"header only", {4, 4, 24}, 48},
    };
    for (const Broken &c : cases) {
        auto bytes = makeDib(c.shape);
        bytes.resize(bytes.size() - c.cutBytes);
        // The image starts as 2 x 2 so the test can see that a refused decode leaves the target
        // untouched; readDibSize is held to the same with its 7 x 7.
        PixelImage image(2, 2, 0x123456);
        EXPECT_FALSE(decodeDib(bytes.data(), bytes.size(), image)) << c.what;
        EXPECT_EQ(image.width(), 2) << c.what << ": image left as it was";
        DibSize dimensions{7, 7};
        EXPECT_FALSE(readDibSize(bytes.data(), bytes.size(), dimensions)) << c.what;
        EXPECT_EQ(dimensions.width, 7) << c.what;
    }
    PixelImage image;
    EXPECT_FALSE(decodeDib(nullptr, 0, image));
    // Eight bytes whose first is the low byte of 40, too short for the header itself.
    const unsigned char tiny[8] = {40};
    EXPECT_FALSE(decodeDib(tiny, sizeof tiny, image));
}

TEST(CBitmap, AnIdWithoutArtIsEmpty)
{
    // Each of these ids, including 0 and a negative one, must give an empty bitmap rather than
    // fail.
    for (int id : {0, 127, 147, -1}) {
        auto *bitmap = new CBitmap(id);
        EXPECT_EQ(bitmap->getWidth(), 0) << id;
        EXPECT_EQ(bitmap->getHeight(), 0) << id;
        // Released through forget, not delete.
        bitmap->forget();
    }
}

TEST(PixelImage, CopiesClippedToBothImages)
{
    PixelImage source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, uint32_t(10 * y + x));
    PixelImage target(6, 6, 0xffffffu);
    // Asks for 4 x 4 from (2, 2) of the source at (4, 4): only 2 x 2 exist in
    // the source, and the target ends at 6.
    const CRect written = target.copyFrom(source, CRect(4, 4, 8, 8), CPoint(2, 2));
    EXPECT_TRUE(written == CRect(4, 4, 6, 6));
    // Source pixel (2,2) holds 10 * 2 + 2 = 22 and lands at (4,4); pixel (3,4) lies left of the
    // written rectangle and keeps the fill.
    EXPECT_EQ(target.pixel(4, 4), 22u);
    EXPECT_EQ(target.pixel(5, 5), 33u);
    EXPECT_EQ(target.pixel(3, 4), 0xffffffu);
    // A destination wholly outside the target, or a source offset at the source's width, writes
    // nothing and returns an empty rectangle.
    EXPECT_TRUE(target.copyFrom(source, CRect(-10, -10, -5, -5), CPoint(0, 0)).isEmpty());
    EXPECT_TRUE(target.copyFrom(source, CRect(0, 0, 4, 4), CPoint(4, 0)).isEmpty()) << "past the source";
}
