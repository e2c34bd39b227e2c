// The seven-state amplitude envelope with its release tail. Lengths are
// recomputed from the key-class block at every step, so knob moves act
// within one sample.
#pragma once

#include "engine/engine_math.h"
#include "engine/engine_tables.h"
#include "engine/voice_parameters.h"
#include "engine/voice_state.h"

// EDGE: 10 us .. about 10 ms, added to attack, decay and release.
inline float edgeLength(const VoiceParameters &params, float sampleRate)
{
    return (params.edge * 0.01f + 0.00001f) * sampleRate;
}

inline float timedLength(const VoiceParameters &params, float time, float sampleRate)
{
    return time * sampleRate + edgeLength(params, sampleRate);
}

// The level the tail holds: SUSTAIN x 2 x REV RATIO on its grid.
inline float tailLevel(const EngineTables &tables, const VoiceParameters &params)
{
    const float ratio = tables.gridLevel[truncClamped(126.0f * params.reverbRatio, 0, kGridSteps)];
    return 2.0f * params.sustain * ratio;
}

// Counts one sample; true when the state's length is used up.
inline bool countEnvelope(Voice &voice, float count, float length)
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
inline void stepEnvelope(const EngineTables &tables, const VoiceParameters &params, float sampleRate, Voice &voice)
{
    const float count = voice.envCount;
    const float start = voice.releaseLevel;
    switch (voice.envState) {
    case kEnvAttack: {
        const float length = timedLength(params, params.attack, sampleRate);
        voice.envLevel = count / length;
        if (countEnvelope(voice, count, length)) enterEnvelopeState(voice, kEnvDecay);
        break;
    }
    case kEnvDecay: {
        const float length = timedLength(params, params.decay, sampleRate);
        voice.envLevel = 1.0f - (1.0f - params.sustain) / length * count;
        if (countEnvelope(voice, count, length)) enterEnvelopeState(voice, kEnvSustain);
        break;
    }
    case kEnvSustain: voice.envLevel = params.sustain; break;
    case kEnvRelease: {
        const float length = timedLength(params, params.release, sampleRate);
        voice.envLevel = start - start / length * count;
        if (countEnvelope(voice, count, length)) voice.voiceActive = false;
        break;
    }
    case kEnvTailApproach: {
        const float length = edgeLength(params, sampleRate);
        voice.envLevel = start + (tailLevel(tables, params) - start) / length * count;
        if (countEnvelope(voice, count, length)) enterEnvelopeState(voice, kEnvTailHold);
        break;
    }
    case kEnvTailHold: {
        voice.envLevel = tailLevel(tables, params);
        if (countEnvelope(voice, count, timedLength(params, params.release, sampleRate))) {
            enterEnvelopeState(voice, kEnvFade);
            voice.releaseLevel = voice.envLevel;
        }
        break;
    }
    case kEnvFade: {
        const float length = edgeLength(params, sampleRate);
        voice.envLevel = start - start / length * count;
        if (countEnvelope(voice, count, length)) voice.voiceActive = false;
        break;
    }
    default: break;
    }
}
