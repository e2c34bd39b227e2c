// Everything one voice's step derives from its key-class block, its note,
// its velocity and the rate: table rows, clamped indices, increments,
// lengths and constants. Built once per block, and kept while none of its
// inputs changes, with the very expressions, operand order and types the
// step would otherwise evaluate each sample, so the values are the same.
#pragma once

#include <cstdint>

#include "engine/engine_tables.h"
#include "engine/envelope.h"
#include "engine/glide.h"
#include "engine/lfo.h"
#include "engine/note_sequence.h"
#include "engine/oscillator.h"
#include "engine/step_table.h"
#include "params/parameter_block.h"

struct VoicePlan {
    float octaveFrequency;
    OscillatorPlan osc[2];
    GlidePlan glide;
    EnvelopePlan envelope;
    LfoPlan lfo;
    ModulationPlan modulation;
    SequencePlan sequence;
    float balance;
    float oneMinusBalance;
    float amplitude; // velocity x MASTER / 127

    // For a steady voice with both oscillators on the step table: the rows
    // times 1 - BALANCE and BALANCE (the products the step forms), and
    // whether a frame's sum may reach 1 in magnitude or not be finite.
    float balancedSteps[2][kNumWaveSteps];
    bool mayExceedOne;
};

// The inputs a plan was built from.
struct PlanInputs {
    const ParameterBlock *block = nullptr;
    int32_t note = -1;
    int32_t velocity = -1;
    float rate = 0.0f;

    bool operator==(const PlanInputs &other) const
    {
        return block == other.block && note == other.note && velocity == other.velocity && rate == other.rate;
    }
};

struct EngineRates {
    float rate;
    float lfoPhaseScale;
    float seqPhaseScale;
};

void buildVoicePlan(VoicePlan &plan, const EngineTables &tables, const ParameterBlock &block, float octaveFrequency,
                    int32_t velocity, const EngineRates &rates);

// Whether the plan lets a lone sustaining voice keep its increments, level
// and pan for a whole block: no modulation, no sequence, no noise read.
inline bool allowsSteadiness(const VoicePlan &plan)
{
    return plan.modulation.detuneSource == kDetuneOff && !plan.modulation.levelOn && !plan.modulation.panOn &&
           !plan.sequence.on && plan.osc[0].steps && plan.osc[1].steps;
}
