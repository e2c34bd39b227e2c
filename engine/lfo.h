// The per-voice LFO and the three things it modulates: detune (or the
// envelope does), level and pan. A depth knob is bipolar: its centre gives
// no modulation, each end full modulation, the lower half inverted.
#pragma once

#include <cstdint>
#include <emmintrin.h>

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

// While the LFO waits: counts the delay; true on the step that ends it.
inline bool lfoDelayEnds(const LfoPlan &plan, float &phase)
{
    phase += 1.0f;
    if (!(phase > plan.delayLimit)) return false;
    phase = 0.0f;
    return true;
}

// While it runs: the value at phase, which then moves on.
inline float lfoRunningValue(const LfoPlan &plan, float &phase)
{
    const float value = plan.shape[maskedIndex(phase, kLfoPhaseMask)];
    phase += plan.increment;
    if (phase >= static_cast<float>(kLfoTableLength)) phase -= static_cast<float>(kLfoTableLength);
    return value;
}

// Holds 1 through the delay, then reads its table; an LFO in neither state
// stands still.
inline void stepLfo(const LfoPlan &plan, Voice &voice)
{
    if (voice.lfoState == kLfoWaiting) {
        voice.lfoValue = 1.0f;
        if (lfoDelayEnds(plan, voice.lfoPhase)) voice.lfoState = kLfoRunning;
    } else if (voice.lfoState == kLfoRunning) {
        voice.lfoValue = lfoRunningValue(plan, voice.lfoPhase);
    }
}

// Runs the LFO for steps steps: each one's value and whether it runs
// (all ones) after the step; the step that ends the delay already runs,
// still with the value 1.
inline void runLfo(const LfoPlan &plan, Voice &voice, float *__restrict values, uint32_t *__restrict running,
                   int32_t steps)
{
    int32_t step = 0;
    float phase = voice.lfoPhase;
    float value = voice.lfoValue;
    if (voice.lfoState == kLfoWaiting) {
        while (step < steps) {
            value = 1.0f;
            values[step] = value;
            const bool ends = lfoDelayEnds(plan, phase);
            running[step++] = ends ? ~0u : 0u;
            if (ends) {
                voice.lfoState = kLfoRunning;
                break;
            }
        }
    }
    const uint32_t runs = voice.lfoState == kLfoRunning ? ~0u : 0u;
    for (; step < steps; ++step) {
        if (runs) value = lfoRunningValue(plan, phase);
        values[step] = value;
        running[step] = runs;
    }
    voice.lfoPhase = phase;
    voice.lfoValue = value;
}

// Four steps at once, from the LFO's values and whether it ran (all ones).

// The level factor: 0..2 with full depth; 1 when off or still waiting.
inline __m128 levelFactors(const ModulationPlan &plan, __m128 values, __m128 running)
{
    const __m128 one = _mm_set1_ps(1.0f);
    if (!plan.levelOn) return one;
    return selectLanes(running, _mm_add_ps(_mm_mul_ps(_mm_set1_ps(plan.levelSwing), values), one), one);
}

// PAN on its grid, used as it stands; the swing of the pan modulation, by
// up to +-0.5 inside 0..1, is kept inside 0..1. A swing that is no number
// (an endless depth times an LFO value of 0) reads as the left end.
inline __m128 panPositions(const ModulationPlan &plan, __m128 values, __m128 running)
{
    const __m128 centre = _mm_set1_ps(plan.panCentre);
    if (!plan.panOn) return centre;
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 swing = _mm_mul_ps(_mm_set1_ps(plan.panReach), values);
    __m128 pan = plan.panUpright ? _mm_add_ps(centre, swing) : _mm_sub_ps(centre, swing);
    pan = _mm_and_ps(_mm_cmpge_ps(pan, _mm_setzero_ps()), pan);
    pan = selectLanes(_mm_cmpgt_ps(pan, one), one, pan);
    return selectLanes(running, pan, centre);
}

// What the detune does to the base increment, from the LFO value, its state
// and the envelope level the previous sample left: base x factor, or base /
// factor where divides (all ones) and the pitch goes down. A factor of 1
// leaves the base as it is.
inline void detuneShifts(const ModulationPlan &plan, __m128 values, __m128 running, __m128 envLevels, __m128 &factors,
                         __m128 &divides)
{
    const ModulationDepth depth = plan.detuneDepth;
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 magnitude = _mm_set1_ps(depth.magnitude);
    switch (plan.detuneSource) {
    case kDetuneByLfo: {
        const __m128 unipolar = _mm_mul_ps(_mm_add_ps(values, one), half);
        const __m128 swing = depth.upright ? unipolar : _mm_sub_ps(one, unipolar);
        const __m128 rises = _mm_cmpge_ps(swing, half);
        const __m128 up = _mm_add_ps(one, _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(swing, half), two), magnitude));
        const __m128 down = _mm_add_ps(one, _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(half, swing), two), magnitude));
        factors = selectLanes(running, selectLanes(rises, up, down), one);
        divides = _mm_andnot_ps(rises, running);
        return;
    }
    case kDetuneByEnvelope:
        factors = _mm_add_ps(one, _mm_mul_ps(magnitude, envLevels));
        divides = depth.upright ? _mm_setzero_ps() : _mm_cmpeq_ps(one, one);
        return;
    default: // off, the usual case
        factors = one;
        divides = _mm_setzero_ps();
    }
}

// One sample at a time: the same rules on the first lane.

inline __m128 lfoRunningMask(const Voice &voice)
{
    return _mm_castsi128_ps(_mm_cvtsi32_si128(voice.lfoState == kLfoRunning ? -1 : 0));
}

// Uses the LFO value and envelope level the previous sample left.
inline float modulateDetune(const ModulationPlan &plan, const Voice &voice, float base)
{
    if (plan.detuneSource == kDetuneOff) return base;
    __m128 factors, divides;
    detuneShifts(plan, _mm_set_ss(voice.lfoValue), lfoRunningMask(voice), _mm_set_ss(voice.envLevel), factors, divides);
    const float factor = _mm_cvtss_f32(factors);
    return (_mm_movemask_ps(divides) & 1) ? base / factor : base * factor;
}

inline float levelFactor(const ModulationPlan &plan, const Voice &voice)
{
    if (!plan.levelOn) return 1.0f;
    return _mm_cvtss_f32(levelFactors(plan, _mm_set_ss(voice.lfoValue), lfoRunningMask(voice)));
}

inline float panPosition(const ModulationPlan &plan, const Voice &voice)
{
    if (!plan.panOn) return plan.panCentre;
    return _mm_cvtss_f32(panPositions(plan, _mm_set_ss(voice.lfoValue), lfoRunningMask(voice)));
}
