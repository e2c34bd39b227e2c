// The per-voice LFO and the three things it modulates: detune (or the
// envelope does), level and pan. A depth knob is bipolar: its centre gives
// no modulation, each end full modulation, the lower half inverted.
#pragma once

#include <cstdint>

#include "engine/engine_math.h"
#include "engine/engine_tables.h"
#include "engine/knob_grid.h"
#include "engine/voice_state.h"
#include "params/parameter_block.h"
#include "params/parameter_table.h"

constexpr int kLfoPhaseMask = kLfoTableLength - 1;

// MOD DET: off at 0 or below, by the LFO inside 0..1, by the envelope at 1.
enum DetuneSource : int32_t { kDetuneOff, kDetuneByLfo, kDetuneByEnvelope };

struct LfoPlan {
    float delayLimit; // DELAY x rate: samples to wait
    const float *shape;
    float increment; // table positions per sample
};

struct ModulationPlan {
    int32_t detuneSource;
    ModulationDepth detuneDepth;
    bool levelOn;
    float levelSwing; // the signed depth
    float panCentre;  // PAN on its grid, used as it stands
    bool panOn;
    bool panUpright;
    float panReach;
};

// Holds 1 through the delay, then reads the square (TYPE exactly 0) or the
// triangle at 16 x (SPEED + 0.1)^2 Hz.
inline LfoPlan planLfo(const EngineTables &tables, const ParameterBlock &block, float sampleRate, float lfoPhaseScale)
{
    LfoPlan plan;
    plan.delayLimit = finiteOrNearestEnd(block.get(kLfoDelay)) * sampleRate;
    plan.shape = block.get(kLfoType) == 0.0f ? tables.squareTable : tables.triangleTable;
    const float speed = block.get(kLfoSpeed) + 0.1f;
    plan.increment = lfoPhaseScale * (speed * speed) * 16.0f;
    return plan;
}

inline ModulationPlan planModulation(const EngineTables &tables, const ParameterBlock &block)
{
    ModulationPlan plan;
    const float detuneMode = block.get(kModDetune);
    plan.detuneSource = !(detuneMode > 0.0f) ? kDetuneOff
                        : detuneMode < 1.0f  ? kDetuneByLfo
                        : detuneMode == 1.0f ? kDetuneByEnvelope
                                             : kDetuneOff;
    plan.detuneDepth = modulationDepth(tables, block.get(kDetuneDepth));
    plan.levelOn = block.get(kModLevel) == 1.0f;
    const ModulationDepth levelDepth = modulationDepth(tables, block.get(kLevelDepth));
    plan.levelSwing = levelDepth.upright ? levelDepth.magnitude : -levelDepth.magnitude;
    plan.panCentre = gridValue(tables, block.get(kPan));
    plan.panOn = block.get(kModPan) == 1.0f;
    const ModulationDepth panDepth = modulationDepth(tables, block.get(kPanDepth));
    plan.panUpright = panDepth.upright;
    plan.panReach = 0.5f * panDepth.magnitude;
    return plan;
}

// Uses the LFO value and envelope level the previous sample left.
inline float modulateDetune(const ModulationPlan &plan, const Voice &voice, float base)
{
    const ModulationDepth depth = plan.detuneDepth;
    switch (plan.detuneSource) {
    case kDetuneByLfo: {
        if (voice.lfoState != kLfoRunning) return base;
        const float unipolar = (voice.lfoValue + 1.0f) * 0.5f;
        const float swing = depth.upright ? unipolar : 1.0f - unipolar;
        if (swing >= 0.5f) return base * (1.0f + (swing - 0.5f) * 2.0f * depth.magnitude);
        return base / (1.0f + (0.5f - swing) * 2.0f * depth.magnitude);
    }
    case kDetuneByEnvelope: {
        const float factor = 1.0f + depth.magnitude * voice.envLevel;
        return depth.upright ? base * factor : base / factor;
    }
    default: return base; // off, the usual case
    }
}

inline void stepLfo(const LfoPlan &plan, Voice &voice)
{
    if (voice.lfoState == kLfoWaiting) {
        voice.lfoValue = 1.0f;
        voice.lfoPhase += 1.0f;
        if (voice.lfoPhase > plan.delayLimit) {
            voice.lfoPhase = 0.0f;
            voice.lfoState = kLfoRunning;
        }
    } else if (voice.lfoState == kLfoRunning) {
        voice.lfoValue = plan.shape[maskedIndex(voice.lfoPhase, kLfoPhaseMask)];
        voice.lfoPhase += plan.increment;
        if (voice.lfoPhase >= static_cast<float>(kLfoTableLength))
            voice.lfoPhase -= static_cast<float>(kLfoTableLength);
    }
}

// 0..2 with full depth; 1 when off or still waiting.
inline float levelFactor(const ModulationPlan &plan, const Voice &voice)
{
    if (!plan.levelOn || voice.lfoState != kLfoRunning) return 1.0f;
    return plan.levelSwing * voice.lfoValue + 1.0f;
}

// PAN on its grid, used as it stands; the swing of the pan modulation, by
// up to +-0.5 inside 0..1, is kept inside 0..1. A swing that is no number
// (an endless depth times an LFO value of 0) reads as the left end.
inline float panPosition(const ModulationPlan &plan, const Voice &voice)
{
    const float centre = plan.panCentre;
    if (!plan.panOn || voice.lfoState != kLfoRunning) return centre;
    const float reach = plan.panReach;
    const float pan = plan.panUpright ? centre + reach * voice.lfoValue : centre - reach * voice.lfoValue;
    if (!(pan >= 0.0f)) return 0.0f;
    if (pan > 1.0f) return 1.0f;
    return pan;
}
