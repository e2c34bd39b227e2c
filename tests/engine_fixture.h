// Helpers for the sound engine's tests: the engine rig, and a host fixture
// that plays the built plug-in and measures what it renders.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "params/parameter_table.h"
#include "tests/host/audio_analysis.h"
#include "tests/host/engine_rig.h"
#include "tests/host/key_classes.h"
#include "tests/host/test_host.h"
#include "tests/plugin_fixture.h"

// Oscillator 1 alone and untuned, at full level: a clean wave for pitch
// and shape measurements.
inline void soloOscillator1(testhost::TestHost &host, int keyClass)
{
    setKeyClass(host.effect(), keyClass, kBalance, 0.0f);
    setKeyClass(host.effect(), keyClass, kDetune1, 0.5f);
    setKeyClass(host.effect(), keyClass, kMaster, 1.0f);
}

// The built plug-in in a test host.
using EngineHostTest = PluginTest;

// Frequency of the strongest period between minHz and maxHz, from the
// normalised autocorrelation with parabolic interpolation; robust when two
// slightly detuned oscillators beat.
inline double periodFrequency(const std::vector<float> &samples, double sampleRate, size_t begin, size_t length,
                              double minHz, double maxHz)
{
    const int shortest = static_cast<int>(sampleRate / maxHz);
    const int longest = static_cast<int>(sampleRate / minHz) + 1;
    std::vector<double> score(static_cast<size_t>(longest + 2), 0.0);
    for (int lag = shortest - 1; lag <= longest + 1; ++lag) {
        double sum = 0.0, energy = 0.0;
        for (size_t i = begin; i < begin + length; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i + static_cast<size_t>(lag)];
            energy += static_cast<double>(samples[i]) * samples[i];
        }
        score[static_cast<size_t>(lag)] = energy > 0.0 ? sum / energy : 0.0;
    }
    int best = shortest;
    for (int lag = shortest; lag <= longest; ++lag)
        if (score[static_cast<size_t>(lag)] > score[static_cast<size_t>(best)]) best = lag;
    const double a = score[static_cast<size_t>(best - 1)], b = score[static_cast<size_t>(best)],
                 c = score[static_cast<size_t>(best + 1)];
    const double denominator = a - 2.0 * b + c;
    const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return sampleRate / (best + offset);
}
