#include "tests/window_test_support.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/byte_order.h"
#include "params/parameter_table.h"
#include "tests/editor_fixture.h"

namespace {

uint32_t crc32Of(const unsigned char *bytes, size_t length, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendChunk(std::vector<unsigned char> &file, const char *type, const std::vector<unsigned char> &data)
{
    appendBigEndian32(file, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    appendBigEndian32(file, crc32Of(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) blocks: no library needed, which
// keeps the Windows test builds as plain as the native one.
std::vector<unsigned char> zlibStored(const std::vector<unsigned char> &raw)
{
    std::vector<unsigned char> out{0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    size_t done = 0;
    do {
        const size_t length = raw.size() - done < 65535 ? raw.size() - done : 65535;
        out.push_back(done + length == raw.size() ? 1 : 0);
        out.push_back(static_cast<unsigned char>(length & 0xff));
        out.push_back(static_cast<unsigned char>(length >> 8));
        out.push_back(static_cast<unsigned char>(~length & 0xff));
        out.push_back(static_cast<unsigned char>((~length >> 8) & 0xff));
        out.insert(out.end(), raw.begin() + static_cast<long>(done), raw.begin() + static_cast<long>(done + length));
        done += length;
    } while (done < raw.size());
    appendBigEndian32(out, (b << 16) | a);
    return out;
}

} // namespace

void copyParameters(const std::function<float(int)> &from, const std::function<void(int, float)> &to)
{
    inRestoreOrder(kNumParams, [&](int index) { to(index, from(index)); });
}

PixelImage offscreenEditorPicture(const std::function<float(int)> &parameters)
{
    EditorInstance reference;
    copyParameters(parameters, [&](int index, float value) { reference.setParameter(index, value); });
    if (!reference.open()) return PixelImage();
    reference.idle();
    return reference.window().pixels();
}

::testing::AssertionResult samePicture(const PixelImage &shown, const PixelImage &expected)
{
    if (shown.width() != expected.width() || shown.height() != expected.height())
        return ::testing::AssertionFailure() << "size " << shown.width() << " x " << shown.height() << ", expected "
                                             << expected.width() << " x " << expected.height();
    if (shown.samePixels(expected, shown.bounds(), CPoint(0, 0))) return ::testing::AssertionSuccess();
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == expected.pixel(x, y)) continue;
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    char first[96];
    std::snprintf(first, sizeof first, "first at (%d, %d): 0x%06x, expected 0x%06x", firstX, firstY,
                  static_cast<unsigned>(shown.pixel(firstX, firstY)),
                  static_cast<unsigned>(expected.pixel(firstX, firstY)));
    return ::testing::AssertionFailure() << differing << " pixels differ, " << first;
}

std::string screenshotPath(const std::string &fileName)
{
    const std::string folder = vsthost::nativePath(K77S_SCREENSHOT_DIR);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder + "/" + fileName;
}

bool writePng(const std::string &path, const PixelImage &image)
{
    std::vector<unsigned char> header;
    appendBigEndian32(header, static_cast<uint32_t>(image.width()));
    appendBigEndian32(header, static_cast<uint32_t>(image.height()));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(image.height()) * (1 + 3 * static_cast<size_t>(image.width())));
    for (int y = 0; y < image.height(); ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t pixel = image.pixel(x, y);
            raw.insert(raw.end(), {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                   static_cast<unsigned char>(pixel)});
        }
    }
    std::vector<unsigned char> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    appendChunk(file, "IHDR", header);
    appendChunk(file, "IDAT", zlibStored(raw));
    appendChunk(file, "IEND", {});
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

std::vector<vsthost::HostRequest> hostEdits(const testhost::TestHost &host)
{
    std::vector<vsthost::HostRequest> found;
    for (const vsthost::HostRequest &request : host.requests())
        if (request.opcode == audioMasterBeginEdit || request.opcode == audioMasterAutomate ||
            request.opcode == audioMasterEndEdit)
            found.push_back(request);
    return found;
}

bool editEnded(const testhost::TestHost &host, VstInt32 tag)
{
    for (const vsthost::HostRequest &edit : hostEdits(host))
        if (edit.opcode == audioMasterEndEdit && edit.index == tag) return true;
    return false;
}

void expectHostGesture(const testhost::TestHost &host, VstInt32 tag, const std::vector<float> &values, float tolerance)
{
    expectGesture(hostEdits(host), tag, values, tolerance);
}

MovingMeters::MovingMeters(testhost::TestHost &host)
    : audio([this, &host] {
          constexpr int kBlock = 256;
          std::vector<float> left(kBlock), right(kBlock);
          for (int block = 0; rendering.load(); ++block) {
              const int note = 48 + block / 40 % 24;
              if (block % 40 == 0) host.noteOn(note);
              if (block % 40 == 30) host.noteOff(note);
              host.sendEvents();
              host.processBlock(left.data(), right.data(), kBlock);
          }
      })
{
}

MovingMeters::~MovingMeters()
{
    rendering = false;
    audio.join();
}
