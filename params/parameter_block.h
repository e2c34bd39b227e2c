// One set of the instrument's 100 parameter values. Each value is read and
// written on its own by the user-interface and audio threads, so each is an
// individually atomic float; no group of values is ever consistent.
#pragma once

#include <atomic>

constexpr int kNumParams = 100;
constexpr int kNumPrograms = 128;
constexpr int kNumKeyClasses = 12;

class ParameterBlock {
public:
    float get(int index) const { return values[index].load(std::memory_order_relaxed); }
    void set(int index, float value) { values[index].store(value, std::memory_order_relaxed); }

private:
    std::atomic<float> values[kNumParams]{};
};
