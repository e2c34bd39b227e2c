// The glide (portamento) shared by both voices: the frequency factor moves
// linearly from the start ratio to 1 in PORT TIME^2 seconds.
#pragma once

#include "engine/engine_math.h"
#include "engine/glide_motion.h"
#include "engine/voice_state.h"
#include "params/parameter_block.h"
#include "params/parameter_table.h"

struct GlidePlan {
    bool on;      // PORT above 0
    bool gliding; // a length of at least one sample
    float length; // PORT TIME^2 x rate, in samples
};

inline GlidePlan planGlide(const ParameterBlock &block, float sampleRate)
{
    const float time = finiteOrNearestEnd(block.get(kPortTime));
    const float length = time * time * sampleRate;
    // A time so short that its length rounds to 0 is no glide: the note
    // starts at its own pitch, and the glide ends on the first update.
    return {block.get(kPort) > 0.0f, time > 0.0f && length > 0.0f, length};
}

// Runs in every sounding voice's step, so twice a sample while two sound.
inline void updateGlide(const GlidePlan &plan, Glide &glide)
{
    if (!plan.on) {
        // Off: a glide set up by a note on waits where it is.
        glide.portFactor = 1.0f;
        return;
    }
    moveGlide(glide, plan.gliding, plan.length);
}
