// The render loop: steps the sounding voices sample by sample, mixes them
// into the stereo pair with a linear pan law and keeps the level meters.
#include "engine/envelope.h"
#include "engine/glide.h"
#include "engine/lfo.h"
#include "engine/note_sequence.h"
#include "engine/oscillator.h"
#include "engine/sound_engine.h"
#include "params/parameter_table.h"

namespace {

// A meter jumps to a new peak and falls linearly between peaks.
float nextMeterValue(float current, float sum, float fall)
{
    float level = absoluteValue(sum);
    if (level > 1.0f) level = 1.0f;
    const float value = level > current ? level : current - fall;
    return value >= 0.0f ? value : 0.0f; // also mends a NaN a host left there
}

} // namespace

// One sample of one voice. Pitch inputs come from the previous sample (glide,
// sequence ratio, and the LFO value and envelope level used for detune);
// level inputs from this one. Each parameter is read from the key-class
// block where it is used, and only when it is used.
void SoundEngine::stepVoice(Voice &voice, const NoteSource &source, float &left, float &right)
{
    const ParameterBlock &block = *source.block;

    float base = source.octaveFrequency * glide.portFactor * pitchBendFactor * oscillatorPhaseScale;
    base = modulateDetune(tables, block, voice, base);
    const OscillatorSetting osc1 = readOscillator(tables, block, kType1, base, voice.seqRatio);
    const OscillatorSetting osc2 = readOscillator(tables, block, kType2, base, voice.seqRatio);

    updateGlide(block, rate, glide);
    stepEnvelope(tables, block, rate, voice);
    stepLfo(tables, block, rate, lfoScale, voice);
    stepSequence(tables, block, sequencePhaseScale, voice);

    const float balance = finiteOrNearestEnd(block.get(kBalance));
    const float sample1 =
        oscillatorSample(tables, osc1, voice.osc1Phase, voice.noise1Phase, voice.noise1Value) * (1.0f - balance);
    const float sample2 =
        oscillatorSample(tables, osc2, voice.osc2Phase, voice.noise2Phase, voice.noise2Value) * balance;
    float signal = voiceAmplitude(voice.voiceVelocity, block.get(kMaster)) * (sample1 + sample2);
    signal = signal * voice.envLevel;
    signal = signal * levelFactor(tables, block, voice);

    const float pan = panPosition(tables, block, voice);
    left += (1.0f - pan) * signal;
    right += pan * signal;

    advanceOscillator(tables, noiseRandom, osc1, voice.osc1Phase, voice.noise1Phase, voice.noise1Value);
    advanceOscillator(tables, noiseRandom, osc2, voice.osc2Phase, voice.noise2Phase, voice.noise2Value);
}

inline void SoundEngine::reportMeters(float left, float right)
{
    const float leftMeter = nextMeterValue(currentBlock.get(kLeftLevelMonitor), left, meterFall);
    const float rightMeter = nextMeterValue(currentBlock.get(kRightLevelMonitor), right, meterFall);
    meterSink.storeLevelMeters(leftMeter, rightMeter);
}

void SoundEngine::resetMeters()
{
    meterSink.storeLevelMeters(0.0f, 0.0f);
}

SoundEngine::NoteSource SoundEngine::noteSource(const Voice &voice) const
{
    const int32_t note = voice.voiceNote & 0x7F;
    return {&keyClassBlocks[tables.keyClassOfNote[note]], tables.octaveFreqTable[note]};
}

void SoundEngine::renderFrames(float *left, float *right, int32_t frames)
{
    // Notes change only with the events between blocks; their parameter
    // values are still read afresh every sample.
    const NoteSource sources[kNumVoices] = {noteSource(voices[0]), noteSource(voices[1])};
    for (int32_t frame = 0; frame < frames; ++frame) {
        float leftSum = 0.0f;
        float rightSum = 0.0f;
        for (int index = 0; index < kNumVoices; ++index) {
            Voice &voice = voices[index];
            if (!voice.voiceActive) continue;
            stepVoice(voice, sources[index], leftSum, rightSum);
            // Settings far outside 0..1 can multiply past the float range;
            // what no number describes is heard as silence.
            leftSum = finiteOrZero(leftSum);
            rightSum = finiteOrZero(rightSum);
            // From the sums as they stand after this voice. Reported once the
            // voice step is done (its phase advance touches nothing the
            // report reads), so no voice state has to live across the calls.
            reportMeters(leftSum, rightSum);
        }
        left[frame] = leftSum;
        right[frame] = rightSum;

        activeVoices = static_cast<int32_t>(voices[0].voiceActive) + static_cast<int32_t>(voices[1].voiceActive);
        if (activeVoices == 0) {
            // Silent from here on; the rest of the block repeats the reset.
            sounding = false;
            resetMeters();
        }
    }
}
