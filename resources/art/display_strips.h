// The monitor displays: three-cell seven-segment LED readouts with ghost
// segments, and the segment level meters.
#pragma once

#include <string>
#include <vector>

#include "resources/art/canvas.h"

// One readout image per text; each text is up to three characters of
// "0123456789-+ ", right-aligned in the three cells.
Canvas drawReadoutStrip(const std::vector<std::string> &texts);

// Texts of the readouts: the numbers 0..127; the step as group-step; the
// signed semitone offset of a step.
std::vector<std::string> numberTexts();
std::vector<std::string> stepTexts();
std::vector<std::string> offsetTexts();

Canvas drawLevelMeterStrip();
