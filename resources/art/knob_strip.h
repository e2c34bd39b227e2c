// Knob film strips: a black knob with a cream pointer over a fixed 270°
// sweep, a scale of ticks and an amber arc that lights up to the pointer.
#pragma once

#include "resources/art/canvas.h"

struct KnobScale {
    int positions;      // images in the strip
    bool fromCentre;    // the arc grows from the top (bipolar settings)
    int minorTickEvery; // positions between minor ticks; 0 for none
    int majorTickEvery; // positions between major ticks; 0 for ends and centre only
};

Canvas drawKnobStrip(const KnobScale &scale);
