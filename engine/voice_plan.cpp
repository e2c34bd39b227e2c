/*
 * Fills a voice plan from the block, the note's frequency, the velocity and the rates, each
 * section from its own planner, then the balance, its complement and the amplitude. When both
 * oscillators have step-table rows, it also stores those rows scaled by their balance shares and a
 * cautious test of whether a frame's sum could reach one.
 */
#include "engine/voice_plan.h"

#include <cmath>

#include "params/parameter_table.h"

namespace {

// |left|, |right| <= amplitude x (|1 - BALANCE| + |BALANCE|) x |SUSTAIN| x
// the larger pan share, with room for the roundings (steps are at most 1).
bool sumMayExceedOne(const VoicePlan &plan)
{
    const double centre = plan.modulation.panCentre;
    const double panShare = std::fmax(std::fabs(1.0 - centre), std::fabs(centre));
    const double bound =
        std::fabs(static_cast<double>(plan.amplitude)) *
        (std::fabs(static_cast<double>(plan.oneMinusBalance)) + std::fabs(static_cast<double>(plan.balance))) *
        std::fabs(static_cast<double>(plan.envelope.sustain)) * panShare * (1.0 + 0x1p-16);
    // A NaN bound fails the comparison, so it counts as possibly exceeding. For example, amplitude
    // 0.5, balance 0.5, sustain 1 and pan centre 0.5 give 0.5 × 1 × 1 × 0.5 ≈ 0.25, below 0.999.
    return !(bound < 0.999);
}

} // namespace

void buildVoicePlan(VoicePlan &plan, const EngineTables &tables, const ParameterBlock &block, float octaveFrequency,
                    int32_t velocity, const EngineRates &rates)
{
    plan.octaveFrequency = octaveFrequency;
    plan.osc[0] = planOscillator(tables, block, kType1);
    plan.osc[1] = planOscillator(tables, block, kType2);
    plan.glide = planGlide(block, rates.rate);
    plan.envelope = planEnvelope(tables, block, rates.rate);
    plan.lfo = planLfo(tables, block, rates.rate, rates.lfoPhaseScale);
    plan.modulation = planModulation(tables, block);
    planSequence(plan.sequence, tables, block, rates.seqPhaseScale);
    plan.balance = finiteOrNearestEnd(block.get(kBalance));
    plan.oneMinusBalance = 1.0f - plan.balance;
    plan.amplitude = voiceAmplitude(velocity, block.get(kMaster));

    if (plan.osc[0].steps && plan.osc[1].steps) {
        for (int step = 0; step < kNumWaveSteps; ++step) {
            plan.balancedSteps[0][step] = plan.osc[0].steps[step] * plan.oneMinusBalance;
            plan.balancedSteps[1][step] = plan.osc[1].steps[step] * plan.balance;
        }
        plan.mayExceedOne = sumMayExceedOne(plan);
    }
}
