// WAV output through libsndfile, written to a temporary file and renamed
// into place only when complete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/file_io.h"

struct sf_private_tag;

namespace k77s {

enum class SampleFormat { pcm16, pcm24, float32 };

// "pcm16", "pcm24" or "float"; false for anything else.
bool sampleFormatFromName(const std::string &name, SampleFormat &format);

class WavOutput {
public:
    WavOutput(const std::string &path, uint32_t sampleRate, int channels, SampleFormat format);
    ~WavOutput();
    WavOutput(const WavOutput &) = delete;
    WavOutput &operator=(const WavOutput &) = delete;

    void write(float *const *channels, int channelCount, int32_t frames);
    void finish();

    float peak() const { return peakLevel; }
    uint64_t clippedSamples() const { return clipped; }
    uint64_t framesWritten() const { return frameCount; }

private:
    PendingOutput pending;
    sf_private_tag *file = nullptr;
    bool integerFormat;
    std::vector<float> interleaved;
    float peakLevel = 0.0f;
    uint64_t clipped = 0;
    uint64_t frameCount = 0;
};

} // namespace k77s
