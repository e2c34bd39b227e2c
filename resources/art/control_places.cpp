#include "resources/art/control_places.h"

namespace {

// Resting images: the fresh program's values (knobs by their strips' floor
// rule, switches and displays rounded), so an unopened window looks like
// a freshly loaded instrument.
// clang-format off
const ControlPlace kFixedPlaces[] = {
    // oscillator panel
    {48, 32, 96, 80, 129, 0},      // TYPE1
    {112, 40, 144, 72, 130, 3},    // MODE1
    {152, 40, 184, 72, 131, 24},   // PITCH1
    {192, 40, 224, 72, 132, 59},   // DETUNE1
    {48, 104, 96, 152, 129, 0},    // TYPE2
    {112, 112, 144, 144, 130, 3},  // MODE2
    {152, 112, 184, 144, 131, 24}, // PITCH2
    {192, 112, 224, 144, 132, 67}, // DETUNE2
    {240, 76, 272, 108, 132, 63},  // BALANCE
    // envelope panel
    {320, 456, 352, 488, 133, 64},  // EDGE
    {360, 456, 392, 488, 133, 0},   // ATTACK
    {400, 456, 432, 488, 133, 0},   // DECAY
    {440, 456, 472, 488, 133, 127}, // SUSTAIN
    {480, 456, 512, 488, 133, 0},   // RELEASE
    {424, 400, 440, 432, 135, 0},   // REVERB
    {480, 400, 512, 432, 132, 13},  // REV RATIO
    // output panel
    {592, 456, 624, 488, 132, 63},  // PAN
    {632, 456, 664, 488, 133, 100}, // MASTER
    // bender panel
    {168, 456, 184, 488, 135, 0},  // PORT
    {224, 456, 256, 488, 133, 0},  // PORT TIME
    {264, 456, 296, 488, 134, 1},  // RANGE
    // LFO panel
    {16, 448, 64, 496, 136, 0},    // TYPE
    {72, 456, 104, 488, 133, 0},   // DELAY
    {112, 456, 144, 488, 133, 64}, // SPEED
    // modulator panel
    {296, 112, 312, 144, 135, 0},  // MOD PIT
    {364, 112, 380, 144, 137, 0},  // MOD DET
    {420, 112, 452, 144, 132, 63}, // DET DEP
    {470, 112, 486, 144, 135, 0},  // MOD LEV
    {526, 112, 558, 144, 132, 63}, // LEV DEP
    {576, 112, 592, 144, 135, 0},  // MOD PAN
    {632, 112, 664, 144, 132, 63}, // PAN DEP
    // step sequencer panel
    {168, 352, 184, 384, 135, 0},  // REPEAT
    {224, 352, 256, 384, 138, 0},  // REP STEP knob
    {16, 328, 664, 344, 140, 0},   // repeat-step bar
    {264, 352, 296, 384, 133, 64}, // SPEED
    // monitors
    {544, 392, 576, 416, 141, 0},  // CCNo MON
    {592, 392, 624, 416, 142, 0},  // VALUE MON
    {32, 376, 64, 400, 143, 0},    // STEP MON
    {80, 376, 112, 400, 144, 0},   // NOTE MON
    {632, 376, 648, 416, 145, 0},  // LEV L MON
    {648, 376, 664, 416, 146, 0},  // LEV R MON
};
// clang-format on

constexpr int kStepSwitches = 32;
constexpr int kStepCentreImage = 13; // offset 0

std::vector<ControlPlace> buildPlaces()
{
    std::vector<ControlPlace> places(std::begin(kFixedPlaces), std::end(kFixedPlaces));
    for (int step = 0; step < kStepSwitches; ++step)
        places.push_back({stepSwitchLeft(step), 208, stepSwitchLeft(step) + 16, 320, 139, kStepCentreImage});
    return places;
}

} // namespace

const std::vector<ControlPlace> &controlPlaces()
{
    static const std::vector<ControlPlace> places = buildPlaces();
    return places;
}
