// Measurements on rendered audio: pitch, level, timing.
#pragma once

#include <cstddef>
#include <vector>

namespace testhost {

// Frequency from the mean distance of rising zero crossings (interpolated),
// over samples [begin, end). 0 when fewer than two crossings.
double estimateFrequency(const std::vector<float> &samples, double sampleRate, size_t begin = 0, size_t end = 0);
float peakLevel(const std::vector<float> &samples, size_t begin = 0, size_t end = 0);
double rmsLevel(const std::vector<float> &samples, size_t begin = 0, size_t end = 0);
// Index of the first sample whose magnitude exceeds threshold, or samples.size().
size_t firstSoundingFrame(const std::vector<float> &samples, float threshold = 0.0f);

} // namespace testhost
