// One program: a full parameter block and a name of at most 24 characters.
#pragma once

#include "plugin/parameter_block.h"
#include "vst/aeffect.h"

struct ProgramRecord {
    ParameterBlock params;
    char name[kVstMaxProgNameLen + 1]; // always terminated
};
