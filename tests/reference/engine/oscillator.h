// The two oscillators of a voice: waveform choice, phase increments, the
// sample read from the step table or the noise, and the phase advance.
#pragma once

#include "engine/engine_math.h"
#include "engine/engine_tables.h"
#include "engine/knob_grid.h"
#include "engine/noise_table.h"
#include "engine/random_source.h"
#include "engine/step_table.h"
#include "params/parameter_block.h"
#include "params/parameter_table.h"

constexpr int kNoiseType = 2;
constexpr float kWaveCycle = 32.0f; // steps per waveform cycle

struct WaveChoice {
    int type; // 0 pulse, 1 stepped triangle, 2 noise
    int mode; // 0..15
};

// TYPE reads trunc(2v), MODE trunc(15v); values outside 0..1 stay in range.
inline WaveChoice chooseWave(float typeValue, float modeValue)
{
    return {truncClamped(2.0f * typeValue, 0, kNoiseType), truncClamped(15.0f * modeValue, 0, kNumWaveModes - 1)};
}

// base x transposition x fine tuning x sequence ratio.
inline float oscillatorIncrement(const EngineTables &tables, float base, float pitchValue, float detuneValue,
                                 float seqRatio)
{
    const float transposition = tables.semitoneRatioTable[truncClamped(48.0f * pitchValue, 0, 48)];
    const float detune = detuneFactor(tables, detuneValue);
    return base * transposition * detune * seqRatio;
}

// What one oscillator plays this sample.
struct OscillatorSetting {
    WaveChoice wave;
    const float *steps; // the step table row of a pulse or triangle; null for noise
    float increment;
};

// TYPE, MODE, PITCH and DETUNE lie side by side from typeIndex on, for
// either oscillator.
static_assert(kMode1 == kType1 + 1 && kPitch1 == kType1 + 2 && kDetune1 == kType1 + 3, "oscillator 1 layout");
static_assert(kMode2 == kType2 + 1 && kPitch2 == kType2 + 2 && kDetune2 == kType2 + 3, "oscillator 2 layout");
inline OscillatorSetting readOscillator(const EngineTables &tables, const ParameterBlock &block, int typeIndex,
                                        float base, float seqRatio)
{
    const WaveChoice wave = chooseWave(block.get(typeIndex), block.get(typeIndex + 1));
    const float *steps = wave.type < kNoiseType ? oscillatorStepTable.steps[wave.type][wave.mode] : nullptr;
    return {wave, steps,
            oscillatorIncrement(tables, base, block.get(typeIndex + 2), block.get(typeIndex + 3), seqRatio)};
}

inline float oscillatorSample(const EngineTables &tables, const OscillatorSetting &osc, float phase, float noisePhase,
                              float noiseValue)
{
    if (osc.steps) return osc.steps[maskedIndex(phase, kNumWaveSteps - 1)];
    if (osc.wave.mode == 0) return noiseValue;
    // Most masks are not 2^n - 1: AND-ing them is part of the chip's sound.
    return noiseSample(maskedIndex(noisePhase, tables.noisePeriodMask[osc.wave.mode]));
}

// velocity x MASTER / 127.
inline float voiceAmplitude(int32_t velocity, float master)
{
    return static_cast<float>(static_cast<double>(velocity) * static_cast<double>(finiteOrZero(master)) *
                              0.007874015748031496);
}

// The phase wraps by one cycle at most per sample, whatever the increment.
// The noise phase runs whatever the type, so a switch to noise continues it.
inline void advanceOscillator(const EngineTables &tables, RandomSource &random, const OscillatorSetting &osc,
                              float &phase, float &noisePhase, float &noiseValue)
{
    phase += osc.increment;
    if (phase >= kWaveCycle) phase -= kWaveCycle;
    noisePhase += osc.increment;
    if (osc.wave.mode == 0) {
        if (noisePhase >= 1.0f) {
            noisePhase -= 1.0f;
            noiseValue = random.nextTernary();
        }
    } else {
        const float period = tables.noisePeriod[osc.wave.mode];
        if (noisePhase >= period) noisePhase -= period;
    }
}
