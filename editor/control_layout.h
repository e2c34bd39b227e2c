// Where the editor's 73 controls stand, what they show, and which entry of
// the editor's control table holds each.
#pragma once

#include <array>
#include <cstddef>

#include "params/parameter_table.h"
#include "toolkit/geometry.h"

enum class ControlKind { knob, verticalSwitch, display };

struct ControlPlacement {
    int entry; // control-table entry
    ControlKind kind;
    int tag;      // the parameter shown and set
    CRect rect;   // in window pixels
    int bitmapId; // film strip; image height = rect height
};

constexpr int kControlTableSize = 74;
constexpr int kNumControls = 73;

// Fixed entries the updates address directly.
constexpr int kFourBitModeEntry = 18; // no control: the window has none for 4BIT MODE
constexpr int kRepeatStepKnobEntry = 31;
constexpr int kRepeatStepBarEntry = 65;
constexpr int kControllerMonitorEntry = 66;
constexpr int kValueMonitorEntry = 67;
constexpr int kStepMonitorEntry = 68;
constexpr int kNoteMonitorEntry = 69;
constexpr int kLeftMeterEntry = 70;
constexpr int kRightMeterEntry = 71;

constexpr int kBackgroundBitmapId = 128;
// The control bitmaps, in the order open creates and releases them.
constexpr std::array<int, 18> kControlBitmapIds = {130, 131, 132, 133, 134, 138, 129, 135, 136,
                                                   137, 139, 140, 141, 142, 143, 144, 145, 146};

// Left edge of step switch i (0..31): four groups of eight, 20 pixels
// apart, with 4 more pixels between groups.
constexpr int stepSwitchLeft(int step)
{
    return 16 + 20 * step + 4 * (step / 8);
}

namespace layout_rows {

using K = ControlKind;

constexpr ControlPlacement kRowsBeforeSteps[] = {
    // entry, kind, parameter, rectangle (left, top, right, bottom), bitmap
    {0, K::verticalSwitch, kType1, {48, 32, 96, 80}, 129},
    {1, K::knob, kMode1, {112, 40, 144, 72}, 130},
    {2, K::knob, kPitch1, {152, 40, 184, 72}, 131},
    {3, K::knob, kDetune1, {192, 40, 224, 72}, 132},
    {4, K::verticalSwitch, kType2, {48, 104, 96, 152}, 129},
    {5, K::knob, kMode2, {112, 112, 144, 144}, 130},
    {6, K::knob, kPitch2, {152, 112, 184, 144}, 131},
    {7, K::knob, kDetune2, {192, 112, 224, 144}, 132},
    {8, K::knob, kBalance, {240, 76, 272, 108}, 132},
    {19, K::knob, kEdge, {320, 456, 352, 488}, 133},
    {9, K::knob, kAttack, {360, 456, 392, 488}, 133},
    {10, K::knob, kDecay, {400, 456, 432, 488}, 133},
    {11, K::knob, kSustain, {440, 456, 472, 488}, 133},
    {12, K::knob, kRelease, {480, 456, 512, 488}, 133},
    {72, K::verticalSwitch, kReverb, {424, 400, 440, 432}, 135},
    {73, K::knob, kReverbRatio, {480, 400, 512, 432}, 132},
    {13, K::knob, kPan, {592, 456, 624, 488}, 132},
    {14, K::knob, kMaster, {632, 456, 664, 488}, 133},
    {16, K::verticalSwitch, kPort, {168, 456, 184, 488}, 135},
    {15, K::knob, kPortTime, {224, 456, 256, 488}, 133},
    {17, K::knob, kRange, {264, 456, 296, 488}, 134},
    {20, K::verticalSwitch, kLfoType, {16, 448, 64, 496}, 136},
    {21, K::knob, kLfoDelay, {72, 456, 104, 488}, 133},
    {22, K::knob, kLfoSpeed, {112, 456, 144, 488}, 133},
    {23, K::verticalSwitch, kModPitch, {296, 112, 312, 144}, 135},
    {24, K::verticalSwitch, kModDetune, {364, 112, 380, 144}, 137},
    {25, K::knob, kDetuneDepth, {420, 112, 452, 144}, 132},
    {26, K::verticalSwitch, kModLevel, {470, 112, 486, 144}, 135},
    {27, K::knob, kLevelDepth, {526, 112, 558, 144}, 132},
    {28, K::verticalSwitch, kModPan, {576, 112, 592, 144}, 135},
    {29, K::knob, kPanDepth, {632, 112, 664, 144}, 132},
    {30, K::verticalSwitch, kRepeat, {168, 352, 184, 384}, 135},
    {kRepeatStepKnobEntry, K::knob, kRepeatStep, {224, 352, 256, 384}, 138},
    {kRepeatStepBarEntry, K::display, kRepeatStep, {16, 328, 664, 344}, 140},
    {32, K::knob, kSequenceSpeed, {264, 352, 296, 384}, 133},
};

constexpr ControlPlacement kRowsAfterSteps[] = {
    {kControllerMonitorEntry, K::display, kControllerMonitor, {544, 392, 576, 416}, 141},
    {kValueMonitorEntry, K::display, kValueMonitor, {592, 392, 624, 416}, 142},
    {kStepMonitorEntry, K::display, kStepMonitor, {32, 376, 64, 400}, 143},
    {kNoteMonitorEntry, K::display, kNoteMonitor, {80, 376, 112, 400}, 144},
    {kLeftMeterEntry, K::display, kLeftLevelMonitor, {632, 376, 648, 416}, 145},
    {kRightMeterEntry, K::display, kRightLevelMonitor, {648, 376, 664, 416}, 146},
};

// The 32 step switches.
constexpr ControlPlacement stepSwitch(int step)
{
    const int left = stepSwitchLeft(step);
    return {33 + step, K::verticalSwitch, kFirstNoteStep + step, {left, 208, left + 16, 320}, 139};
}

constexpr std::array<ControlPlacement, kNumControls> buildLayout()
{
    std::array<ControlPlacement, kNumControls> layout{};
    std::size_t row = 0;
    for (const ControlPlacement &placement : kRowsBeforeSteps)
        layout[row++] = placement;
    for (int step = 0; step < kNumNoteSteps; ++step)
        layout[row++] = stepSwitch(step);
    for (const ControlPlacement &placement : kRowsAfterSteps)
        layout[row++] = placement;
    return layout;
}

static_assert(std::size(kRowsBeforeSteps) + kNumNoteSteps + std::size(kRowsAfterSteps) == kNumControls,
              "every control has one row");

} // namespace layout_rows

// In creation order.
inline constexpr std::array<ControlPlacement, kNumControls> kControlLayout = layout_rows::buildLayout();

// The entry of the first control showing parameter, -1 for none.
constexpr int entryOfParameter(int parameter)
{
    for (const ControlPlacement &placement : kControlLayout)
        if (placement.tag == parameter) return placement.entry;
    return -1;
}
