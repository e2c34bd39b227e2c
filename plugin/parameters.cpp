// Parameter storage: the current block, the current program's record and,
// for programs 0..11, the key-class block that program feeds.
#include <cmath>
#include <cstdint>

#include "params/parameter_table.h"
#include "plugin/VstXSynth.h"

namespace {

bool isNoteStep(VstInt32 index)
{
    return index >= kFirstNoteStep && index <= kLastNoteStep;
}

// trunc(value × steps + 1) / divisor in double precision, exact for every
// float; truncating in double keeps NaN, infinities and huge values defined.
float quantise(float value, double steps, double divisor)
{
    return static_cast<float>(std::trunc(static_cast<double>(value) * steps + 1.0) / divisor);
}

float storedValue(VstInt32 index, float value)
{
    if (index == kRepeatStep) return quantise(value, 31.0, 32.0);
    if (isNoteStep(index)) return quantise(value, 24.0, 25.0);
    return value;
}

// CCNo MON and VALUE MON for a parameter with a controller; STEP MON and
// NOTE MON for a sequence step. Never in a key-class block.
inline void updateMonitors(VstInt32 index, float stored, ParameterBlock &block)
{
    const int controller = kParameterTable[index].controller;
    if (controller != kNoController) {
        block.set(kValueMonitor, stored);
        block.set(kControllerMonitor, static_cast<float>(controller / 127.0));
    }
    if (isNoteStep(index)) {
        block.set(kNoteMonitor, stored);
        block.set(kStepMonitor, static_cast<float>(index - (kFirstNoteStep - 1)) / 32.0f);
    }
}

} // namespace

void VstXSynth::setParameter(VstInt32 index, float value)
{
    if (static_cast<uint32_t>(index) > kNumParams - 1 || !programs) return;
    // Read once: a program change on another thread may move it meanwhile.
    storeParameter(curProgram, index, value);
}

void VstXSynth::storeParameter(int program, int index, float value)
{
    const float stored = storeInProgram(program, index, value);
    currentBlock.set(index, stored);
    updateMonitors(index, stored, currentBlock);
}

float VstXSynth::storeInProgram(int program, int index, float value)
{
    ParameterBlock &programBlock = programs[program].params;
    const float stored = storedValue(index, value);
    if (program <= kNumKeyClasses - 1) keyClassBlocks[program].set(index, stored);
    programBlock.set(index, stored);
    updateMonitors(index, stored, programBlock);
    return stored;
}

void VstXSynth::restoreKeyClasses()
{
    // The current block then takes every value of the chosen program, so
    // what these would leave there is never seen.
    for (int keyClass = 0; keyClass < kNumKeyClasses; ++keyClass)
        for (int index = 0; index < kNumParams; ++index)
            storeInProgram(keyClass, index, programs[keyClass].params.get(index));
}

// The render loop's meters, every block on the audio thread: stored where
// setParameter stores them, with no controller and no quantising to look up.
void VstXSynth::storeLevelMeters(float left, float right)
{
    if (!programs) return;
    const VstInt32 program = curProgram;
    ParameterBlock *const blocks[] = {&currentBlock, &programs[program].params,
                                      program <= kNumKeyClasses - 1 ? &keyClassBlocks[program] : nullptr};
    for (ParameterBlock *block : blocks)
        if (block) {
            // No sound derives from them: stored without noting a change.
            block->setUnnoted(kLeftLevelMonitor, left);
            block->setUnnoted(kRightLevelMonitor, right);
        }
}

float VstXSynth::getParameter(VstInt32 index)
{
    if (index < 0 || index > kNumParams - 1) return 0.0f;
    return currentBlock.get(index);
}

void VstXSynth::getParameterName(VstInt32 index, char *text)
{
    if (static_cast<uint32_t>(index) > kNumParams - 1) return;
    copyBoundedString(text, kParameterTable[index].name, kVstMaxParamStrLen);
}

void VstXSynth::getParameterLabel(VstInt32, char *text)
{
    text[0] = 0;
}

void VstXSynth::getParameterDisplay(VstInt32, char *text)
{
    text[0] = 0;
}
