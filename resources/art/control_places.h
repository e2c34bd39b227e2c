// Where the window's controls stand and which film strip each shows: the
// background draws a place for every one of them and lines its labels up
// around them. The places are the editor's own layout; each shows the
// image of its parameter's default.
#pragma once

#include <vector>

#include "editor/control_layout.h"

struct ControlPlace {
    int left, top, right, bottom; // window pixels, right and bottom exclusive
    int bitmapId;
    int restingImage; // the image the background shows in this place
};

// All 73 controls of the window: the fixed rows first, then the step switches.
const std::vector<ControlPlace> &controlPlaces();
