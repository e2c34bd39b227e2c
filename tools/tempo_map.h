// Turns song ticks into sample frames through the tempo changes, exactly
// (integer arithmetic, rounded to the nearest frame).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/midi_file.h"

namespace k77s {

class TempoMap {
public:
    TempoMap(const MidiSong &song, uint32_t sampleRate);

    uint64_t frameAt(uint64_t tick) const;
    // Song position in quarter notes and the tempo at a point in time.
    double quarterAtSeconds(double seconds) const;
    double tempoAtSeconds(double seconds) const;

private:
    struct Segment {
        uint64_t tick;
        uint32_t microsPerQuarter;
        unsigned __int128 micros; // microseconds from the start, times ticksPerQuarter
    };
    const Segment &segmentAt(uint64_t tick) const;
    const Segment &segmentAtSeconds(double seconds) const;
    unsigned __int128 scaledMicrosAt(uint64_t tick) const;

    uint32_t rate;
    uint32_t ticksPerQuarter;
    uint32_t smpteTicksPerSecond;
    uint32_t smpteSecondDivisor;
    std::vector<Segment> segments;
};

} // namespace k77s
