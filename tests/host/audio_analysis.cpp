/*
 * Measures a mono sample vector over a half-open range [begin, end), where an end of 0 or one past
 * the vector means the whole vector. Frequency comes from linearly interpolated rising zero
 * crossings, levels come from the peak magnitude and the root mean square, and timing comes from
 * the first sample above a threshold.
 */
#include "tests/host/audio_analysis.h"

#include <cmath>

namespace testhost {

namespace {

size_t endOf(const std::vector<float> &samples, size_t end)
{
    // With 100 samples: end 0 gives 100, end 500 gives 100, end 40 stays 40.
    return end == 0 || end > samples.size() ? samples.size() : end;
}

} // namespace

double estimateFrequency(const std::vector<float> &samples, double sampleRate, size_t begin, size_t end)
{
    end = endOf(samples, end);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        const float before = samples[i - 1], now = samples[i];
        if (before < 0.0f && now >= 0.0f) {
            // Linear interpolation of the crossing: before -0.5 and now 0.5 put it at i - 0.5. A
            // sample of exactly 0 after a negative one counts as a crossing.
            const double at = static_cast<double>(i - 1) + before / static_cast<double>(before - now);
            if (first < 0.0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    // crossings - 1 periods span last - first samples: 3 crossings at 10 and 110 at 44100 Hz give
    // 44100 × 2 / 100 = 882 Hz.
    return sampleRate * (crossings - 1) / (last - first);
}

float peakLevel(const std::vector<float> &samples, size_t begin, size_t end)
{
    end = endOf(samples, end);
    float peak = 0.0f;
    for (size_t i = begin; i < end; ++i)
        peak = std::fmax(peak, std::fabs(samples[i]));
    return peak;
}

double rmsLevel(const std::vector<float> &samples, size_t begin, size_t end)
{
    end = endOf(samples, end);
    // An empty or reversed range gives 0 instead of dividing by zero.
    if (end <= begin) return 0.0;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

size_t firstSoundingFrame(const std::vector<float> &samples, float threshold)
{
    // Always scans the whole vector; it takes no range.
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > threshold) return i;
    return samples.size();
}

} // namespace testhost
