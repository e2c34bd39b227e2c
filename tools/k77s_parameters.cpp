/*
 * Maps each parameter index to its text-form group through a table that is built once, on first
 * use.
 */
#include "tools/k77s_parameters.h"

#include <array>
#include <cstddef>

namespace k77s {

namespace {

using G = TextGroup;

struct GroupRow {
    int index;
    TextGroup group;
};

// The parameters outside the program's own table; the lists (NOTE steps,
// UNUSED) are filled in below.
constexpr GroupRow kGroupRows[] = {
    {kLfoType, G::lfo},
    {kLfoDelay, G::lfo},
    {kLfoSpeed, G::lfo},
    {kModPitch, G::sequence},
    {kModDetune, G::lfo},
    {kDetuneDepth, G::lfo},
    {kModLevel, G::lfo},
    {kLevelDepth, G::lfo},
    {kModPan, G::lfo},
    {kPanDepth, G::lfo},
    {kRepeat, G::sequence},
    {kRepeatStep, G::sequence},
    {kSequenceSpeed, G::sequence},
};

// Later writes override earlier ones: every entry starts as program, then the note-step and unused
// ranges are set, then the listed rows, so a row wins over any range it falls in.
std::array<TextGroup, kNumParams> buildGroups()
{
    std::array<TextGroup, kNumParams> groups{};
    groups.fill(G::program);
    for (int index = kFirstNoteStep; index <= kLastNoteStep; ++index)
        groups[size_t(index)] = G::noteList;
    for (int index = kFirstUnused; index < kNumParams; ++index)
        groups[size_t(index)] = G::unusedList;
    for (const GroupRow &row : kGroupRows)
        groups[size_t(row.index)] = row.group;
    return groups;
}

} // namespace

TextGroup textGroup(int index)
{
    static const std::array<TextGroup, kNumParams> groups = buildGroups();
    // at() throws std::out_of_range for an index outside 0..kNumParams-1 instead of reading past
    // the array.
    return groups.at(size_t(index));
}

} // namespace k77s
