// A glide under way, moved by one update: the factor for the count so far,
// then the count, which ends the glide once it passes the length. A glide
// of no length (gliding false) is at the target at once.
#pragma once

#include "engine/voice_state.h"

inline void moveGlide(Glide &glide, bool gliding, float length)
{
    switch (glide.portDirection) {
    case kGlideUp:
        glide.portFactor = gliding ? glide.portStartRatio + glide.portSpan * glide.portCount / length : 1.0f;
        break;
    case kGlideDown:
        glide.portFactor = gliding ? glide.portStartRatio - glide.portSpan * glide.portCount / length : 1.0f;
        break;
    case kGlideNone: glide.portFactor = 1.0f; return;
    default: return;
    }
    glide.portCount += 1.0f;
    if (glide.portCount > length) {
        glide.portDirection = kGlideNone;
        glide.portCount = 0.0f;
    }
}
