// Float-to-integer conversions the sound engine can trust with any value a
// host may send: NaN, infinities and huge numbers never leave a table.
// They use the SSE instructions directly, which every build targets, so the
// results are defined for every input and the same on every build.
#pragma once

#include <cfloat>
#include <cstdint>
#include <xmmintrin.h>

// trunc(x), limited to lo..hi; NaN gives lo (maxss returns its second
// operand when the first is NaN). The three SSE instructions are spelled
// out: through the intrinsics the compiler first passes x through an integer
// register to clear the vector's other lanes, or turns the limits into
// branches, either way twice the work in the voice step's dozen indices.
inline int truncClamped(float x, int lo, int hi)
{
    int index;
    __asm__("maxss %2, %1\n\t"
            "minss %3, %1\n\t"
            "cvttss2si %1, %0"
            : "=r"(index), "+x"(x)
            : "xm"(static_cast<float>(lo)), "xm"(static_cast<float>(hi)));
    return index;
}

// trunc(x) AND mask for a phase that may have run away. Outside the 32-bit
// range, and for NaN, the conversion gives 0x80000000, so the index is 0.
inline int maskedIndex(float x, int mask)
{
    return _mm_cvttss_si32(_mm_set_ss(x)) & mask;
}

inline float absoluteValue(float x)
{
    return x < 0.0f ? -x : x;
}

// Readings of a setting that is not a finite number, so that no value a
// host sends can make the output infinite or NaN. The stored value stays
// as sent; only the engine reads it this way.

// A time or a position: the nearest end of 0..1, NaN as 0.
inline float finiteOrNearestEnd(float x)
{
    if (absoluteValue(x) <= FLT_MAX) return x;
    return x > 0.0f ? 1.0f : 0.0f;
}

// A level: silence.
inline float finiteOrZero(float x)
{
    return absoluteValue(x) <= FLT_MAX ? x : 0.0f;
}

// Lane by lane: where mask is all ones a, elsewhere b.
inline __m128 selectLanes(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
