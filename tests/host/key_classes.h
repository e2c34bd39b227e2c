// Settings of one key class, made the way the editor makes them: through
// the program of the same number.
#pragma once

#include "params/parameter_table.h"
#include "vst/aeffect.h"

// Sets a parameter of key class k (0..11) through program k; leaves
// program k current.
inline void setKeyClass(AEffect *effect, int keyClass, VstInt32 index, float value)
{
    effect->dispatcher(effect, effSetProgram, 0, keyClass, nullptr, 0.0f);
    effect->setParameter(effect, index, value);
}

// Every key class gets the value; leaves the last key class's program current.
inline void setAllKeyClasses(AEffect *effect, VstInt32 index, float value)
{
    for (int k = 0; k < kNumKeyClasses; ++k)
        setKeyClass(effect, k, index, value);
}
