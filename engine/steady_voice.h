// The common case, rendered on its own path: one voice sounds, it holds its
// sustain, and nothing moves its pitch, level or pan (no glide under way, no
// modulation, no sequence, both oscillators on the step table). Its
// increments, level and pan are then constant for the rest of the block;
// only the phases, the LFO, the noise phases with their draws and the meters
// move, each as the voice step would move it.
#pragma once

#include <cstdint>
#include <xmmintrin.h>

#include "engine/random_source.h"
#include "engine/voice_plan.h"
#include "engine/voice_state.h"

// Whether voice, with glide and its plan, is steady right now.
bool isSteady(const Voice &voice, const VoicePlan &plan, const Glide &glide);

struct SteadyOutput {
    float *left;
    float *right;
    int32_t first; // the frames first..frames-1 are rendered
    int32_t frames;
};

// Renders the rest of the block of a steady voice with the increments its
// step computes, and leaves the voice, the noise source and the meters as
// that many steps would.
void renderSteadyVoice(const VoicePlan &plan, float increment1, float increment2, Voice &voice, RandomSource &random,
                       const SteadyOutput &output, __m128 &meters, float meterFall);
