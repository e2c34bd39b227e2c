// The step sequencer's strips: the slider of one step (a cap on a slot
// with a semitone scale) and the row of 32 lamps under the sliders.
#pragma once

#include "resources/art/canvas.h"

constexpr int kStepPositions = 26;

// Centre row of the slider cap for image k (images 0 and 1 both at the top).
int stepCapCentre(int image);

Canvas drawStepSliderStrip();
Canvas drawRepeatLampStrip();
