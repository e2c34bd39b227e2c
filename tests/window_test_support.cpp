/*
 * Helpers shared by the Win32 and X11 window tests. offscreenEditorPicture builds a separate
 * editor instance, gives it another instance's values through copyParameters, idles it once and
 * returns its pixels; samePicture compares that reference with what a real window showed.
 * hostEdits reduces the test host's recorded requests to begin-edit, automate and end-edit, and
 * editEnded and expectHostGesture inspect that list. MovingMeters keeps a host rendering on its
 * own thread while a test opens and closes editors.
 */
#include "tests/window_test_support.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/png_file.h"
#include "params/parameter_table.h"
#include "tests/editor_fixture.h"

void copyParameters(const std::function<float(int)> &from, const std::function<void(int, float)> &to)
{
    // inRestoreOrder decides the order of the indices. Each index is read from the source and
    // written to the target.
    inRestoreOrder(kNumParams, [&](int index) { to(index, from(index)); });
}

PixelImage offscreenEditorPicture(const std::function<float(int)> &parameters)
{
    EditorInstance reference;
    copyParameters(parameters, [&](int index, float value) { reference.setParameter(index, value); });
    // If the reference editor fails to open, a default-constructed image is returned instead of a
    // picture.
    if (!reference.open()) return PixelImage();
    // One idle lets the editor draw before its pixels are read.
    reference.idle();
    return reference.window().pixels();
}

::testing::AssertionResult samePicture(const PixelImage &shown, const PixelImage &expected)
{
    // The size is checked first, because the pixel loop below indexes both images with the same
    // coordinates.
    if (shown.width() != expected.width() || shown.height() != expected.height())
        return ::testing::AssertionFailure() << "size " << shown.width() << " x " << shown.height() << ", expected "
                                             << expected.width() << " x " << expected.height();
    // This is the fast path. The loop below runs only to describe a mismatch.
    if (shown.samePixels(expected, shown.bounds(), CPoint(0, 0))) return ::testing::AssertionSuccess();
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == expected.pixel(x, y)) continue;
            // differing++ == 0 holds only for the first mismatch, so the coordinates of the first
            // differing pixel are the ones recorded.
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    char first[96];
    // Pixels are printed with at least six hex digits, in the same bit layout that writePng reads:
    // red in bits 16 to 23.
    std::snprintf(first, sizeof first, "first at (%d, %d): 0x%06x, expected 0x%06x", firstX, firstY,
                  static_cast<unsigned>(shown.pixel(firstX, firstY)),
                  static_cast<unsigned>(expected.pixel(firstX, firstY)));
    return ::testing::AssertionFailure() << differing << " pixels differ, " << first;
}

std::string screenshotPath(const std::string &fileName)
{
    const std::string folder = vsthost::nativePath(K77S_SCREENSHOT_DIR);
    std::error_code ignored;
    // Failures are swallowed here. If the folder cannot be made, the fopen in writePng fails and
    // writePng returns false.
    std::filesystem::create_directories(folder, ignored);
    return folder + "/" + fileName;
}

bool writePng(const std::string &path, const PixelImage &image)
{
    // encodePng asks for one row at a time. Each pixel gives three bytes taken from bits 16-23,
    // 8-15 and 0-7, so 0xff8000 becomes 255, 128, 0.
    const PngEncoding png = encodePng(image.width(), image.height(), [&image](int y, uint8_t *rgb) {
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t pixel = image.pixel(x, y);
            *rgb++ = static_cast<uint8_t>(pixel >> 16);
            *rgb++ = static_cast<uint8_t>(pixel >> 8);
            *rgb++ = static_cast<uint8_t>(pixel);
        }
    });
    if (!png.problem.empty()) return false;
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(png.bytes.data(), 1, png.bytes.size(), out) == png.bytes.size();
    // fclose is checked as well as fwrite, because buffered bytes are only written out on close. A
    // failure of either returns false.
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
          // The thread renders in 256-frame blocks. Every 40 blocks a new note starts, and it is
          // released at block 30 of its cycle. The pitch, 48 + block / 40 % 24, cycles from 48 to
          // 71; block 85, for example, plays note 50.
          constexpr int kBlock = 256;
          std::vector<float> left(kBlock), right(kBlock);
          // rendering is declared before audio, so it is already true when the thread starts. It
          // is read atomically on each block, so the destructor's store ends the loop after the
          // current block.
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
    // The flag is cleared before the join, so join waits only for the block in progress. After the
    // join the thread no longer touches the host.
    rendering = false;
    audio.join();
}
