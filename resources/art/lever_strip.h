// Toggle-lever film strips: a chrome bat lever on a hex nut, tilted up
// (image 0), pointing at the player (middle of three) or tilted down.
#pragma once

#include "resources/art/canvas.h"

Canvas drawLeverStrip(int positions);
