/*
 * Parses a Standard MIDI File held in memory into a MidiSong. A bounds-checked Cursor walks the
 * header and the chunks. readTrack decodes each MTrk chunk through a second Cursor over that chunk
 * alone, collecting channel messages and tempos tagged with their track and their order within it.
 * parseMidi then stable-sorts both lists, keeps the messages, and collapses tempos that share a
 * tick so the last one wins.
 */
#include "tools/midi_file.h"

#include <algorithm>

#include "common/byte_order.h"
#include "tools/file_io.h"
#include "tools/tool_error.h"

namespace k77s {

namespace {

// Bounds-checked cursor over the file; every read past the end is a
// ToolError naming the place, so no byte string can read out of bounds.
class Cursor {
public:
    Cursor(const uint8_t *begin, size_t size, const std::string &file) : data(begin), length(size), fileName(file) {}

    size_t position() const { return offset; }
    // This never underflows: every advance goes through need, which keeps offset at or below
    // length.
    size_t remaining() const { return length - offset; }
    bool atEnd() const { return offset >= length; }

    uint8_t byte(const char *what)
    {
        need(1, what);
        return data[offset++];
    }
    uint8_t peek() const { return data[offset]; }
    uint32_t be32(const char *what)
    {
        need(4, what);
        uint32_t value = readBigEndian32(&data[offset]);
        offset += 4;
        return value;
    }
    uint16_t be16(const char *what)
    {
        need(2, what);
        uint16_t value = readBigEndian16(&data[offset]);
        offset += 2;
        return value;
    }
    // Variable-length quantity: at most four bytes, seven bits each.
    uint32_t vlq(const char *what)
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = byte(what);
            // Groups are big-endian: bytes 0x81 0x00 give (1<<7)|0 = 128, and four bytes carry at
            // most 28 bits.
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return value;
        }
        fail(std::string("malformed ") + what + " (variable-length number longer than 4 bytes)");
    }
    void skip(size_t count, const char *what)
    {
        need(count, what);
        offset += count;
    }
    const uint8_t *here() const { return data + offset; }

    [[noreturn]] void fail(const std::string &problem) const
    {
        throw ToolError(fileName, problem + " at byte " + std::to_string(offset));
    }

private:
    void need(size_t count, const char *what) const
    {
        // Written as length - offset rather than offset + count, so a huge count cannot overflow
        // the sum.
        if (count > length - offset)
            throw ToolError(fileName, std::string("truncated ") + what + " at byte " + std::to_string(offset));
    }

    const uint8_t *data;
    size_t length;
    size_t offset = 0;
    std::string fileName;
};

struct TrackEvent {
    MidiMessage message;
    uint32_t track;
    uint32_t order;
};

struct TrackTempo {
    TempoChange change;
    uint32_t track;
    uint32_t order;
};

// Program change (0xC0) and channel pressure (0xD0) carry one data byte; every other channel
// status carries two.
int dataBytesFor(uint8_t status)
{
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 1;
    default: return 2;
    }
}

// A name as the file holds it, cut short and with control bytes dropped.
std::string trackNameText(const uint8_t *bytes, size_t length)
{
    std::string name;
    for (size_t i = 0; i < length && name.size() < 64; ++i)
        if (bytes[i] >= 0x20 && bytes[i] != 0x7F) name.push_back(char(bytes[i]));
    return name;
}

void readTrack(Cursor &file, size_t trackLength, uint32_t trackIndex, std::vector<TrackEvent> &events,
               std::vector<TrackTempo> &tempos, uint64_t &endTick, std::string &trackName, const std::string &fileName)
{
    // The inner cursor covers only this chunk, so no event can read into the next one; this
    // function never moves file, and the caller skips the whole chunk afterwards.
    Cursor track(file.here(), trackLength, fileName);
    size_t trackStart = file.position();
    auto failAt = [&](const std::string &problem) {
        throw ToolError(fileName, problem + " in track " + std::to_string(trackIndex + 1) + " at byte " +
                                      std::to_string(trackStart + track.position()));
    };
    uint64_t tick = 0;
    uint8_t runningStatus = 0;
    uint32_t order = 0;
    while (!track.atEnd()) {
        tick += track.vlq("event time");
        // Checked on every event; each delta adds at most 2^28-1, so the 64-bit sum stays far from
        // overflow.
        if (tick > kMaxSongTicks) failAt("song is implausibly long");
        uint8_t first = track.byte("event");
        uint8_t status = first;
        bool running = false;
        if (first < 0x80) {
            // Running status: a leading data byte reuses the last channel status, and that byte
            // becomes the first data byte below.
            if (runningStatus == 0) failAt("data byte without a status byte");
            status = runningStatus;
            running = true;
        }
        if (status == 0xFF) {
            uint8_t type = track.byte("meta event");
            uint32_t length = track.vlq("meta event length");
            // Checked before the tempo and name reads below, which read through here() without the
            // cursor's own bound check.
            if (length > track.remaining()) failAt("truncated meta event");
            if (type == 0x51) {
                if (length != 3) failAt("tempo event of length " + std::to_string(length) + " (expected 3)");
                const uint8_t *p = track.here();
                // Three big-endian bytes: 07 A1 20 give 500000 microseconds, i.e. 120 quarters a
                // minute.
                uint32_t micros = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
                if (micros == 0) failAt("tempo of zero microseconds per quarter note");
                tempos.push_back({{tick, micros}, trackIndex, order++});
            }
            if (type == 0x03 && trackName.empty()) trackName = trackNameText(track.here(), length);
            track.skip(length, "meta event");
            // The end-of-track event has already been consumed; any bytes left in the chunk are
            // passed over by the caller's skip.
            if (type == 0x2F) {
                endTick = std::max(endTick, tick);
                return; // anything after the end of track is ignored
            }
            continue;
        }
        // These are skipped whole, and, like meta events, they leave runningStatus as it was.
        if (status == 0xF0 || status == 0xF7) {
            uint32_t length = track.vlq("system exclusive length");
            if (length > track.remaining()) failAt("truncated system exclusive message");
            track.skip(length, "system exclusive message");
            continue;
        }
        // Meta events and exclusive messages were handled above, so any status past 0xF0 that gets
        // here is refused.
        if (status > 0xF0) failAt("system message " + std::to_string(status) + " cannot appear in a file");
        runningStatus = status;
        MidiMessage message;
        message.tick = tick;
        message.bytes[0] = status;
        int dataCount = dataBytesFor(status);
        for (int i = 0; i < dataCount; ++i) {
            // Under running status the byte already read is the first data byte, so only the
            // remaining bytes come from the cursor.
            uint8_t value = (i == 0 && running) ? first : track.byte("channel message");
            if (value >= 0x80) failAt("status byte where a data byte was expected");
            message.bytes[1 + i] = value;
        }
        message.length = uint8_t(1 + dataCount);
        message.track = uint16_t(trackIndex);
        events.push_back({message, trackIndex, order++});
        endTick = std::max(endTick, tick);
    }
    endTick = std::max(endTick, tick); // a track without an end-of-track event ends with its chunk
}

} // namespace

MidiSong parseMidi(const uint8_t *data, size_t size, const std::string &fileName)
{
    Cursor file(data, size, fileName);
    if (size < 4 || data[0] != 'M' || data[1] != 'T' || data[2] != 'h' || data[3] != 'd')
        throw ToolError(fileName, "not a Standard MIDI File (no MThd header)");
    file.skip(4, "header");
    uint32_t headerLength = file.be32("header");
    // Header lengths above 6 are accepted; the extra bytes are skipped after the three fields are
    // read.
    if (headerLength < 6) file.fail("header chunk too short");
    MidiSong song;
    song.format = file.be16("header");
    uint16_t declaredTracks = file.be16("header");
    uint16_t division = file.be16("header");
    file.skip(headerLength - 6, "header");
    if (song.format == 2) throw ToolError(fileName, "MIDI format 2 (independent patterns) is not supported");
    if (song.format > 2) throw ToolError(fileName, "unknown MIDI format " + std::to_string(song.format));
    if (declaredTracks == 0) throw ToolError(fileName, "the file declares no tracks");
    if (song.format == 0 && declaredTracks != 1)
        throw ToolError(fileName, "format 0 file declares " + std::to_string(declaredTracks) + " tracks");
    if (division & 0x8000) {
        // The high byte holds the negative frame rate in two's complement: 0xE7 is -25, which
        // gives 25 frames a second.
        int framesPerSecond = -int(int8_t(division >> 8));
        int ticksPerFrame = division & 0xFF;
        if ((framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30) ||
            ticksPerFrame == 0)
            throw ToolError(fileName, "invalid SMPTE time division");
        // 29 stands for 29.97 frames a second (drop-frame).
        bool dropFrame = framesPerSecond == 29;
        // For drop-frame, 29 fps with 40 ticks a frame gives 30000 * 40 = 1200000 ticks per 1001
        // seconds.
        song.smpteTicksPerSecond = uint32_t(dropFrame ? 30000 : framesPerSecond) * uint32_t(ticksPerFrame);
        song.smpteSecondDivisor = dropFrame ? 1001 : 1;
    } else {
        if (division == 0) throw ToolError(fileName, "time division of zero ticks per quarter note");
        song.ticksPerQuarter = division;
    }

    std::vector<TrackEvent> events;
    std::vector<TrackTempo> tempos;
    uint32_t tracksRead = 0;
    // Only MTrk chunks count toward declaredTracks; any bytes after the last track are never read.
    while (tracksRead < declaredTracks) {
        if (file.atEnd())
            throw ToolError(fileName, "truncated: " + std::to_string(declaredTracks) + " tracks declared, " +
                                          std::to_string(tracksRead) + " found");
        uint32_t id = file.be32("chunk header");
        uint32_t length = file.be32("chunk header");
        // A chunk longer than what is left is refused before readTrack builds its cursor over it.
        if (length > file.remaining()) file.fail("truncated chunk");
        if (id == 0x4D54726B) { // "MTrk"
            song.trackNames.emplace_back();
            readTrack(file, length, tracksRead, events, tempos, song.endTick, song.trackNames.back(), fileName);
            ++tracksRead;
        }
        // MTrk chunks are skipped here as well, after readTrack has decoded them.
        file.skip(length, "chunk"); // unknown chunks are skipped, as the format asks
    }
    song.trackCount = int(tracksRead);

    // At one tick, note ons come last, so that a note ending in one track
    // never cuts the same note starting in another.
    auto isNoteOn = [](const MidiMessage &m) { return (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] != 0; };
    // The last two tie-breaks keep each track's own order and give the same result for the same
    // input. A note on with velocity 0 counts as a note off here, so it sorts ahead of the note
    // ons.
    std::stable_sort(events.begin(), events.end(), [&](const TrackEvent &a, const TrackEvent &b) {
        if (a.message.tick != b.message.tick) return a.message.tick < b.message.tick;
        if (isNoteOn(a.message) != isNoteOn(b.message)) return !isNoteOn(a.message);
        if (a.track != b.track) return a.track < b.track;
        return a.order < b.order;
    });
    std::stable_sort(tempos.begin(), tempos.end(), [](const TrackTempo &a, const TrackTempo &b) {
        if (a.change.tick != b.change.tick) return a.change.tick < b.change.tick;
        if (a.track != b.track) return a.track < b.track;
        return a.order < b.order;
    });
    song.messages.reserve(events.size());
    for (const TrackEvent &e : events)
        song.messages.push_back(e.message);
    for (const TrackTempo &t : tempos) {
        // After the sort, equal ticks sit next to each other, so replacing the back entry keeps
        // only the last tempo at each tick.
        if (!song.tempos.empty() && song.tempos.back().tick == t.change.tick)
            song.tempos.back() = t.change;
        else
            song.tempos.push_back(t.change);
    }
    return song;
}

MidiSong readMidiFile(const std::string &path)
{
    // Files over 16 MiB are refused before they are parsed.
    std::vector<uint8_t> bytes = readWholeFile(path, size_t(16) << 20);
    return parseMidi(bytes.data(), bytes.size(), path);
}

} // namespace k77s
