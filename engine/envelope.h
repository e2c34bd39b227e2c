// The seven-state amplitude envelope with its release tail. Lengths are kept
// in double precision: a length rounded to float can gain or lose a whole
// sample against the count (an attack of 40627.999 samples must not last
// 40629).
#pragma once

#include "engine/engine_math.h"
#include "engine/engine_tables.h"
#include "engine/envelope_lengths.h"
#include "engine/knob_grid.h"
#include "engine/voice_state.h"
#include "params/parameter_block.h"
#include "params/parameter_table.h"

// The envelope's lengths (in samples) and levels from a key-class block.
struct EnvelopePlan {
    float sustain;
    double attackLength;
    double decayLength;
    double decaySlope; // (1 - SUSTAIN) / decay length, as the decay computes it
    double releaseLength;
    double edgeLength;
    float tailLevel;
};

inline EnvelopePlan planEnvelope(const EngineTables &tables, const ParameterBlock &block, float sampleRate)
{
    EnvelopePlan plan;
    plan.sustain = sustainLevel(block);
    plan.attackLength = timedLength(block, kAttack, sampleRate);
    plan.decayLength = timedLength(block, kDecay, sampleRate);
    plan.decaySlope = (1.0 - plan.sustain) / plan.decayLength;
    plan.releaseLength = timedLength(block, kRelease, sampleRate);
    plan.edgeLength = edgeLength(block.get(kEdge), sampleRate);
    plan.tailLevel = tailLevel(tables, block);
    return plan;
}

inline void enterEnvelopeState(Voice &voice, int32_t state)
{
    voice.envState = state;
    voice.envCount = 0.0f;
}

// A timed state's level at count samples into it; start is the level a
// release or fade falls from.
template <int32_t State> inline float envelopeLevel(const EnvelopePlan &plan, float start, float count)
{
    switch (State) {
    case kEnvAttack: return static_cast<float>(count / plan.attackLength);
    case kEnvDecay: return static_cast<float>(1.0 - plan.decaySlope * count);
    case kEnvRelease: return static_cast<float>(start - start / plan.releaseLength * count);
    case kEnvTailApproach: return static_cast<float>(start + (plan.tailLevel - start) / plan.edgeLength * count);
    case kEnvTailHold: return plan.tailLevel;
    default: return static_cast<float>(start - start / plan.edgeLength * count); // fade
    }
}

template <int32_t State> inline double envelopeLength(const EnvelopePlan &plan)
{
    switch (State) {
    case kEnvAttack: return plan.attackLength;
    case kEnvDecay: return plan.decayLength;
    case kEnvRelease: return plan.releaseLength;
    case kEnvTailHold: return plan.releaseLength;
    default: return plan.edgeLength; // the tail's approach and the fade
    }
}

// When a state's length is used up: the next state, or the voice's end.
template <int32_t State> inline void leaveEnvelopeState(Voice &voice)
{
    switch (State) {
    case kEnvAttack: enterEnvelopeState(voice, kEnvDecay); break;
    case kEnvDecay: enterEnvelopeState(voice, kEnvSustain); break;
    case kEnvTailApproach: enterEnvelopeState(voice, kEnvTailHold); break;
    case kEnvTailHold:
        enterEnvelopeState(voice, kEnvFade);
        voice.releaseLevel = voice.envLevel;
        break;
    default: voice.voiceActive = false; // the release or the fade ran out
    }
}

// Steps first..frames-1 in a timed state, until its length is used up:
// each counts one sample, and a count past the length (compared exactly,
// not rounded to float) ends the state. Answers the step it stopped before.
template <int32_t State>
inline int32_t runEnvelopeState(const EnvelopePlan &plan, Voice &voice, float *__restrict levels, int32_t step,
                                int32_t frames)
{
    const double length = envelopeLength<State>(plan);
    const float start = voice.releaseLevel;
    float count = voice.envCount;
    float level = voice.envLevel;
    while (step < frames) {
        level = envelopeLevel<State>(plan, start, count);
        levels[step++] = level;
        count = count + 1.0f;
        if (count > length) {
            voice.envLevel = level;
            leaveEnvelopeState<State>(voice);
            return step;
        }
    }
    voice.envCount = count;
    voice.envLevel = level;
    return step;
}

// Runs the envelope for up to frames steps, each step's level into levels.
// Answers the steps taken: all of them, or fewer when the voice ends (its
// last step counted; it still sounds the level that step computed).
inline int32_t runEnvelope(const EnvelopePlan &plan, Voice &voice, float *__restrict levels, int32_t frames)
{
    int32_t step = 0;
    while (step < frames && voice.voiceActive) {
        switch (voice.envState) {
        case kEnvSustain:
            // A held note spends nearly all its life here, until a note off
            // between blocks.
            voice.envLevel = plan.sustain;
            for (; step < frames; ++step)
                levels[step] = plan.sustain;
            break;
        case kEnvAttack: step = runEnvelopeState<kEnvAttack>(plan, voice, levels, step, frames); break;
        case kEnvDecay: step = runEnvelopeState<kEnvDecay>(plan, voice, levels, step, frames); break;
        case kEnvRelease: step = runEnvelopeState<kEnvRelease>(plan, voice, levels, step, frames); break;
        case kEnvTailApproach: step = runEnvelopeState<kEnvTailApproach>(plan, voice, levels, step, frames); break;
        case kEnvTailHold: step = runEnvelopeState<kEnvTailHold>(plan, voice, levels, step, frames); break;
        case kEnvFade: step = runEnvelopeState<kEnvFade>(plan, voice, levels, step, frames); break;
        default:
            // A state no step knows holds its level.
            for (; step < frames; ++step)
                levels[step] = voice.envLevel;
            break;
        }
    }
    return step;
}

// One sample of the envelope of a sounding voice.
inline void stepEnvelope(const EnvelopePlan &plan, Voice &voice)
{
    // A held note spends nearly all its life here.
    if (voice.envState == kEnvSustain) {
        voice.envLevel = plan.sustain;
        return;
    }
    float level;
    runEnvelope(plan, voice, &level, 1);
}
