// Where the window's controls stand and which film strip each shows: the
// background draws a place for every one of them and lines its labels up
// around them.
#pragma once

#include <vector>

struct ControlPlace {
    int left, top, right, bottom; // window pixels, right and bottom exclusive
    int bitmapId;
    int restingImage; // the image the background shows in this place
};

// All 73 controls of the window.
const std::vector<ControlPlace> &controlPlaces();

// Left edge of step switch i (0..31): four groups of eight.
constexpr int stepSwitchLeft(int step)
{
    return 16 + 20 * step + 4 * (step / 8);
}
