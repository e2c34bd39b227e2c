// The two oscillators of a voice: what a key-class block makes of each
// (waveform, transposition, fine tuning), the sample read from the step
// table or the noise, and the phase advance.
#pragma once

#include <cstdint>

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

// One oscillator's settings as the block holds them.
struct OscillatorPlan {
    const float *steps; // the step table row of a pulse or triangle; null for noise
    int32_t mode;       // 0..15; mode 0 noise draws a fresh value per step
    float transposition;
    float detune;
    int32_t noiseMask;
    float noisePeriod; // the mask as a phase length (exact)
};

// TYPE, MODE, PITCH and DETUNE lie side by side from typeIndex on, for
// either oscillator. TYPE reads trunc(2v), MODE trunc(15v), PITCH trunc(48v)
// semitones and DETUNE its grid; values outside 0..1 stay in the tables.
static_assert(kMode1 == kType1 + 1 && kPitch1 == kType1 + 2 && kDetune1 == kType1 + 3, "oscillator 1 layout");
static_assert(kMode2 == kType2 + 1 && kPitch2 == kType2 + 2 && kDetune2 == kType2 + 3, "oscillator 2 layout");
inline OscillatorPlan planOscillator(const EngineTables &tables, const ParameterBlock &block, int typeIndex)
{
    const int type = truncClamped(2.0f * block.get(typeIndex), 0, kNoiseType);
    const int mode = truncClamped(15.0f * block.get(typeIndex + 1), 0, kNumWaveModes - 1);
    OscillatorPlan plan;
    plan.steps = type < kNoiseType ? oscillatorStepTable.steps[type][mode] : nullptr;
    plan.mode = mode;
    plan.transposition = tables.semitoneRatioTable[truncClamped(48.0f * block.get(typeIndex + 2), 0, 48)];
    plan.detune = detuneFactor(tables, block.get(typeIndex + 3));
    plan.noiseMask = tables.noisePeriodMask[mode];
    plan.noisePeriod = tables.noisePeriod[mode];
    return plan;
}

// base x transposition x fine tuning x sequence ratio.
inline float oscillatorIncrement(const OscillatorPlan &osc, float base, float seqRatio)
{
    return base * osc.transposition * osc.detune * seqRatio;
}

inline float oscillatorSample(const OscillatorPlan &osc, float phase, float noisePhase, float noiseValue)
{
    if (osc.steps) return osc.steps[maskedIndex(phase, kNumWaveSteps - 1)];
    if (osc.mode == 0) return noiseValue;
    // Most masks are not 2^n - 1: AND-ing them is part of the chip's sound.
    return noiseSample(maskedIndex(noisePhase, osc.noiseMask));
}

// velocity x MASTER / 127.
inline float voiceAmplitude(int32_t velocity, float master)
{
    return static_cast<float>(static_cast<double>(velocity) * static_cast<double>(finiteOrZero(master)) *
                              0.007874015748031496);
}

// The phase wraps by one cycle at most per sample, whatever the increment.
// The noise phase runs whatever the type, so a switch to noise continues it.
inline void advanceOscillator(RandomSource &random, const OscillatorPlan &osc, float increment, float &phase,
                              float &noisePhase, float &noiseValue)
{
    phase += increment;
    if (phase >= kWaveCycle) phase -= kWaveCycle;
    noisePhase += increment;
    if (osc.mode == 0) {
        if (noisePhase >= 1.0f) {
            noisePhase -= 1.0f;
            noiseValue = random.nextTernary();
        }
    } else {
        if (noisePhase >= osc.noisePeriod) noisePhase -= osc.noisePeriod;
    }
}
