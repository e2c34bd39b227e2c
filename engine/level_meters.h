// The two peak meters, left in lane 0 and right in lane 1 of one register:
// a meter jumps to a new peak and falls linearly between peaks. The render
// loop keeps them here through a block and stores them once at its end.
#pragma once

#include <cfloat>
#include <emmintrin.h>

// The scalar rule, lane by lane, with its very comparisons as bitwise
// selections (min and max would treat -0, NaN and, under DAZ, denormals
// differently):
//   level = |sum| limited to 1; value = level > current ? level : current - fall;
//   value >= 0 ? value : 0 (which also mends a NaN a host left there).
// Clamp false leaves out the limit for sums the caller knows are finite and
// below 1 in magnitude, where it would keep every level as it is.

// The level a sum shows: |sum|, limited to 1 unless Clamp is false.
template <bool Clamp = true> [[gnu::always_inline]] inline __m128 meterLevels(__m128 sums)
{
    __m128 level = _mm_xor_ps(sums, _mm_and_ps(_mm_cmplt_ps(sums, _mm_setzero_ps()), _mm_set1_ps(-0.0f)));
    if (Clamp) {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 over = _mm_cmplt_ps(one, level);
        level = _mm_or_ps(_mm_and_ps(over, one), _mm_andnot_ps(over, level));
    }
    return level;
}

// The meters after showing level.
[[gnu::always_inline]] inline __m128 nextMeterLevels(__m128 current, __m128 level, __m128 fall)
{
    const __m128 rises = _mm_cmplt_ps(current, level);
    const __m128 value = _mm_or_ps(_mm_and_ps(rises, level), _mm_andnot_ps(rises, _mm_sub_ps(current, fall)));
    return _mm_and_ps(_mm_cmple_ps(_mm_setzero_ps(), value), value);
}

template <bool Clamp = true>
[[gnu::always_inline]] inline __m128 nextMeterPair(__m128 current, __m128 sums, __m128 fall)
{
    return nextMeterLevels(current, meterLevels<Clamp>(sums), fall);
}

// finiteOrZero lane by lane: |x| <= FLT_MAX ? x : 0.
[[gnu::always_inline]] inline __m128 finiteOrZeroPair(__m128 sums)
{
    const __m128 magnitude = _mm_xor_ps(sums, _mm_and_ps(_mm_cmplt_ps(sums, _mm_setzero_ps()), _mm_set1_ps(-0.0f)));
    return _mm_and_ps(_mm_cmple_ps(magnitude, _mm_set1_ps(FLT_MAX)), sums);
}

// left and right in lanes 0 and 1.
inline __m128 stereoPair(float left, float right)
{
    return _mm_unpacklo_ps(_mm_set_ss(left), _mm_set_ss(right));
}

inline float leftOf(__m128 pair)
{
    return _mm_cvtss_f32(pair);
}

inline float rightOf(__m128 pair)
{
    return _mm_cvtss_f32(_mm_shuffle_ps(pair, pair, _MM_SHUFFLE(1, 1, 1, 1)));
}
