// Float-to-integer conversions the sound engine can trust with any value a
// host may send: NaN, infinities and huge numbers never leave a table.
#pragma once

#include <cstdint>

// trunc(x), limited to lo..hi; NaN gives lo. Written as two selects so the
// compiler can use min/max instructions instead of branches.
inline int truncClamped(float x, int lo, int hi)
{
    const float low = static_cast<float>(lo);
    const float high = static_cast<float>(hi);
    float limited = x >= low ? x : low;
    limited = limited <= high ? limited : high;
    return static_cast<int>(limited);
}

// trunc(x) AND mask for a phase that may have run away. Outside the 32-bit
// range (and for NaN) the index is 0, as the processor's own conversion
// would give.
inline int maskedIndex(float x, int mask)
{
    if (!(x > -2147483648.0f && x < 2147483648.0f)) return 0;
    return static_cast<int32_t>(x) & mask;
}

inline float absoluteValue(float x)
{
    return x < 0.0f ? -x : x;
}
