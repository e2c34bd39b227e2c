// Helpers for the sound engine's tests: an engine rig that drives the engine
// directly with its own parameter blocks, and a host fixture that plays the
// built plug-in and measures what it renders.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sound_engine.h"
#include "params/parameter_table.h"
#include "tests/host/audio_analysis.h"
#include "tests/host/key_classes.h"
#include "tests/host/test_host.h"
#include "tests/plugin_fixture.h"

// The thirteen blocks at their stored defaults, an engine playing them, and
// a count of the meter reports it leaves.
class EngineRig : public LevelMeterSink {
public:
    EngineRig() : engine(*this, currentBlock, keyClassBlocks)
    {
        for (int index = 0; index < kNumParams; ++index)
            setEverywhere(index, storedDefault(index));
    }

    void storeLevelMeters(float left, float right) override
    {
        ++meterReports;
        currentBlock.set(kLeftLevelMonitor, left);
        currentBlock.set(kRightLevelMonitor, right);
    }

    static float storedDefault(int index)
    {
        if (index == kRepeatStep) return 1.0f / 32.0f;
        if (index >= kFirstNoteStep && index <= kLastNoteStep) return 13.0f / 25.0f;
        return kParameterTable[index].defaultValue;
    }

    void setEverywhere(int index, float value)
    {
        currentBlock.set(index, value);
        for (ParameterBlock &block : keyClassBlocks)
            block.set(index, value);
    }

    void midi(unsigned char status, unsigned char data1, unsigned char data2, int32_t deltaFrames = 0)
    {
        engine.processMidi({status, data1, data2, deltaFrames});
    }
    void noteOn(int note, int velocity = 127, int32_t deltaFrames = 0)
    {
        midi(0x90, static_cast<unsigned char>(note), static_cast<unsigned char>(velocity), deltaFrames);
    }
    void noteOff(int note) { midi(0x80, static_cast<unsigned char>(note), 64); }

    // Renders frames in blocks; returns the left channel.
    std::vector<float> render(int frames, int blockSize = 512)
    {
        std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
        for (int done = 0; done < frames; done += blockSize) {
            const int count = frames - done < blockSize ? frames - done : blockSize;
            float *outputs[2] = {left.data() + done, right.data() + done};
            engine.processReplacing(outputs, count);
        }
        lastRight = right;
        return left;
    }

    ParameterBlock currentBlock;
    ParameterBlock keyClassBlocks[kNumKeyClasses];
    SoundEngine engine;
    int meterReports = 0;
    std::vector<float> lastRight;
};

// Oscillator 1 alone and untuned, at full level: a clean wave for pitch
// and shape measurements.
inline void soloOscillator1(testhost::TestHost &host, int keyClass)
{
    setKeyClass(host, keyClass, kBalance, 0.0f);
    setKeyClass(host, keyClass, kDetune1, 0.5f);
    setKeyClass(host, keyClass, kMaster, 1.0f);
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
