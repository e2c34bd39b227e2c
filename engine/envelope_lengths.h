// The envelope's lengths and levels as a key-class block gives them. Lengths
// are in samples, in double precision.
#pragma once

#include "engine/engine_math.h"
#include "engine/engine_tables.h"
#include "engine/knob_grid.h"
#include "params/parameter_block.h"
#include "params/parameter_table.h"

// EDGE: 10 us .. about 10 ms, added to attack, decay and release.
inline double edgeLength(float edge, float sampleRate)
{
    return (static_cast<double>(finiteOrNearestEnd(edge)) * 0.01f + 0.00001f) * sampleRate;
}

// ATTACK, DECAY or RELEASE (up to a second) plus the edge time.
inline double timedLength(const ParameterBlock &block, int timeIndex, float sampleRate)
{
    const double time = finiteOrNearestEnd(block.get(timeIndex));
    return time * sampleRate + edgeLength(block.get(kEdge), sampleRate);
}

inline float sustainLevel(const ParameterBlock &block)
{
    return finiteOrZero(block.get(kSustain));
}

// The level the tail holds: SUSTAIN x 2 x REV RATIO on its grid.
inline float tailLevel(const EngineTables &tables, const ParameterBlock &block)
{
    const float ratio = gridValue(tables, block.get(kReverbRatio));
    return 2.0f * sustainLevel(block) * ratio;
}
