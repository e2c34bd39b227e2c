/*
 * Fills the engine's lookup tables: key classes and octave frequencies of notes, semitone ratios
 * for transposition, bend and sequences, noise periods and a noise table, LFO shapes, and the
 * knob-grid tables. buildEngineTables runs the builders in a fixed order, and buildSequenceTable
 * must come after buildRatioTables because it reads inverseSemitoneTable. engineTables builds one
 * static instance on its first call and returns that same reference on every call after.
 */
#include "engine/engine_tables.h"

#include "engine/knob_grid.h"
#include "engine/random_source.h"

namespace {

// 2^(1/12), the ratio of one equal-tempered semitone.
constexpr double kSemitone = 1.059463094359;
constexpr float kLowestC = 8.1757989f; // the C of octave 0, 440 Hz x 2^(-69/12)
constexpr int32_t kChipClock = 1789772;

void buildNoteTables(EngineTables &tables)
{
    for (int note = 0; note < kNumNotes; ++note) {
        // Notes 120..127 get a key class too, so nothing indexes past the
        // twelve blocks, but their octave is silent (0 Hz).
        tables.keyClassOfNote[note] = note % 12;
        // Holds the C of the note's octave, not the note's own pitch: note 69 lies in octave 5,
        // giving 8.1757989 x 32, about 261.6 Hz.
        tables.octaveFreqTable[note] =
            note < kNumPlayableNotes ? kLowestC * static_cast<float>(1 << (note / 12)) : 0.0f;
    }
}

void buildRatioTables(EngineTables &tables)
{
    double ratio = 1.0;
    tables.semitoneRatioTable[24] = 1.0f;
    // Index 24 is unison, 24 + k is k semitones up and 24 - k its reciprocal, so indexes 0..48
    // span two octaves down to two up. bendSpanTable[k - 1] is the fractional rise of k semitones,
    // about 1.0 for k = 12.
    for (int k = 1; k <= 24; ++k) {
        ratio *= kSemitone;
        tables.semitoneRatioTable[24 + k] = static_cast<float>(ratio);
        tables.semitoneRatioTable[24 - k] = static_cast<float>(1.0 / ratio);
        tables.bendSpanTable[k - 1] = static_cast<float>(ratio - 1.0);
    }
    ratio = 1.0;
    // This table runs the other way round: index 12 - j holds j semitones up, and 12 + j holds j
    // semitones down.
    tables.inverseSemitoneTable[12] = 1.0f;
    for (int j = 1; j <= 12; ++j) {
        ratio *= kSemitone;
        tables.inverseSemitoneTable[12 - j] = static_cast<float>(ratio);
        tables.inverseSemitoneTable[12 + j] = static_cast<float>(1.0 / ratio);
    }
}

void buildNoiseTables(EngineTables &tables)
{
    for (int mode = 0; mode < kNumNoiseModes; ++mode) {
        // The mask is clock / 2^(mode + 1) - 1 with integer division: mode 0 gives 894885 and mode
        // 1 gives 447442.
        tables.noisePeriodMask[mode] = kChipClock / (int32_t{2} << mode) - 1;
        tables.noisePeriod[mode] = static_cast<float>(tables.noisePeriodMask[mode]);
    }
    RandomSource random;
    for (float &value : tables.noiseTable)
        value = random.nextTernary();
}

void buildLfoTables(EngineTables &tables)
{
    for (int i = 0; i < kLfoTableLength; ++i) {
        const float position = static_cast<float>(i) / 1024.0f; // exact
        // Dividing by 1024 keeps the ramp exact. The triangle rises from 0 to 1 until 1024, falls
        // to -1 at 3072, then climbs back toward 0: at i = 3584 the position is 3.5, giving -0.5.
        tables.squareTable[i] = i < 2048 ? 1.0f : -1.0f;
        if (i < 1024)
            tables.triangleTable[i] = position;
        else if (i < 3072)
            tables.triangleTable[i] = 2.0f - position;
        else
            tables.triangleTable[i] = position - 4.0f;
    }
}

void buildGridTables(EngineTables &tables)
{
    for (int level = 0; level <= kGridSteps; ++level) {
        const float q = static_cast<float>(level) / static_cast<float>(kGridSteps);
        tables.gridLevel[level] = q;
        // Built from the double quotient, the same way gridQuotient feeds detuneFactorOf for
        // values outside 0..1, so the table entry and the formula agree.
        tables.detuneFactor[level] = detuneFactorOf(static_cast<double>(level) / kGridSteps);
        tables.depthMagnitude[level] = depthMagnitudeOf(q);
    }
}

void buildSequenceTable(EngineTables &tables)
{
    tables.sequenceRatio[0] = 1.0f;
    for (int m = 1; m < kNumSequenceLevels; ++m) {
        const float stored = static_cast<float>(m) / 25.0f;
        // The level is truncated into inverseSemitoneTable: m = 1 gives 24 x 0.04 = 0.96, index 0,
        // twelve semitones up; m = 13 gives 12.48, index 12, unison.
        const int index = static_cast<int>(24.0f * stored);
        tables.sequenceRatio[m] = tables.inverseSemitoneTable[index];
    }
}

} // namespace

void buildEngineTables(EngineTables &tables)
{
    buildNoteTables(tables);
    buildRatioTables(tables);
    buildNoiseTables(tables);
    buildLfoTables(tables);
    buildGridTables(tables);
    buildSequenceTable(tables);
}

const EngineTables &engineTables()
{
    // Built once per process: static locals are initialised thread-safely,
    // and the storage is static, so building cannot fail for lack of memory.
    static EngineTables tables;
    // The comma expression runs the build once inside the static initialiser, and built is never
    // read afterwards, hence the void cast.
    static const bool built = (buildEngineTables(tables), true);
    (void)built;
    return tables;
}
