// One set of the instrument's 100 parameter values. Each value is read and
// written on its own by the user-interface and audio threads, so each is an
// individually atomic float; no group of values is ever consistent. A block
// also notes that it changed, for the one reader that derives values from
// it (the sound engine's voice plans).
#pragma once

#include <atomic>

constexpr int kNumParams = 100;
constexpr int kNumPrograms = 128;
constexpr int kNumKeyClasses = 12;

class ParameterBlock {
public:
    float get(int index) const { return values[index].load(std::memory_order_relaxed); }
    // The change is noted after the value is in place, with plain stores
    // (a program change makes 1300 of them).
    void set(int index, float value)
    {
        values[index].store(value, std::memory_order_relaxed);
        changed.store(true, std::memory_order_release);
    }
    // For values nothing is derived from: the level meters, which the audio
    // thread writes every block.
    void setUnnoted(int index, float value) { values[index].store(value, std::memory_order_relaxed); }
    // True once after any change; the values stored before it are then seen.
    bool takeChange() const
    {
        return changed.load(std::memory_order_relaxed) && changed.exchange(false, std::memory_order_acquire);
    }

private:
    std::atomic<float> values[kNumParams]{};
    mutable std::atomic<bool> changed{true};
};
