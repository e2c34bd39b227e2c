#include "tools/k77s_parameters.h"

#include <array>

namespace k77s {

namespace {

using G = TextGroup;

constexpr float f(float numerator, float denominator)
{
    return numerator / denominator;
}

// One row per index; the lists (NOTE steps, UNUSED) are filled in below.
const K77sParameter kNamedRows[] = {
    {0, "TYPE1", G::program, 0.0f},
    {1, "MODE1", G::program, 0.2f},
    {2, "PITCH1", G::program, 0.5f},
    {3, "DETUNE1", G::program, f(59, 126)},
    {4, "TYPE2", G::program, 0.0f},
    {5, "MODE2", G::program, 0.2f},
    {6, "PITCH2", G::program, 0.5f},
    {7, "DETUNE2", G::program, f(67, 126)},
    {8, "BALANCE", G::program, 0.5f},
    {9, "ATTACK", G::program, 0.0f},
    {10, "DECAY", G::program, 0.0f},
    {11, "SUSTAIN", G::program, 1.0f},
    {12, "RELEASE", G::program, 0.0f},
    {13, "PAN", G::program, 0.5f},
    {14, "MASTER", G::program, f(100, 127)},
    {15, "PORT TIME", G::program, 0.0f},
    {16, "PORT", G::program, 0.0f},
    {17, "RANGE", G::program, f(1, 23)},
    {18, "4BIT MODE", G::program, 0.0f},
    {19, "EDGE", G::program, f(64, 127)},
    {20, "TYPE", G::lfo, 0.0f},
    {21, "DELAY", G::lfo, 0.0f},
    {22, "SPEED", G::lfo, f(64, 127)},
    {23, "MOD PIT", G::sequence, 0.0f},
    {24, "CCNo MON", G::program, 0.0f},
    {25, "MOD DET", G::lfo, 0.0f},
    {26, "DET DEP", G::lfo, 0.5f},
    {27, "MOD LEV", G::lfo, 0.0f},
    {28, "LEV DEP", G::lfo, 0.5f},
    {29, "MOD PAN", G::lfo, 0.0f},
    {30, "PAN DEP", G::lfo, 0.5f},
    {31, "VALUE MON", G::program, 0.0f},
    {32, "REPEAT", G::sequence, 0.0f},
    {33, "REP STEP", G::sequence, 0.0f},
    {34, "SPEED", G::sequence, f(64, 127)},
    {67, "STEP MON", G::program, 0.0f},
    {68, "NOTE MON", G::program, 0.0f},
    {69, "LEV L MON", G::program, 0.0f},
    {70, "LEV R MON", G::program, 0.0f},
    {71, "REVERB", G::program, 0.0f},
    {72, "REV RATIO", G::program, f(13, 126)},
};

std::array<K77sParameter, kK77sParameterCount> buildTable()
{
    std::array<K77sParameter, kK77sParameterCount> table{};
    for (int i = 0; i < kNoteStepCount; ++i)
        table[kFirstNoteStep + i] = {kFirstNoteStep + i, "NOTE", G::noteList, 0.5f};
    for (int i = 0; i < kUnusedCount; ++i)
        table[kFirstUnused + i] = {kFirstUnused + i, "UNUSED", G::unusedList, 0.0f};
    for (const K77sParameter &row : kNamedRows)
        table[row.index] = row;
    return table;
}

} // namespace

const K77sParameter &k77sParameter(int index)
{
    static const std::array<K77sParameter, kK77sParameterCount> table = buildTable();
    return table.at(size_t(index));
}

} // namespace k77s
