// A small, fast generator with a fixed seed: the same draws on every build
// and every run, no lock, no shared state.
#pragma once

#include <cstdint>

class RandomSource {
public:
    constexpr explicit RandomSource(uint32_t seed = kDefaultSeed) : state(seed) {}

    void reseed(uint32_t seed) { state = seed; }

    // xorshift32: full period over the non-zero states.
    constexpr uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // -1, 0 or +1 with equal probability, from the top bits of one draw.
    constexpr float nextTernary()
    {
        const uint32_t outcome = static_cast<uint32_t>((static_cast<uint64_t>(next()) * 3u) >> 32);
        return static_cast<float>(static_cast<int>(outcome) - 1);
    }

    static constexpr uint32_t kDefaultSeed = 0x4b373753u;

private:
    uint32_t state;
};
