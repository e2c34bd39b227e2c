/*
 * Sets up the sound engine and resets it. The constructor stores the meter sink, the current
 * parameter block and the key-class block array it is given, then calls initEngine. initEngine
 * returns every voice, the glide, the noise generator and the note bookkeeping to their start
 * state and then applies the default rate. setSampleRate derives each per-sample scale from the
 * rate.
 */
#include "engine/sound_engine.h"

#include "engine/render_float_mode.h"

namespace {

constexpr float kDefaultSampleRate = 44100.0f;
constexpr float kHighestSampleRate = 1.0e9f;

} // namespace

SoundEngine::SoundEngine(LevelMeterSink &meterSink, const ParameterBlock &currentBlock,
                         const ParameterBlock *keyClassBlocks)
    : meterSink(meterSink), currentBlock(currentBlock), keyClassBlocks(keyClassBlocks), tables(engineTables())
{
    initEngine();
}

void SoundEngine::initEngine()
{
    for (Voice &voice : voices)
        voice = Voice{};
    glide = Glide{};
    noiseRandom.reseed(RandomSource::kDefaultSeed ^ 0x9e3779b9u);
    pitchBendFactor = 1.0f;
    previousNote = 0;
    pendingDelay = 0;
    activeVoices = 0;
    newestVoice = 0;
    sounding = false;
    setSampleRate(kDefaultSampleRate);
}

bool SoundEngine::setSampleRate(float newRate)
{
    // The constants are part of the sound; and a subnormal rate is 0 here.
    const ScopedRenderFloatMode floatMode;
    // The test is written as a negated range so NaN fails too; on failure the old rate and scales
    // stay as they were.
    if (!(newRate > 0.0f && newRate <= kHighestSampleRate)) return false;
    rate = newRate;
    oscillatorPhaseScale = 32.0f / newRate;
    sequencePhaseScale = 32.0f / newRate;
    lfoScale = 4096.0f / newRate;
    meterFall = 4.0f / newRate;
    return true;
}
