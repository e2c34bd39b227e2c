/*
 * Maps ticks to frames through a table of tempo segments. Each segment stores its start tick, its
 * tempo, and the microseconds before it times ticksPerQuarter, so conversions stay in exact
 * 128-bit integers. frameAt uses the segments for metrical songs and a fixed ticks-per-second rate
 * under SMPTE timing. The seconds-based lookups for the transport walk the same table in floating
 * point.
 */
#include "tools/tempo_map.h"

#include <algorithm>

namespace k77s {

TempoMap::TempoMap(const MidiSong &song, uint32_t sampleRate)
    : rate(sampleRate), ticksPerQuarter(song.ticksPerQuarter), smpteTicksPerSecond(song.smpteTicksPerSecond),
      smpteSecondDivisor(song.smpteSecondDivisor)
{
    // 120 quarter notes per minute until the first tempo event.
    segments.push_back({0, 500000, 0});
    // Each segment's start is computed from the segments pushed before it. A change at tick 0
    // replaces the default tempo instead of adding a segment; with several at tick 0, the last one
    // wins.
    for (const TempoChange &change : song.tempos) {
        if (change.tick == 0) {
            segments.front().microsPerQuarter = change.microsPerQuarter;
            continue;
        }
        unsigned __int128 start = scaledMicrosAt(change.tick);
        segments.push_back({change.tick, change.microsPerQuarter, start});
    }
}

const TempoMap::Segment &TempoMap::segmentAt(uint64_t tick) const
{
    auto after = std::upper_bound(segments.begin(), segments.end(), tick,
                                  [](uint64_t t, const Segment &s) { return t < s.tick; });
    // The first segment starts at tick 0, so for any tick upper_bound is past it and after - 1 is
    // valid.
    return *(after - 1);
}

unsigned __int128 TempoMap::scaledMicrosAt(uint64_t tick) const
{
    const Segment &s = segmentAt(tick);
    // Example: at 96 ticks per quarter and 500000 µs per quarter, tick 96 gives 96 * 500000 =
    // 48,000,000, which is 0.5 s times 96.
    return s.micros + (unsigned __int128)(tick - s.tick) * s.microsPerQuarter;
}

uint64_t TempoMap::frameAt(uint64_t tick) const
{
    if (smpteTicksPerSecond != 0) {
        // frames = tick × rate × smpteSecondDivisor / smpteTicksPerSecond, rounded half up by
        // doubling both sides and adding one denominator before dividing.
        unsigned __int128 scaled = (unsigned __int128)tick * rate * smpteSecondDivisor * 2 + smpteTicksPerSecond;
        return uint64_t(scaled / ((unsigned __int128)smpteTicksPerSecond * 2));
    }
    // frames = micros x rate / (1e6 x ticksPerQuarter), rounded half up
    unsigned __int128 denominator = (unsigned __int128)1000000 * ticksPerQuarter;
    unsigned __int128 numerator = scaledMicrosAt(tick) * rate * 2 + denominator;
    // Example: at 96 ticks per quarter, 120 per minute and 44100 Hz, tick 96 gives (48e6 × 44100 ×
    // 2 + 96e6) / 192e6 = 22050.5, truncated to 22050, which is half a second.
    return uint64_t(numerator / (denominator * 2));
}

const TempoMap::Segment &TempoMap::segmentAtSeconds(double seconds) const
{
    // The first segment holds whatever comes before the second (and NaN).
    double scaled = seconds * 1e6 * ticksPerQuarter;
    auto after = std::upper_bound(segments.begin() + 1, segments.end(), scaled,
                                  [](double t, const Segment &s) { return !(double(s.micros) <= t); });
    return *(after - 1);
}

double TempoMap::quarterAtSeconds(double seconds) const
{
    // Under SMPTE timing the transport reports a fixed 120 per minute, that is two quarters per
    // second.
    if (smpteTicksPerSecond != 0) return seconds * 2.0;
    const Segment &s = segmentAtSeconds(seconds);
    // Inverts scaledMicrosAt within the segment, in floating point.
    double ticks = double(s.tick) + (seconds * 1e6 * ticksPerQuarter - double(s.micros)) / s.microsPerQuarter;
    return ticks / ticksPerQuarter;
}

double TempoMap::tempoAtSeconds(double seconds) const
{
    if (smpteTicksPerSecond != 0) return 120.0;
    return 60e6 / segmentAtSeconds(seconds).microsPerQuarter;
}

} // namespace k77s
