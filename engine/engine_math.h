// Float-to-integer conversions the sound engine can trust with any value a
// host may send: NaN, infinities and huge numbers never leave a table.
// They use the SSE instructions directly, which every build targets, so the
// results are defined for every input and the same on every build.
#pragma once

#include <cstdint>
#include <xmmintrin.h>

// trunc(x), limited to lo..hi; NaN gives lo.
inline int truncClamped(float x, int lo, int hi)
{
    // maxss returns its second operand when the first is NaN.
    const __m128 low = _mm_max_ss(_mm_set_ss(x), _mm_set_ss(static_cast<float>(lo)));
    return _mm_cvttss_si32(_mm_min_ss(low, _mm_set_ss(static_cast<float>(hi))));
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
