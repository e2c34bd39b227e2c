// What the bank text form adds to the instrument's parameter table: the
// panel each parameter belongs to. Names and fresh-program values are the
// table's own (kParameterTable).
#pragma once

#include "params/instrument_identity.h"
#include "params/parameter_table.h"

namespace k77s {

constexpr int kUnusedCount = kNumParams - kFirstUnused;

// Where a parameter sits in the text form: on the program itself, in its
// [program.lfo] or [program.sequence] table, or in one of the two lists.
enum class TextGroup { program, lfo, sequence, noteList, unusedList };

TextGroup textGroup(int index);

} // namespace k77s
