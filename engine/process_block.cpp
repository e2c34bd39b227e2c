// A block of audio: silence while nothing sounds, the wait for the latest
// note on's position in the block, then the render loop for the rest.
#include <cstring>

#include "engine/render_float_mode.h"
#include "engine/sound_engine.h"

namespace {

void clearFrames(float *left, float *right, int32_t frames)
{
    std::memset(left, 0, sizeof(float) * static_cast<size_t>(frames));
    std::memset(right, 0, sizeof(float) * static_cast<size_t>(frames));
}

} // namespace

void SoundEngine::processReplacing(float **outputs, int32_t sampleFrames)
{
    if (!outputs || sampleFrames <= 0) return;
    float *left = outputs[0];
    float *right = outputs[1];
    if (!left || !right) return;
    const ScopedRenderFloatMode floatMode;

    if (!sounding) {
        clearFrames(left, right, sampleFrames);
        return;
    }
    int32_t first = 0;
    if (pendingDelay > 0) {
        // The latest note on's position in the block: the whole engine waits.
        if (pendingDelay >= sampleFrames) {
            clearFrames(left, right, sampleFrames);
            pendingDelay -= sampleFrames;
            return;
        }
        first = pendingDelay;
        clearFrames(left, right, first);
        pendingDelay = 0;
    }
    renderFrames(left + first, right + first, sampleFrames - first);
}
