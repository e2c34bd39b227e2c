// The instrument's 100 parameters as the bank text form names them: full
// names, the panel they belong to, and the value a fresh program holds.
#pragma once

#include <string>

namespace k77s {

constexpr int kK77sParameterCount = 100;
constexpr int kK77sProgramCount = 128;
constexpr const char *kK77sId = "CK77";
constexpr const char *kFreshProgramName = "No Program";

// Where a parameter sits in the text form: on the program itself, in its
// [program.lfo] or [program.sequence] table, or in one of the two lists.
enum class TextGroup { program, lfo, sequence, noteList, unusedList };

struct K77sParameter {
    int index;
    const char *name;
    TextGroup group;
    float freshValue;
};

const K77sParameter &k77sParameter(int index);

constexpr int kFirstNoteStep = 35;
constexpr int kNoteStepCount = 32;
constexpr int kFirstUnused = 73;
constexpr int kUnusedCount = 27;

} // namespace k77s
