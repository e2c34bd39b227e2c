// The encoder makes the choices libpng makes with its defaults, so a picture
// gives the very bytes it always gave: each row filtered by whichever of the
// five filters leaves the smallest sum of its bytes read as signed numbers
// (the first of equals), deflated at level 6 with the filtered strategy and
// a window no larger than the picture needs, in IDAT chunks of 8192 bytes.
#include "common/png_file.h"

#include <cstdlib>
#include <zlib.h>

#include "common/byte_order.h"

namespace {

constexpr size_t kIdatChunkBytes = 8192;
constexpr int kLargestSide = 1 << 20;
constexpr int kBytesPerPixel = 3;

enum RowFilter : uint8_t { kNone, kSub, kUp, kAverage, kPaeth, kRowFilters };

int paethPredictor(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

uint8_t filtered(int filter, const uint8_t *line, const uint8_t *above, size_t i)
{
    const int a = i >= kBytesPerPixel ? line[i - kBytesPerPixel] : 0;
    const int b = above[i];
    const int c = i >= kBytesPerPixel ? above[i - kBytesPerPixel] : 0;
    switch (filter) {
    case kSub: return static_cast<uint8_t>(line[i] - a);
    case kUp: return static_cast<uint8_t>(line[i] - b);
    case kAverage: return static_cast<uint8_t>(line[i] - ((a + b) >> 1));
    case kPaeth: return static_cast<uint8_t>(line[i] - paethPredictor(a, b, c));
    default: return line[i];
    }
}

// The row as it goes into the stream: its filter's number, then its bytes.
void filterRow(const std::vector<uint8_t> &line, const std::vector<uint8_t> &above, std::vector<uint8_t> &row)
{
    uint64_t fewest = UINT64_MAX;
    std::vector<uint8_t> candidate(line.size() + 1);
    for (uint8_t filter = kNone; filter < kRowFilters; ++filter) {
        candidate[0] = filter;
        uint64_t sum = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            const uint8_t value = filtered(filter, line.data(), above.data(), i);
            candidate[i + 1] = value;
            sum += value < 128 ? value : 256 - value;
        }
        if (sum < fewest) {
            fewest = sum;
            row.swap(candidate);
            candidate.resize(line.size() + 1);
        }
    }
}

// A picture of at most 16384 bytes of rows gets the smallest window that
// holds it and 262 bytes more.
int windowBitsFor(uint64_t rowBytes)
{
    int windowBits = 15;
    if (rowBytes <= 16384) {
        unsigned halfWindow = 1U << (windowBits - 1);
        while (rowBytes + 262 <= halfWindow) {
            halfWindow >>= 1;
            --windowBits;
        }
    }
    return windowBits;
}

void appendChunk(std::vector<uint8_t> &file, const char *type, const uint8_t *data, size_t size)
{
    appendBigEndian32(file, static_cast<uint32_t>(size));
    const size_t typeAt = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data, data + size);
    appendBigEndian32(file, static_cast<uint32_t>(crc32(0, file.data() + typeAt, static_cast<uInt>(4 + size))));
}

// Deflates the rows as they come.
class RowDeflater {
public:
    explicit RowDeflater(uint64_t rowBytes)
    {
        ready = deflateInit2(&stream, 6, Z_DEFLATED, windowBitsFor(rowBytes), 8, Z_FILTERED) == Z_OK;
    }
    ~RowDeflater()
    {
        if (ready) deflateEnd(&stream);
    }
    RowDeflater(const RowDeflater &) = delete;
    RowDeflater &operator=(const RowDeflater &) = delete;

    bool add(std::vector<uint8_t> &row, int flush)
    {
        if (!ready) return false;
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        uint8_t out[16384];
        int result;
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) return false;
            compressed.insert(compressed.end(), out, out + (sizeof out - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        return true;
    }

    std::vector<uint8_t> compressed;

private:
    z_stream stream{};
    bool ready = false;
};

} // namespace

PngEncoding encodePng(int width, int height, const PngRowSource &row, PngColours colours)
{
    PngEncoding encoding;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        encoding.problem = "cannot encode a picture of that size";
        return encoding;
    }
    const size_t stride = static_cast<size_t>(width) * kBytesPerPixel;
    RowDeflater deflater(static_cast<uint64_t>(height) * (stride + 1));
    std::vector<uint8_t> line(stride), above(stride, 0), filteredRow(stride + 1), noRow;
    for (int y = 0; y < height; ++y) {
        row(y, line.data());
        filterRow(line, above, filteredRow);
        if (!deflater.add(filteredRow, Z_NO_FLUSH)) {
            encoding.problem = "cannot compress the picture";
            return encoding;
        }
        line.swap(above);
    }
    if (!deflater.add(noRow, Z_FINISH)) {
        encoding.problem = "cannot compress the picture";
        return encoding;
    }

    std::vector<uint8_t> &file = encoding.bytes;
    file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    appendBigEndian32(header, static_cast<uint32_t>(width));
    appendBigEndian32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, not interlaced
    appendChunk(file, "IHDR", header.data(), header.size());
    if (colours == PngColours::sRGB) {
        const uint8_t perceptual = 0;
        appendChunk(file, "sRGB", &perceptual, 1);
    }
    const std::vector<uint8_t> &stream = deflater.compressed;
    for (size_t at = 0; at < stream.size(); at += kIdatChunkBytes)
        appendChunk(file, "IDAT", stream.data() + at,
                    stream.size() - at < kIdatChunkBytes ? stream.size() - at : kIdatChunkBytes);
    appendChunk(file, "IEND", nullptr, 0);
    return encoding;
}
