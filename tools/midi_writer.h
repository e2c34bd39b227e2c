// Writes Standard MIDI Files: the song compiler's output, and the tests'
// way of building files with chosen details (running status, tempo maps).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace k77s {

class MidiTrackWriter {
public:
    explicit MidiTrackWriter(bool useRunningStatus = true) : runningStatus(useRunningStatus) {}

    // Events must be added in time order; ticks are absolute.
    void channelMessage(uint64_t tick, uint8_t status, uint8_t data1, uint8_t data2 = 0);
    void noteOn(uint64_t tick, int channel, int note, int velocity);
    void noteOff(uint64_t tick, int channel, int note);
    void tempo(uint64_t tick, double quartersPerMinute);
    void tempoMicros(uint64_t tick, uint32_t microsPerQuarter);
    void meta(uint64_t tick, uint8_t type, const std::string &text);
    void endOfTrack(uint64_t tick);

    const std::vector<uint8_t> &bytes() const { return data; }

private:
    void delta(uint64_t tick);

    bool runningStatus;
    uint8_t lastStatus = 0;
    uint64_t lastTick = 0;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> midiFileBytes(int format, uint16_t ticksPerQuarter, const std::vector<MidiTrackWriter> &tracks);

} // namespace k77s
