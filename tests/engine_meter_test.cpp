// The level meters are kept two at a time in one register with bitwise
// selections. They must follow the plain rule - |sum| limited to 1, a new
// peak taken at once, otherwise a fall, never below 0 - bit for bit, for
// every awkward input, in the floating-point mode the render runs in; and so
// must the pair's reading of sums that are not finite as silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/engine_math.h"
#include "engine/level_meters.h"
#include "engine/render_float_mode.h"

namespace {

float plainMeterRule(float current, float sum, float fall)
{
    float level = sum < 0.0f ? -sum : sum;
    if (level > 1.0f) level = 1.0f;
    const float value = level > current ? level : current - fall;
    return value >= 0.0f ? value : 0.0f;
}

float fromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t bitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(LevelMeters, PackedPairFollowsThePlainRuleOnAwkwardValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {
        0.0f,  -0.0f,  1.0f,    -1.0f, 0.5f,     -0.5f, 1.0000001f, 0.99999994f,           2.0f,
        -2.0f, 1e-40f, -1e-40f, 1e-3f, 9.07e-5f, inf,   -inf,       fromBits(0x7fc00000u), fromBits(0xffc00000u),
        3e38f, -3e38f, 1e-45f,  4e-9f};
    for (uint32_t step = 0; step < 400; ++step)
        values.push_back(fromBits(0x3f800000u - 7919u * step)); // levels below 1
    const ScopedRenderFloatMode renderMode;
    for (float fall : {4.0f / 44100.0f, 4.0f / 8000.0f, 0.0f, 1e-40f}) {
        const __m128 falls = _mm_set1_ps(fall);
        for (float current : values)
            for (float sum : values) {
                const __m128 pair = nextMeterPair(stereoPair(current, current), stereoPair(sum, -sum), falls);
                ASSERT_EQ(bitsOf(leftOf(pair)), bitsOf(plainMeterRule(current, sum, fall)))
                    << "current " << current << " sum " << sum << " fall " << fall;
                ASSERT_EQ(bitsOf(rightOf(pair)), bitsOf(plainMeterRule(current, -sum, fall)))
                    << "current " << current << " sum " << -sum << " fall " << fall;
                const __m128 mended = finiteOrZeroPair(stereoPair(sum, -sum));
                ASSERT_EQ(bitsOf(leftOf(mended)), bitsOf(finiteOrZero(sum))) << sum;
                ASSERT_EQ(bitsOf(rightOf(mended)), bitsOf(finiteOrZero(-sum))) << sum;
                if (std::fabs(sum) < 1.0f) {
                    const __m128 unclamped =
                        nextMeterPair<false>(stereoPair(current, current), stereoPair(sum, -sum), falls);
                    ASSERT_EQ(bitsOf(leftOf(unclamped)), bitsOf(leftOf(pair))) << sum;
                }
            }
    }
}

} // namespace
