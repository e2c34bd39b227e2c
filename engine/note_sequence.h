// The 32-step note sequence of a key class, played by each voice from its
// own note on while MOD PIT is on.
#pragma once

#include <cstdint>

#include "engine/engine_math.h"
#include "engine/engine_tables.h"
#include "engine/voice_state.h"
#include "params/parameter_block.h"
#include "params/parameter_table.h"

constexpr int kLastSequenceStep = kNumNoteSteps - 1;

struct SequencePlan {
    bool on; // MOD PIT exactly 1
    bool repeat;
    int32_t lastStep;
    float increment; // clock steps per sample
    float ratios[kNumNoteSteps];
};

// The clock runs at 128 x (SPEED + 0.1)^2 steps per second.
inline void planSequence(SequencePlan &plan, const EngineTables &tables, const ParameterBlock &block,
                         float seqPhaseScale)
{
    plan.on = block.get(kModPitch) == 1.0f;
    if (!plan.on) return;
    for (int step = 0; step < kNumNoteSteps; ++step)
        plan.ratios[step] = tables.sequenceRatio[truncClamped(24.0f * block.get(kFirstNoteStep + step) + 1.0f, 1,
                                                              kNumSequenceLevels - 1)];
    const float speed = block.get(kSequenceSpeed) + 0.1f;
    plan.increment = seqPhaseScale * (speed * speed) * 128.0f;
    plan.lastStep = truncClamped(31.0f * block.get(kRepeatStep), 0, kLastSequenceStep);
    plan.repeat = block.get(kRepeat) > 0.0f;
}

// Reads the ratio of the current step (heard from the next sample on), then
// runs the clock.
inline void stepSequence(const SequencePlan &plan, Voice &voice)
{
    if (!plan.on) {
        // Off: no transposition, and the sequence keeps its place.
        voice.seqRatio = 1.0f;
        return;
    }
    voice.seqRatio = plan.ratios[voice.seqStep & kLastSequenceStep];
    voice.seqClock += plan.increment;
    if (voice.seqClock >= 32.0f) {
        voice.seqClock -= 32.0f;
        const int32_t next = voice.seqStep + 1;
        voice.seqStep = next;
        // Past the last step: start again, or stay on the step it was on.
        if (next > plan.lastStep) voice.seqStep = plan.repeat ? 0 : next - 1;
    }
}
