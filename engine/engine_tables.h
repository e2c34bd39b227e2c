// Lookup tables shared by every instance of the instrument in the process.
// They are built once, on first use, and only read after that.
#pragma once

#include <cstdint>

constexpr int kNumNotes = 128;
constexpr int kNumPlayableNotes = 120;   // notes 120..127 have no octave of their own
constexpr int kNumSemitoneRatios = 49;   // -24..+24 semitones
constexpr int kNumInverseSemitones = 25; // -12..+12 semitones
constexpr int kNumBendSpans = 24;
constexpr int kNumNoiseModes = 16;
constexpr int kNoiseTableLength = 894886; // half the 1789772 Hz chip clock
constexpr int kLfoTableLength = 4096;
constexpr int kGridSteps = 126;        // knobs read on a grid of 127 levels
constexpr int kNumSequenceLevels = 26; // stored NOTE step m = 1..25

struct EngineTables {
    int32_t keyClassOfNote[kNumNotes];
    float octaveFreqTable[kNumNotes];
    float semitoneRatioTable[kNumSemitoneRatios];
    float inverseSemitoneTable[kNumInverseSemitones];
    float bendSpanTable[kNumBendSpans];
    int32_t noisePeriodMask[kNumNoiseModes];
    float noisePeriod[kNumNoiseModes]; // the masks as phase lengths (exact)
    float squareTable[kLfoTableLength];
    float triangleTable[kLfoTableLength];

    // Per grid level i = 0..126: i / 126, the detune factor of that level,
    // and the depth magnitude (2 |i/126 - 0.5|)^2.
    float gridLevel[kGridSteps + 1];
    float detuneFactor[kGridSteps + 1];
    float depthMagnitude[kGridSteps + 1];
    // Frequency ratio of a sequence step stored as m / 25 (index m; 0 unused).
    float sequenceRatio[kNumSequenceLevels];
};

// The process-wide tables, built on the first call (thread-safe).
const EngineTables &engineTables();

// Fills a table set from scratch; engineTables() does this once.
void buildEngineTables(EngineTables &tables);
