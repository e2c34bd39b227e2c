// Where the editor's 73 controls stand, what they show, and which entry of
// the editor's control table holds each.
#pragma once

#include <array>
#include <cstddef>

#include "params/parameter_table.h"
#include "resources/film_strips.h"
#include "toolkit/geometry.h"

// Set per control in the layout; display is used only for the repeat-step bar and the six monitor
// rows.
enum class ControlKind { knob, verticalSwitch, display };

// One row per control; entry ties it to the editor's control table and is separate from its
// position in kControlLayout.
struct ControlPlacement {
    int entry; // control-table entry
    ControlKind kind;
    int tag;      // the parameter shown and set
    CRect rect;   // in window pixels
    int bitmapId; // its film strip, of the rectangle's size per image
};

// Entries run from 0 to 73, and every entry except kFourBitModeEntry has exactly one control, so
// the table is one larger than the control count.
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

// The control bitmaps, in the order open creates and releases them.
constexpr std::array<int, 18> kControlBitmapIds = {
    kModeKnobStrip,       kPitchKnobStrip,       kKnob127Strip,          kKnob128Strip,  kBendRangeKnobStrip,
    kRepeatStepKnobStrip, kOscillatorShapeStrip, kTwoWayLeverStrip,      kLfoShapeStrip, kThreeWayLeverStrip,
    kStepSliderStrip,     kRepeatLampStrip,      kControllerNumberStrip, kValueStrip,    kStepStrip,
    kStepOffsetStrip,     kLeftLevelStrip,       kRightLevelStrip};

// Left edge of step switch i (0..31): four groups of eight, 20 pixels
// apart, with 4 more pixels between groups.
constexpr int stepSwitchLeft(int step)
{
    // Step 0 is at 16, step 7 at 156, step 8 at 16 + 160 + 4 = 180 and step 31 at 648, so the last
    // switch ends at 664.
    return 16 + 20 * step + 4 * (step / 8);
}

namespace layout_rows {

using K = ControlKind;

// Listed in creation order, not entry order: kEdge's entry 19 comes before 9, and entries 72 and
// 73 sit among the envelope rows. Both controls for kRepeatStep are here, the knob first.
constexpr ControlPlacement kRowsBeforeSteps[] = {
    // entry, kind, parameter, rectangle (left, top, right, bottom), bitmap
    {0, K::verticalSwitch, kType1, {48, 32, 96, 80}, kOscillatorShapeStrip},
    {1, K::knob, kMode1, {112, 40, 144, 72}, kModeKnobStrip},
    {2, K::knob, kPitch1, {152, 40, 184, 72}, kPitchKnobStrip},
    {3, K::knob, kDetune1, {192, 40, 224, 72}, kKnob127Strip},
    {4, K::verticalSwitch, kType2, {48, 104, 96, 152}, kOscillatorShapeStrip},
    {5, K::knob, kMode2, {112, 112, 144, 144}, kModeKnobStrip},
    {6, K::knob, kPitch2, {152, 112, 184, 144}, kPitchKnobStrip},
    {7, K::knob, kDetune2, {192, 112, 224, 144}, kKnob127Strip},
    {8, K::knob, kBalance, {240, 76, 272, 108}, kKnob127Strip},
    {19, K::knob, kEdge, {320, 456, 352, 488}, kKnob128Strip},
    {9, K::knob, kAttack, {360, 456, 392, 488}, kKnob128Strip},
    {10, K::knob, kDecay, {400, 456, 432, 488}, kKnob128Strip},
    {11, K::knob, kSustain, {440, 456, 472, 488}, kKnob128Strip},
    {12, K::knob, kRelease, {480, 456, 512, 488}, kKnob128Strip},
    {72, K::verticalSwitch, kReverb, {424, 400, 440, 432}, kTwoWayLeverStrip},
    {73, K::knob, kReverbRatio, {480, 400, 512, 432}, kKnob127Strip},
    {13, K::knob, kPan, {592, 456, 624, 488}, kKnob127Strip},
    {14, K::knob, kMaster, {632, 456, 664, 488}, kKnob128Strip},
    {16, K::verticalSwitch, kPort, {168, 456, 184, 488}, kTwoWayLeverStrip},
    {15, K::knob, kPortTime, {224, 456, 256, 488}, kKnob128Strip},
    {17, K::knob, kRange, {264, 456, 296, 488}, kBendRangeKnobStrip},
    {20, K::verticalSwitch, kLfoType, {16, 448, 64, 496}, kLfoShapeStrip},
    {21, K::knob, kLfoDelay, {72, 456, 104, 488}, kKnob128Strip},
    {22, K::knob, kLfoSpeed, {112, 456, 144, 488}, kKnob128Strip},
    {23, K::verticalSwitch, kModPitch, {296, 112, 312, 144}, kTwoWayLeverStrip},
    {24, K::verticalSwitch, kModDetune, {364, 112, 380, 144}, kThreeWayLeverStrip},
    {25, K::knob, kDetuneDepth, {420, 112, 452, 144}, kKnob127Strip},
    {26, K::verticalSwitch, kModLevel, {470, 112, 486, 144}, kTwoWayLeverStrip},
    {27, K::knob, kLevelDepth, {526, 112, 558, 144}, kKnob127Strip},
    {28, K::verticalSwitch, kModPan, {576, 112, 592, 144}, kTwoWayLeverStrip},
    {29, K::knob, kPanDepth, {632, 112, 664, 144}, kKnob127Strip},
    {30, K::verticalSwitch, kRepeat, {168, 352, 184, 384}, kTwoWayLeverStrip},
    {kRepeatStepKnobEntry, K::knob, kRepeatStep, {224, 352, 256, 384}, kRepeatStepKnobStrip},
    {kRepeatStepBarEntry, K::display, kRepeatStep, {16, 328, 664, 344}, kRepeatLampStrip},
    {32, K::knob, kSequenceSpeed, {264, 352, 296, 384}, kKnob128Strip},
};

// Created after the step switches, in entry order 66 to 71.
constexpr ControlPlacement kRowsAfterSteps[] = {
    {kControllerMonitorEntry, K::display, kControllerMonitor, {544, 392, 576, 416}, kControllerNumberStrip},
    {kValueMonitorEntry, K::display, kValueMonitor, {592, 392, 624, 416}, kValueStrip},
    {kStepMonitorEntry, K::display, kStepMonitor, {32, 376, 64, 400}, kStepStrip},
    {kNoteMonitorEntry, K::display, kNoteMonitor, {80, 376, 112, 400}, kStepOffsetStrip},
    {kLeftMeterEntry, K::display, kLeftLevelMonitor, {632, 376, 648, 416}, kLeftLevelStrip},
    {kRightMeterEntry, K::display, kRightLevelMonitor, {648, 376, 664, 416}, kRightLevelStrip},
};

// The 32 step switches.
constexpr ControlPlacement stepSwitch(int step)
{
    const int left = stepSwitchLeft(step);
    // Step switches take entries 33 to 64 and parameters from kFirstNoteStep onwards, each 16 by
    // 112 pixels.
    return {33 + step, K::verticalSwitch, kFirstNoteStep + step, {left, 208, left + 16, 320}, kStepSliderStrip};
}

constexpr std::array<ControlPlacement, kNumControls> buildLayout()
{
    // Value-initialised, then every slot is written. The static_assert below checks that the three
    // lists fill exactly kNumControls slots, so row neither runs past the end nor leaves a slot
    // unset.
    std::array<ControlPlacement, kNumControls> layout{};
    std::size_t row = 0;
    for (const ControlPlacement &placement : kRowsBeforeSteps)
        layout[row++] = placement;
    // The step switches go between the two lists, so they are created after the repeat controls
    // and before the monitors.
    for (int step = 0; step < kNumNoteSteps; ++step)
        layout[row++] = stepSwitch(step);
    for (const ControlPlacement &placement : kRowsAfterSteps)
        layout[row++] = placement;
    return layout;
}

static_assert(std::size(kRowsBeforeSteps) + kNumNoteSteps + std::size(kRowsAfterSteps) == kNumControls,
              "every control has one row");

constexpr bool fitsItsStrip(const ControlPlacement &placement)
{
    const FilmStrip &strip = filmStrip(placement.bitmapId);
    // A control's rectangle must be exactly one image of its strip: the full strip width and one
    // image's height.
    return placement.rect.width() == strip.width && placement.rect.height() == strip.imageHeight;
}

} // namespace layout_rows

// In creation order.
inline constexpr std::array<ControlPlacement, kNumControls> kControlLayout = layout_rows::buildLayout();

namespace layout_rows {

constexpr bool everyControlFitsItsStrip()
{
    for (const ControlPlacement &placement : kControlLayout)
        if (!fitsItsStrip(placement)) return false;
    return true;
}
// Checked at compile time, so a moved rectangle or a changed strip that no longer matches stops
// the build.
static_assert(everyControlFitsItsStrip(), "a control is one image of its film strip in size");

} // namespace layout_rows

// Where in the layout the first control showing parameter stands, -1 for
// none.
constexpr int layoutIndexOfParameter(int parameter)
{
    // Linear search in creation order. For kRepeatStep it finds the knob at index 32 before the
    // bar at 33.
    for (std::size_t index = 0; index < kControlLayout.size(); ++index)
        if (kControlLayout[index].tag == parameter) return static_cast<int>(index);
    return -1;
}

// The entry of the first control showing parameter, -1 for none.
constexpr int entryOfParameter(int parameter)
{
    const int index = layoutIndexOfParameter(parameter);
    // Layout index and entry differ: kEdge stands at index 9 but has entry 19.
    return index < 0 ? -1 : kControlLayout[static_cast<std::size_t>(index)].entry;
}
