// One program: a full parameter block and a name of at most 24 characters.
#pragma once

#include "params/parameter_block.h"

constexpr int kProgramNameLength = 24;

struct ProgramRecord {
    ParameterBlock params;
    char name[kProgramNameLength + 1]; // always terminated
};
