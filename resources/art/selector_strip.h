// Waveform selector film strips: a small green screen that draws the chosen
// waveform and names it, and a column of lamps, one per position, lit at
// the chosen one (click the row of a lamp to choose it).
#pragma once

#include <vector>

#include "resources/art/canvas.h"

enum class Waveform { pulse, steppedTriangle, noise, square, triangle };

struct SelectorPosition {
    Waveform waveform;
    const char *name;
};

Canvas drawSelectorStrip(const std::vector<SelectorPosition> &positions);
