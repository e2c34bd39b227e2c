/*
 * A silent engine: it keeps the blocks it is given, accepts and ignores every event, and writes
 * zeros to both output channels of each block.
 */
#include "engine/sound_engine.h"

#include <cstring>

SoundEngine::SoundEngine(AudioEffect& effect, const ParameterBlock& currentBlock,
                         const ParameterBlock* keyClassBlocks)
    : effect(effect), currentBlock(currentBlock), keyClassBlocks(keyClassBlocks)
{
}

void SoundEngine::initEngine() {}

void SoundEngine::setSampleRate(float) {}

VstInt32 SoundEngine::processEvents(const VstEvents*)
{
    return 1;
}

void SoundEngine::processReplacing(float** outputs, VstInt32 sampleFrames)
{
    if (!outputs || sampleFrames <= 0) return;
    // A null channel is skipped without ending the call, so the other channel is still cleared.
    for (int channel = 0; channel < 2; ++channel)
        if (outputs[channel]) std::memset(outputs[channel], 0, sizeof(float) * static_cast<size_t>(sampleFrames));
}
