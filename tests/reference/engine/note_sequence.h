// The 32-step note sequence of a key class, played by each voice from its
// own note on while MOD PIT is on.
#pragma once

#include "engine/engine_math.h"
#include "engine/engine_tables.h"
#include "engine/voice_state.h"
#include "params/parameter_block.h"
#include "params/parameter_table.h"

constexpr int kLastSequenceStep = kNumNoteSteps - 1;

// Reads the ratio of the current step (heard from the next sample on), then
// runs the clock at 128 x (SPEED + 0.1)^2 steps per second.
inline void stepSequence(const EngineTables &tables, const ParameterBlock &block, float seqPhaseScale, Voice &voice)
{
    if (block.get(kModPitch) != 1.0f) {
        // Off: no transposition, and the sequence keeps its place.
        voice.seqRatio = 1.0f;
        return;
    }
    const float stepValue = block.get(kFirstNoteStep + (voice.seqStep & kLastSequenceStep));
    voice.seqRatio = tables.sequenceRatio[truncClamped(24.0f * stepValue + 1.0f, 1, kNumSequenceLevels - 1)];

    const float speed = block.get(kSequenceSpeed) + 0.1f;
    voice.seqClock += seqPhaseScale * (speed * speed) * 128.0f;
    if (voice.seqClock >= 32.0f) {
        voice.seqClock -= 32.0f;
        const int32_t next = voice.seqStep + 1;
        voice.seqStep = next;
        const int lastStep = truncClamped(31.0f * block.get(kRepeatStep), 0, kLastSequenceStep);
        // Past the last step: start again, or stay on the step it was on.
        if (next > lastStep) voice.seqStep = block.get(kRepeat) > 0.0f ? 0 : next - 1;
    }
}
