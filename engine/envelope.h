// The seven-state amplitude envelope with its release tail. Lengths are kept
// in double precision: a length rounded to float can gain or lose a whole
// sample against the count (an attack of 40627.999 samples must not last
// 40629).
#pragma once

#include "engine/engine_math.h"
#include "engine/engine_tables.h"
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

// EDGE: 10 us .. about 10 ms, added to attack, decay and release.
inline double edgeLength(float edge, float sampleRate)
{
    return (static_cast<double>(finiteOrNearestEnd(edge)) * 0.01f + 0.00001f) * sampleRate;
}

// ATTACK, DECAY or RELEASE (up to a second) plus the edge time.
inline double timedLength(const ParameterBlock &block, int timeIndex, float sampleRate)
{
    const double time = finiteOrNearestEnd(block.get(timeIndex));
    return time * sampleRate + edgeLength(block.get(kEdge), sampleRate);
}

inline float sustainLevel(const ParameterBlock &block)
{
    return finiteOrZero(block.get(kSustain));
}

// The level the tail holds: SUSTAIN x 2 x REV RATIO on its grid.
inline float tailLevel(const EngineTables &tables, const ParameterBlock &block)
{
    const float ratio = gridValue(tables, block.get(kReverbRatio));
    return 2.0f * sustainLevel(block) * ratio;
}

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

// Counts one sample; true when the state's length is used up.
inline bool countEnvelope(Voice &voice, float count, double length)
{
    voice.envCount = count + 1.0f;
    return voice.envCount > length;
}

inline void enterEnvelopeState(Voice &voice, int32_t state)
{
    voice.envState = state;
    voice.envCount = 0.0f;
}

// One sample of the envelope. A voice whose release or fade runs out stops
// here; it still sounds the level computed in this step.
inline void stepEnvelope(const EnvelopePlan &plan, Voice &voice)
{
    // A held note spends nearly all its life here.
    if (voice.envState == kEnvSustain) {
        voice.envLevel = plan.sustain;
        return;
    }
    const float count = voice.envCount;
    const float start = voice.releaseLevel;
    switch (voice.envState) {
    case kEnvAttack: {
        const double length = plan.attackLength;
        voice.envLevel = static_cast<float>(count / length);
        if (countEnvelope(voice, count, length)) enterEnvelopeState(voice, kEnvDecay);
        break;
    }
    case kEnvDecay: {
        voice.envLevel = static_cast<float>(1.0 - plan.decaySlope * count);
        if (countEnvelope(voice, count, plan.decayLength)) enterEnvelopeState(voice, kEnvSustain);
        break;
    }
    case kEnvRelease: {
        const double length = plan.releaseLength;
        voice.envLevel = static_cast<float>(start - start / length * count);
        if (countEnvelope(voice, count, length)) voice.voiceActive = false;
        break;
    }
    case kEnvTailApproach: {
        const double length = plan.edgeLength;
        voice.envLevel = static_cast<float>(start + (plan.tailLevel - start) / length * count);
        if (countEnvelope(voice, count, length)) enterEnvelopeState(voice, kEnvTailHold);
        break;
    }
    case kEnvTailHold: {
        voice.envLevel = plan.tailLevel;
        if (countEnvelope(voice, count, plan.releaseLength)) {
            enterEnvelopeState(voice, kEnvFade);
            voice.releaseLevel = voice.envLevel;
        }
        break;
    }
    case kEnvFade: {
        const double length = plan.edgeLength;
        voice.envLevel = static_cast<float>(start - start / length * count);
        if (countEnvelope(voice, count, length)) voice.voiceActive = false;
        break;
    }
    default: break;
    }
}
