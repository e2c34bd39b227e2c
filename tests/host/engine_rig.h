// The sound engine driven directly, without a plug-in around it: for the
// engine's tests and its benchmark.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sound_engine.h"
#include "params/parameter_table.h"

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
