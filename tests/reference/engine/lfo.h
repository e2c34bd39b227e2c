// The per-voice LFO and the three things it modulates: detune (or the
// envelope does), level and pan. A depth knob is bipolar: its centre gives
// no modulation, each end full modulation, the lower half inverted.
#pragma once

#include "engine/engine_math.h"
#include "engine/engine_tables.h"
#include "engine/knob_grid.h"
#include "engine/voice_state.h"
#include "params/parameter_block.h"
#include "params/parameter_table.h"

constexpr int kLfoPhaseMask = kLfoTableLength - 1;

// Uses the LFO value and envelope level the previous sample left.
inline float modulateDetune(const EngineTables &tables, const ParameterBlock &block, const Voice &voice, float base)
{
    const float mode = block.get(kModDetune);
    if (!(mode > 0.0f)) return base; // off, the usual case
    if (mode < 1.0f) {
        if (voice.lfoState != kLfoRunning) return base;
        const ModulationDepth depth = modulationDepth(tables, block.get(kDetuneDepth));
        const float unipolar = (voice.lfoValue + 1.0f) * 0.5f;
        const float swing = depth.upright ? unipolar : 1.0f - unipolar;
        if (swing >= 0.5f) return base * (1.0f + (swing - 0.5f) * 2.0f * depth.magnitude);
        return base / (1.0f + (0.5f - swing) * 2.0f * depth.magnitude);
    }
    if (mode == 1.0f) {
        const ModulationDepth depth = modulationDepth(tables, block.get(kDetuneDepth));
        const float factor = 1.0f + depth.magnitude * voice.envLevel;
        return depth.upright ? base * factor : base / factor;
    }
    return base;
}

// Holds 1 through the delay, then reads the square (TYPE exactly 0) or the
// triangle at 16 x (SPEED + 0.1)^2 Hz.
inline void stepLfo(const EngineTables &tables, const ParameterBlock &block, float sampleRate, float lfoPhaseScale,
                    Voice &voice)
{
    if (voice.lfoState == kLfoWaiting) {
        voice.lfoValue = 1.0f;
        voice.lfoPhase += 1.0f;
        if (voice.lfoPhase > finiteOrNearestEnd(block.get(kLfoDelay)) * sampleRate) {
            voice.lfoPhase = 0.0f;
            voice.lfoState = kLfoRunning;
        }
    } else if (voice.lfoState == kLfoRunning) {
        const float *shape = block.get(kLfoType) == 0.0f ? tables.squareTable : tables.triangleTable;
        voice.lfoValue = shape[maskedIndex(voice.lfoPhase, kLfoPhaseMask)];
        const float speed = block.get(kLfoSpeed) + 0.1f;
        voice.lfoPhase += lfoPhaseScale * (speed * speed) * 16.0f;
        if (voice.lfoPhase >= static_cast<float>(kLfoTableLength))
            voice.lfoPhase -= static_cast<float>(kLfoTableLength);
    }
}

// 0..2 with full depth; 1 when off or still waiting.
inline float levelFactor(const EngineTables &tables, const ParameterBlock &block, const Voice &voice)
{
    if (block.get(kModLevel) != 1.0f || voice.lfoState != kLfoRunning) return 1.0f;
    const ModulationDepth depth = modulationDepth(tables, block.get(kLevelDepth));
    const float swing = depth.upright ? depth.magnitude : -depth.magnitude;
    return swing * voice.lfoValue + 1.0f;
}

// PAN on its grid, used as it stands; the swing of the pan modulation, by
// up to +-0.5 inside 0..1, is kept inside 0..1. A swing that is no number
// (an endless depth times an LFO value of 0) reads as the left end.
inline float panPosition(const EngineTables &tables, const ParameterBlock &block, const Voice &voice)
{
    const float centre = gridValue(tables, block.get(kPan));
    if (block.get(kModPan) != 1.0f || voice.lfoState != kLfoRunning) return centre;
    const ModulationDepth depth = modulationDepth(tables, block.get(kPanDepth));
    const float reach = 0.5f * depth.magnitude;
    const float pan = depth.upright ? centre + reach * voice.lfoValue : centre - reach * voice.lfoValue;
    if (!(pan >= 0.0f)) return 0.0f;
    if (pan > 1.0f) return 1.0f;
    return pan;
}
