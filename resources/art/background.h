// The 680 × 528 panel behind the controls: the case, the labelled panels,
// the display windows, every control at rest in its place, the lever
// position names, the blocked-off 4BIT MODE place and the title.
#pragma once

#include "resources/art/canvas.h"

Canvas drawBackground();
