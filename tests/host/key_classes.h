// Settings of one key class, made the way the editor makes them: through
// the program of the same number.
#pragma once

#include "params/parameter_table.h"
#include "tests/host/test_host.h"

// Sets a parameter of key class k (0..11) through program k; leaves
// program k current.
inline void setKeyClass(testhost::TestHost &host, int keyClass, VstInt32 index, float value)
{
    host.dispatch(effSetProgram, 0, keyClass);
    host.setParameter(index, value);
}

inline void setAllKeyClasses(testhost::TestHost &host, VstInt32 index, float value)
{
    for (int k = 0; k < kNumKeyClasses; ++k)
        setKeyClass(host, k, index, value);
}
