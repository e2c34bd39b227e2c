// One MIDI message as the engine takes it: the status byte, the two data
// bytes and the frame of the coming block at which it falls.
#pragma once

#include <cstdint>

struct MidiMessage {
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    int32_t deltaFrames;
};
