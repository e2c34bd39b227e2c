// The seven-state amplitude envelope with its release tail. Lengths are
// recomputed from the key-class block at every step, so knob moves act
// within one sample. They are kept in double precision: a length rounded to
// float can gain or lose a whole sample against the count (an attack of
// 40627.999 samples must not last 40629).
#pragma once

#include "engine/engine_math.h"
#include "engine/engine_tables.h"
#include "engine/envelope_lengths.h"
#include "engine/knob_grid.h"
#include "engine/voice_state.h"
#include "params/parameter_block.h"
#include "params/parameter_table.h"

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
// here; it still sounds the level computed in this step. Each state reads
// only the parameters it needs, each once.
inline void stepEnvelope(const EngineTables &tables, const ParameterBlock &block, float sampleRate, Voice &voice)
{
    // A held note spends nearly all its life here.
    if (voice.envState == kEnvSustain) {
        voice.envLevel = sustainLevel(block);
        return;
    }
    const float count = voice.envCount;
    const float start = voice.releaseLevel;
    switch (voice.envState) {
    case kEnvAttack: {
        const double length = timedLength(block, kAttack, sampleRate);
        voice.envLevel = static_cast<float>(count / length);
        if (countEnvelope(voice, count, length)) enterEnvelopeState(voice, kEnvDecay);
        break;
    }
    case kEnvDecay: {
        const double length = timedLength(block, kDecay, sampleRate);
        voice.envLevel = static_cast<float>(1.0 - (1.0 - sustainLevel(block)) / length * count);
        if (countEnvelope(voice, count, length)) enterEnvelopeState(voice, kEnvSustain);
        break;
    }
    case kEnvRelease: {
        const double length = timedLength(block, kRelease, sampleRate);
        voice.envLevel = static_cast<float>(start - start / length * count);
        if (countEnvelope(voice, count, length)) voice.voiceActive = false;
        break;
    }
    case kEnvTailApproach: {
        const double length = edgeLength(block.get(kEdge), sampleRate);
        voice.envLevel = static_cast<float>(start + (tailLevel(tables, block) - start) / length * count);
        if (countEnvelope(voice, count, length)) enterEnvelopeState(voice, kEnvTailHold);
        break;
    }
    case kEnvTailHold: {
        voice.envLevel = tailLevel(tables, block);
        if (countEnvelope(voice, count, timedLength(block, kRelease, sampleRate))) {
            enterEnvelopeState(voice, kEnvFade);
            voice.releaseLevel = voice.envLevel;
        }
        break;
    }
    case kEnvFade: {
        const double length = edgeLength(block.get(kEdge), sampleRate);
        voice.envLevel = static_cast<float>(start - start / length * count);
        if (countEnvelope(voice, count, length)) voice.voiceActive = false;
        break;
    }
    default: break;
    }
}
