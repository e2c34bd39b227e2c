// What the real-window tests share: the offscreen picture of a state to
// compare a real window with, and PNG screenshots of what a window showed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit/pixel_image.h"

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
