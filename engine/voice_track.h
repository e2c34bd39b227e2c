// What a voice's own envelope, LFO and note sequence give each step of a
// stretch of a block, worked out ahead of the steps that mix the voices:
// none of them hears the other voice, the glide or the noise source, so
// each runs on its own, without the others' tests in between, and what the
// LFO makes of level, pan and pitch is worked out four steps at a time.
// Entry 0 holds what the voice held before the stretch and entry i + 1 what
// step i left: step i reads its pitch inputs (from the previous sample) at
// i and its level inputs (from this one) at i + 1.
#pragma once

#include <cstdint>

#include "engine/voice_plan.h"
#include "engine/voice_state.h"

constexpr int32_t kTrackFrames = 128;
constexpr int32_t kTrackEntries = kTrackFrames + 4; // one more, rounded up to whole groups of four

struct alignas(16) VoiceTrack {
    float envLevel[kTrackEntries];
    float lfoValue[kTrackEntries];
    uint32_t lfoRunning[kTrackEntries]; // all ones while the LFO runs
    float seqRatio[kTrackEntries];
    // For step i, from entry i: the base increment times or divided by the
    // factor (divides all ones).
    float detuneFactor[kTrackEntries];
    uint32_t detuneDivides[kTrackEntries];
    // From the LFO, for step i at entry i + 1.
    float level[kTrackEntries];
    float pan[kTrackEntries];

    // For step i: the glide factor it reads, its two oscillators'
    // increments and the samples they give before they move.
    float portFactor[kTrackEntries];
    float increment1[kTrackEntries];
    float increment2[kTrackEntries];
    float sample1[kTrackEntries];
    float sample2[kTrackEntries];
};

// Runs voice's envelope, LFO and sequence for up to frames (at most
// kTrackFrames) steps into track. Answers the steps the voice takes: all of
// them, or fewer when it ends (its last step counted).
int32_t runVoiceTrack(const VoicePlan &plan, Voice &voice, int32_t frames, VoiceTrack &track);
