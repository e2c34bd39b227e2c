// The glide (portamento) shared by both voices: the frequency factor moves
// linearly from the start ratio to 1 in PORT TIME^2 seconds.
#pragma once

#include "engine/engine_math.h"
#include "engine/glide_motion.h"
#include "engine/voice_state.h"
#include "params/parameter_block.h"
#include "params/parameter_table.h"

// Runs in every sounding voice's step, so twice a sample while two sound.
inline void updateGlide(const ParameterBlock &block, float sampleRate, Glide &glide)
{
    if (!(block.get(kPort) > 0.0f)) {
        // Off: a glide set up by a note on waits where it is.
        glide.portFactor = 1.0f;
        return;
    }
    const float time = finiteOrNearestEnd(block.get(kPortTime));
    const float length = time * time * sampleRate;
    // A time so short that its length rounds to 0 is no glide: the note
    // starts at its own pitch, and the glide ends on this update.
    const bool gliding = time > 0.0f && length > 0.0f;
    moveGlide(glide, gliding, length);
}
