#include "engine/noise_table.h"

#include "engine/random_source.h"

namespace {

constexpr NoiseTable makeNoiseTable()
{
    NoiseTable table{};
    RandomSource random;
    for (int8_t &step : table.steps)
        step = static_cast<int8_t>(random.nextTernary());
    return table;
}

} // namespace

// Evaluated by the compiler: about a million draws.
constexpr NoiseTable noiseTable = makeNoiseTable();
