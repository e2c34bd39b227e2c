// The periodic noise: one period of the chip clock's noise as ternary draws
// (-1, 0, +1) of the instrument's own generator, laid down at compile time
// so that no instance spends time building it.
#pragma once

#include <cstdint>

#include "engine/engine_tables.h"

struct NoiseTable {
    int8_t steps[kNoiseTableLength];
};

extern const NoiseTable noiseTable;

inline float noiseSample(int32_t index)
{
    return static_cast<float>(noiseTable.steps[index]);
}
