// The oscillators' constant waveforms: 16 pulse widths and 16 stepped
// triangle shapes, 32 steps each, indexed [type][mode][step].
#pragma once

constexpr int kNumWaveTypes = 2; // pulse, stepped triangle
constexpr int kNumWaveModes = 16;
constexpr int kNumWaveSteps = 32;

struct WaveStepTable {
    float steps[kNumWaveTypes][kNumWaveModes][kNumWaveSteps];
};

extern const WaveStepTable oscillatorStepTable;
