// Standard MIDI File reader (formats 0 and 1): every track merged into one
// time-ordered list of channel messages plus the tempo map. Any byte string
// gives either a song or a ToolError, never undefined behaviour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace k77s {

struct MidiMessage {
    uint64_t tick = 0;
    uint8_t bytes[3] = {0, 0, 0}; // the bytes past length stay 0
    uint8_t length = 0;           // 2 or 3
    uint16_t track = 0;           // the track it came from, 0-based
};

struct TempoChange {
    uint64_t tick = 0;
    uint32_t microsPerQuarter = 500000;
};

struct MidiSong {
    int format = 0;
    int trackCount = 0;
    // Ticks per quarter note, or 0 when the file counts SMPTE frames.
    uint32_t ticksPerQuarter = 0;
    // SMPTE time division: smpteTicksPerSecond / smpteSecondDivisor ticks a
    // second (the divisor is 1001 for 29.97 frames a second, else 1).
    uint32_t smpteTicksPerSecond = 0;
    uint32_t smpteSecondDivisor = 1;
    // Sorted by tick; within a tick note ons come last, otherwise track then file order.
    std::vector<MidiMessage> messages;
    std::vector<TempoChange> tempos;     // sorted by tick; the last at a tick wins
    std::vector<std::string> trackNames; // per track; empty where a track has no name
    uint64_t endTick = 0;                // latest end of track
};

// Longest song accepted, in ticks; beyond it the file is taken as damaged.
constexpr uint64_t kMaxSongTicks = uint64_t(1) << 40;

MidiSong parseMidi(const uint8_t *data, size_t size, const std::string &fileName);
MidiSong readMidiFile(const std::string &path);

} // namespace k77s
