// The floating-point mode the engine computes in, whatever mode the host's
// thread runs with: round to nearest, subnormals read as zero (DAZ) and
// flushed to zero (FTZ), every exception masked. Subnormals are slow on
// every x86 and would make the sound depend on the host's mode. The host's
// own mode is back in place when the call returns.
#pragma once

#include <xmmintrin.h>

class ScopedRenderFloatMode {
public:
    ScopedRenderFloatMode() : hostMode(_mm_getcsr()) { _mm_setcsr(kRenderMode); }
    ~ScopedRenderFloatMode() { _mm_setcsr(hostMode); }
    ScopedRenderFloatMode(const ScopedRenderFloatMode &) = delete;
    ScopedRenderFloatMode &operator=(const ScopedRenderFloatMode &) = delete;

    // FTZ (bit 15), all six exception masks (bits 7..12), DAZ (bit 6);
    // rounding bits 13..14 clear: to nearest.
    static constexpr unsigned kRenderMode = 0x8000u | 0x1F80u | 0x0040u;

private:
    unsigned hostMode;
};
