// The engine's lookup tables and the oscillators' step table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>

#include "engine/engine_tables.h"
#include "engine/noise_table.h"
#include "engine/step_table.h"

namespace {

// Reads the float's bit pattern through memcpy, so a test can demand an exact encoding rather than
// a value within rounding.
uint32_t bitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Bound once, before any test runs; every test reads this instance, and the thread test below
// compares the addresses other threads get against it.
const EngineTables &tables = engineTables();

// FNV-1a over the noise table's outcomes, as the fixed-seed generator makes them.
constexpr uint32_t kNoiseTableHash = 0x82fbad4fu;

// Note 59 is the last key class of the octave below note 60, and note 119 is the last playable
// note; notes from 120 up to kNumNotes still carry a class in 0..11 but an octave frequency of
// zero.
TEST(EngineTables, NotesMapToKeyClassAndOctaveC)
{
    EXPECT_EQ(tables.keyClassOfNote[59], 11);
    EXPECT_EQ(tables.keyClassOfNote[60], 0);
    EXPECT_EQ(tables.keyClassOfNote[119], 11);
    for (int note = 120; note < kNumNotes; ++note) {
        EXPECT_GE(tables.keyClassOfNote[note], 0);
        EXPECT_LE(tables.keyClassOfNote[note], 11);
        EXPECT_EQ(tables.octaveFreqTable[note], 0.0f) << note;
    }
    // Exact powers of two times the lowest C: one exponent step per octave.
    for (int note = 0; note < kNumPlayableNotes; ++note)
        EXPECT_EQ(bitsOf(tables.octaveFreqTable[note]), 0x4102d013u + static_cast<uint32_t>(note / 12) * (1u << 23))
            << note;
    // Every note of an octave looks up the same C, so 60 and 71 read one value.
    EXPECT_EQ(tables.octaveFreqTable[60], tables.octaveFreqTable[71]);
    EXPECT_FLOAT_EQ(tables.octaveFreqTable[60], 261.62558f);
    EXPECT_FLOAT_EQ(tables.octaveFreqTable[119], 4186.0093f);
}

// One row: a table, an index into it and the float expected at that index.
struct RatioCase {
    const float *table;
    int index;
    float expected;
};

TEST(EngineTables, RatioTablesHoldRoundedPowersOfTwo)
{
    // Index 24 of the semitone table and index 12 of the inverse table are unison. A bend span m
    // adds 2^((m+1)/12) - 1, so m = 11 adds a full octave (1.0) and m = 23 adds two octaves (3.0).
    const RatioCase cases[] = {
        {tables.semitoneRatioTable, 24, 1.0f},   {tables.semitoneRatioTable, 36, 2.0f},
        {tables.semitoneRatioTable, 0, 0.25f},   {tables.semitoneRatioTable, 48, 4.0f},
        {tables.inverseSemitoneTable, 0, 2.0f},  {tables.inverseSemitoneTable, 12, 1.0f},
        {tables.inverseSemitoneTable, 24, 0.5f}, {tables.bendSpanTable, 0, 0.05946309f},
        {tables.bendSpanTable, 1, 0.12246205f},  {tables.bendSpanTable, 11, 1.0f},
        {tables.bendSpanTable, 23, 3.0f},
    };
    for (const RatioCase &row : cases)
        EXPECT_FLOAT_EQ(row.table[row.index], row.expected) << row.index;
    // EXPECT_EQ, not FLOAT_EQ: each entry must equal the double-precision power of two rounded
    // once to float.
    for (int i = 0; i < kNumSemitoneRatios; ++i)
        EXPECT_EQ(tables.semitoneRatioTable[i], static_cast<float>(std::exp2((i - 24) / 12.0))) << i;
    for (int i = 0; i < kNumInverseSemitones; ++i)
        EXPECT_EQ(tables.inverseSemitoneTable[i], static_cast<float>(std::exp2((12 - i) / 12.0))) << i;
    for (int m = 0; m < kNumBendSpans; ++m)
        EXPECT_EQ(tables.bendSpanTable[m], static_cast<float>(std::exp2((m + 1) / 12.0) - 1.0)) << m;
}

TEST(EngineTables, NoiseMasksAndTable)
{
    const int32_t masks[kNumNoiseModes] = {894885, 447442, 223720, 111859, 55929, 27964, 13981, 6990,
                                           3494,   1746,   872,    435,    217,   108,   53,    26};
    for (int m = 0; m < kNumNoiseModes; ++m)
        EXPECT_EQ(tables.noisePeriodMask[m], masks[m]);
    EXPECT_EQ(tables.noisePeriodMask[0], kNoiseTableLength - 1); // every masked index is inside

    // Indexed by value + 1, so the outcomes -1, 0 and 1 count in slots 0, 1 and 2.
    int count[3] = {0, 0, 0};
    // FNV-1a offset basis. Each step hashes the outcome 0..2 rather than the raw byte, so the hash
    // depends only on the sequence of outcomes.
    uint32_t hash = 2166136261u;
    for (int8_t step : noiseTable.steps) {
        const float value = step;
        ASSERT_TRUE(value == -1.0f || value == 0.0f || value == 1.0f) << value;
        ++count[static_cast<int>(value) + 1];
        hash = (hash ^ static_cast<uint32_t>(static_cast<int>(value) + 1)) * 16777619u;
    }
    // Each outcome must fall within half a percent of the table length of an even third.
    for (int outcome : count)
        EXPECT_NEAR(outcome, kNoiseTableLength / 3.0, kNoiseTableLength * 0.005);
    // The same table on every build and every run.
    EXPECT_EQ(hash, kNoiseTableHash);
}

// Square: +1 over the first half of 4096 entries and -1 over the second. Triangle: 0, +1 at the
// quarter, 0 at the half, -1 at three quarters, and 1/1024 per index on the way back up, so entry
// 4095 stops one step short of 0.
TEST(EngineTables, LfoShapes)
{
    EXPECT_EQ(tables.squareTable[0], 1.0f);
    EXPECT_EQ(tables.squareTable[2047], 1.0f);
    EXPECT_EQ(tables.squareTable[2048], -1.0f);
    EXPECT_EQ(tables.squareTable[4095], -1.0f);
    EXPECT_EQ(tables.triangleTable[0], 0.0f);
    EXPECT_EQ(tables.triangleTable[1024], 1.0f);
    EXPECT_EQ(tables.triangleTable[2048], 0.0f);
    EXPECT_EQ(tables.triangleTable[3072], -1.0f);
    EXPECT_EQ(tables.triangleTable[4095], -0.0009765625f);
}

// Slot 0 of the first index holds the pulse waves and slot 1 the triangles. Pulse mode m has m + 1
// high steps and starts high.
TEST(StepTable, PulseWidthsAndTriangleShapes)
{
    for (int mode = 0; mode < kNumWaveModes; ++mode) {
        int high = 0;
        for (int step = 0; step < kNumWaveSteps; ++step) {
            const float pulse = oscillatorStepTable.steps[0][mode][step];
            ASSERT_TRUE(pulse == 1.0f || pulse == -1.0f);
            high += pulse == 1.0f;
            const float triangle = oscillatorStepTable.steps[1][mode][step];
            // Triangle values times 8 must be whole, so every level is a multiple of 1/8.
            EXPECT_EQ(triangle * 8.0f, std::trunc(triangle * 8.0f)); // in eighths
        }
        EXPECT_EQ(high, mode + 1) << "pulse mode " << mode;
        EXPECT_EQ(oscillatorStepTable.steps[0][mode][0], 1.0f);
        // Every triangle reaches both peaks.
        const float *row = oscillatorStepTable.steps[1][mode];
        EXPECT_EQ(*std::max_element(row, row + kNumWaveSteps), 1.0f) << mode;
        EXPECT_EQ(*std::min_element(row, row + kNumWaveSteps), -1.0f) << mode;
    }
    // Spot checks against the listed rows, in eighths.
    const int8_t mode0[] = {8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0};
    // Mode 8 climbs from 0 to 8 eighths, falls to -8 and climbs back over the 32 steps.
    const int8_t mode8[] = {0, 1,  2,  3,  4,  5,  6,  7,  8,  7,  6,  5,  4,  3,  2,  1,
                            0, -1, -2, -3, -4, -5, -6, -7, -8, -7, -6, -5, -4, -3, -2, -1};
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ(oscillatorStepTable.steps[1][0][step] * 8.0f, mode0[step]);
    // Mode 0's last step sits at the negative peak.
    EXPECT_EQ(oscillatorStepTable.steps[1][0][31], -1.0f);
    for (int step = 0; step < 32; ++step)
        EXPECT_EQ(oscillatorStepTable.steps[1][8][step] * 8.0f, mode8[step]);
    EXPECT_EQ(oscillatorStepTable.steps[1][3][30] * 8.0f, -6.0f);
    EXPECT_EQ(oscillatorStepTable.steps[1][15][17] * 8.0f, -8.0f);
}

// Four threads ask for the tables at the same time. Each must get the address already bound to
// `tables`, so there is one instance however many threads call.
TEST(EngineTables, BuiltOncePerProcessFromAnyThread)
{
    const EngineTables *seen[4] = {};
    std::thread threads[4];
    for (int i = 0; i < 4; ++i)
        threads[i] = std::thread([&seen, i] { seen[i] = &engineTables(); });
    for (std::thread &thread : threads)
        thread.join();
    for (const EngineTables *address : seen)
        EXPECT_EQ(address, &tables);
}

} // namespace
