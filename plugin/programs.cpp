// The bank of 128 programs. Programs 0..11 also feed the twelve key classes,
// so every program change reloads them before the chosen program.
#include <cstdint>
#include <cstring>

#include "params/instrument_identity.h"
#include "params/parameter_table.h"
#include "plugin/VstXSynth.h"

namespace {

void copyProgramName(char *destination, const char *name)
{
    copyBoundedString(destination, name, kVstMaxProgNameLen);
}

} // namespace

// Gives every program each parameter's table default and the fresh name; the constructor calls it
// only when the bank was allocated, before setProgram(0).
void VstXSynth::initProgramBank()
{
    for (int program = 0; program < kNumPrograms; ++program) {
        for (int index = 0; index < kNumParams; ++index)
            programs[program].params.set(index, kParameterTable[index].defaultValue);
        copyProgramName(programs[program].name, kFreshProgramName);
    }
}

// restoreKeyClasses first stores programs 0..11 again so their records and key-class blocks are
// quantised, then curProgram moves, then every value of the chosen program goes through
// storeParameter so the current block and its monitors follow it.
void VstXSynth::setProgram(VstInt32 program)
{
    // The unsigned cast lets one test reject negatives as well: -1 becomes 4294967295.
    if (static_cast<uint32_t>(program) > kNumPrograms - 1 || !programs) return;
    restoreKeyClasses();
    curProgram = program;
    for (int index = 0; index < kNumParams; ++index)
        storeParameter(program, index, programs[program].params.get(index));
}

void VstXSynth::setProgramName(char *name)
{
    if (!name || !programs) return;
    copyProgramName(programs[curProgram].name, name);
}

void VstXSynth::getProgramName(char *name)
{
    if (!programs) {
        name[0] = 0;
        return;
    }
    copyProgramName(name, programs[curProgram].name);
}

bool VstXSynth::getProgramNameIndexed(VstInt32, VstInt32 index, char *text)
{
    if (index < 0 || index > kNumPrograms - 1 || !programs) return false;
    copyProgramName(text, programs[index].name);
    return true;
}
