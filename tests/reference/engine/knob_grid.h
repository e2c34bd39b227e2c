// Knobs read on the grid of 127 levels: q = trunc(126 v) / 126. Inside 0..1
// the level indexes the tables built from the formulas below. These values
// only enter arithmetic, so a value outside 0..1 carries the formula on: a
// PAN of 2 puts twice the signal right and its inverse left. A value that is
// not a finite number reads as the nearest end, NaN as 0, the way every
// table index reads it.
#pragma once

#include <cstdint>

#include "engine/engine_math.h"
#include "engine/engine_tables.h"

constexpr double kDetuneSpan = 0.059463094359; // one semitone up, as a fraction
constexpr float kWholeFloats = 8388608.0f;     // 2^23: every float this large is a whole number

// Fine tuning of grid quotient q: 1 + (q - 0.5) x (2^(1/12) - 1).
inline float detuneFactorOf(double q)
{
    return static_cast<float>(1.0 + (q - 0.5) * kDetuneSpan);
}

// Depth magnitude of grid quotient q: (2 |q - 0.5|)^2.
inline float depthMagnitudeOf(float q)
{
    const float distance = 2.0f * (q < 0.5f ? 0.5f - q : q - 0.5f);
    return distance * distance;
}

// The table level trunc(126 v) of a value inside 0..1, else -1.
inline int gridTableLevel(float value)
{
    const float steps = static_cast<float>(kGridSteps) * value;
    return steps >= 0.0f && steps < static_cast<float>(kGridSteps + 1) ? static_cast<int>(steps) : -1;
}

// trunc(126 v) / 126 for any value. From 2^23 on v is whole, and so is
// 126 v: the quotient is v itself.
inline double gridQuotient(float value)
{
    value = finiteOrNearestEnd(value);
    if (absoluteValue(value) >= kWholeFloats) return value;
    return static_cast<double>(static_cast<int32_t>(static_cast<float>(kGridSteps) * value)) / kGridSteps;
}

// q of PAN or REV RATIO.
inline float gridValue(const EngineTables &tables, float value)
{
    const int level = gridTableLevel(value);
    return level >= 0 ? tables.gridLevel[level] : static_cast<float>(gridQuotient(value));
}

// D of DETUNE1 or DETUNE2.
inline float detuneFactor(const EngineTables &tables, float value)
{
    const int level = gridTableLevel(value);
    return level >= 0 ? tables.detuneFactor[level] : detuneFactorOf(gridQuotient(value));
}

struct ModulationDepth {
    float magnitude; // (2 |q - 0.5|)^2: 0 at the centre, 1 at either end of 0..1
    bool upright;    // q >= 0.5
};

// A depth knob: DET DEP, LEV DEP or PAN DEP.
inline ModulationDepth modulationDepth(const EngineTables &tables, float value)
{
    const int level = gridTableLevel(value);
    if (level >= 0) return {tables.depthMagnitude[level], level >= kGridSteps / 2};
    const float q = static_cast<float>(gridQuotient(value));
    return {depthMagnitudeOf(q), q >= 0.5f};
}
