#include "resources/art/control_places.h"

#include <iterator>

namespace {

// Resting images: the fresh program's values (knobs by their strips' floor
// rule, switches and displays rounded), so an unopened window looks like
// a freshly loaded instrument. One per fixed row of the layout, in its order.
// clang-format off
constexpr int kRestingBeforeSteps[] = {
    0,   // TYPE1
    3,   // MODE1
    24,  // PITCH1
    59,  // DETUNE1
    0,   // TYPE2
    3,   // MODE2
    24,  // PITCH2
    67,  // DETUNE2
    63,  // BALANCE
    64,  // EDGE
    0,   // ATTACK
    0,   // DECAY
    127, // SUSTAIN
    0,   // RELEASE
    0,   // REVERB
    13,  // REV RATIO
    63,  // PAN
    100, // MASTER
    0,   // PORT
    0,   // PORT TIME
    1,   // RANGE
    0,   // LFO TYPE
    0,   // LFO DELAY
    64,  // LFO SPEED
    0,   // MOD PIT
    0,   // MOD DET
    63,  // DET DEP
    0,   // MOD LEV
    63,  // LEV DEP
    0,   // MOD PAN
    63,  // PAN DEP
    0,   // REPEAT
    0,   // REP STEP knob
    0,   // repeat-step bar
    64,  // sequence SPEED
};
constexpr int kRestingAfterSteps[] = {
    0, // CCNo MON
    0, // VALUE MON
    0, // STEP MON
    0, // NOTE MON
    0, // LEV L MON
    0, // LEV R MON
};
// clang-format on
static_assert(std::size(kRestingBeforeSteps) == std::size(layout_rows::kRowsBeforeSteps), "one per row");
static_assert(std::size(kRestingAfterSteps) == std::size(layout_rows::kRowsAfterSteps), "one per row");

constexpr int kStepCentreImage = 13; // offset 0

ControlPlace placeOf(const ControlPlacement &placement, int restingImage)
{
    const CRect &r = placement.rect;
    return {r.left, r.top, r.right, r.bottom, placement.bitmapId, restingImage};
}

std::vector<ControlPlace> buildPlaces()
{
    std::vector<ControlPlace> places;
    for (std::size_t row = 0; row < std::size(kRestingBeforeSteps); ++row)
        places.push_back(placeOf(layout_rows::kRowsBeforeSteps[row], kRestingBeforeSteps[row]));
    for (std::size_t row = 0; row < std::size(kRestingAfterSteps); ++row)
        places.push_back(placeOf(layout_rows::kRowsAfterSteps[row], kRestingAfterSteps[row]));
    for (int step = 0; step < kNumNoteSteps; ++step)
        places.push_back(placeOf(layout_rows::stepSwitch(step), kStepCentreImage));
    return places;
}

} // namespace

const std::vector<ControlPlace> &controlPlaces()
{
    static const std::vector<ControlPlace> places = buildPlaces();
    return places;
}
