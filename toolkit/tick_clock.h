// Milliseconds from a fixed start, wrapping at 2^32 like GetTickCount.
#pragma once

#include <cstdint>

uint32_t currentTicks();
