// What the real-window tests share: the offscreen picture of a state to
// compare a real window with, and PNG screenshots of what a window showed.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor_fixture.h"
#include "tests/host/test_host.h"
#include "toolkit/pixel_image.h"

// The editor's size in pixels, its background's.
constexpr int kEditorWidth = 680;
constexpr int kEditorHeight = 528;

// Gives an instance the stored values of another, monitors included: every
// setting first, then the monitors, which no other change then overwrites.
void copyParameters(const std::function<float(int)> &from, const std::function<void(int, float)> &to);

// The editor drawn offscreen, in this process, with the given values.
PixelImage offscreenEditorPicture(const std::function<float(int)> &parameters);

// Pixel for pixel; on failure tells how many differ and where the first is.
::testing::AssertionResult samePicture(const PixelImage &shown, const PixelImage &expected);

// Screenshots land in the build folder of the repository.
std::string screenshotPath(const std::string &fileName);
bool writePng(const std::string &path, const PixelImage &image);

// The edit requests the host received (begin, automate, end), oldest first.
std::vector<vsthost::HostRequest> hostEdits(const testhost::TestHost &host);
bool editEnded(const testhost::TestHost &host, VstInt32 tag);
// Exactly one gesture on tag: begin, the automated values, end.
void expectHostGesture(const testhost::TestHost &host, VstInt32 tag, const std::vector<float> &values,
                       float tolerance = 1e-6f);

// Plays notes on a thread of its own, block after block, so that the level
// meters keep moving, until it goes out of scope.
class MovingMeters {
public:
    explicit MovingMeters(testhost::TestHost &host);
    ~MovingMeters();
    MovingMeters(const MovingMeters &) = delete;
    MovingMeters &operator=(const MovingMeters &) = delete;

private:
    std::atomic<bool> rendering{true};
    std::thread audio;
};
