// Every parameter's name, default, controller number and kind.
#pragma once

#include "params/parameter_block.h"

enum class ParameterKind { setting, quantisedSetting, monitor, inert };

struct ParameterInfo {
    const char *name;
    float defaultValue;
    int controller; // shown by "CCNo MON" when the parameter changes; kNoController for none
    ParameterKind kind;
};

constexpr int kNoController = -1;

// Indices the instrument itself refers to.
enum ParameterIndex {
    kType1 = 0,
    kMode1 = 1,
    kPitch1 = 2,
    kDetune1 = 3,
    kType2 = 4,
    kMode2 = 5,
    kPitch2 = 6,
    kDetune2 = 7,
    kBalance = 8,
    kAttack = 9,
    kDecay = 10,
    kSustain = 11,
    kRelease = 12,
    kPan = 13,
    kMaster = 14,
    kPortTime = 15,
    kPort = 16,
    kRange = 17,
    kFourBitMode = 18,
    kEdge = 19,
    kLfoType = 20,
    kLfoDelay = 21,
    kLfoSpeed = 22,
    kModPitch = 23,
    kControllerMonitor = 24,
    kModDetune = 25,
    kDetuneDepth = 26,
    kModLevel = 27,
    kLevelDepth = 28,
    kModPan = 29,
    kPanDepth = 30,
    kValueMonitor = 31,
    kRepeat = 32,
    kRepeatStep = 33,
    kSequenceSpeed = 34,
    kFirstNoteStep = 35,
    kLastNoteStep = 66,
    kStepMonitor = 67,
    kNoteMonitor = 68,
    kLeftLevelMonitor = 69,
    kRightLevelMonitor = 70,
    kReverb = 71,
    kReverbRatio = 72,
    kFirstUnused = 73,
};

constexpr int kNumNoteSteps = kLastNoteStep - kFirstNoteStep + 1;

extern const ParameterInfo kParameterTable[kNumParams];

inline bool isMonitor(int index)
{
    return index >= 0 && index < kNumParams && kParameterTable[index].kind == ParameterKind::monitor;
}

// Visits the indices 0..count-1 in the order stored values are given back:
// every setting first, then the monitors, which every other change rewrites.
template <class Visit> void inRestoreOrder(int count, Visit visit)
{
    for (int index = 0; index < count; ++index)
        if (!isMonitor(index)) visit(index);
    for (int index = 0; index < count; ++index)
        if (isMonitor(index)) visit(index);
}
