// The MIDI file reader: what it makes of well-formed files (running status,
// tracks, tempo maps) and how it refuses damaged ones.
#include <gtest/gtest.h>

#include "common/byte_order.h"
#include "tools/midi_file.h"
#include "tools/tempo_map.h"
#include "tools/tool_error.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file from hand-written track bodies (delta times included).
Bytes smf(uint16_t format, uint16_t division, const std::vector<Bytes> &tracks, int declaredTracks = -1)
{
    // declaredTracks of -1 uses the real count; any other value lets the header claim a different
    // number of tracks than actually follow, as MissingTrack does.
    uint16_t count = uint16_t(declaredTracks < 0 ? int(tracks.size()) : declaredTracks);
    Bytes out = {'M', 'T', 'h', 'd'};
    // The header chunk length is always 6: format, track count and division, two big-endian bytes
    // each.
    appendBigEndian32(out, 6);
    appendBigEndian16(out, format);
    appendBigEndian16(out, count);
    appendBigEndian16(out, division);
    for (const Bytes &body : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // Each chunk length is the body's real size, so a body can lack an end of track or cut a
        // message short while the chunk framing stays consistent.
        appendBigEndian32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

// song.mid is the name that every error message must begin with.
k77s::MidiSong parse(const Bytes &bytes)
{
    return k77s::parseMidi(bytes.data(), bytes.size(), "song.mid");
}

struct Expected {
    uint64_t tick;
    Bytes message;
};

// name becomes the gtest case name through the lambda at the end of the instantiation; endTick is
// the song's expected final tick.
struct ReadCase {
    const char *name;
    Bytes file;
    std::vector<Expected> messages;
    uint64_t endTick;
};

class MidiReadTest : public ::testing::TestWithParam<ReadCase> {};

// Compares the tick and raw bytes of every message in order, then the song's endTick.
TEST_P(MidiReadTest, GivesTheMessagesInTimeOrder)
{
    const ReadCase &c = GetParam();
    k77s::MidiSong song = parse(c.file);
    ASSERT_EQ(song.messages.size(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i));
        EXPECT_EQ(song.messages[i].tick, c.messages[i].tick);
        // Only the first length bytes of a message are compared.
        Bytes got(song.messages[i].bytes, song.messages[i].bytes + song.messages[i].length);
        EXPECT_EQ(got, c.messages[i].message);
    }
    EXPECT_EQ(song.endTick, c.endTick);
}

// Delta 0, then the end-of-track meta event with no data.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Delta 0x30 is 48 ticks, so running-status offs land at 48 and 96 and keep status 0x91 with
// velocity 0. A program change takes one data byte, so in 0xC2 5 0x10 7 the 0x10 is a delta. Meta
// and sysex events leave running status in place. When tracks merge, the velocity-zero note and
// the controller at tick 96 come before the note on at 96, and endTick 144 is the latest track
// end. 0x81 0x00 is 128, and 0x83 0xFF 0x7F is 3·16384 + 127·128 + 127 = 65535.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiReadTest,
    ::testing::Values(
        ReadCase{"ExplicitStatus",
                 smf(0, 96, {concat({{0x00, 0x90, 60, 100, 0x60, 0x80, 60, 64}, kEnd})}),
                 {{0, {0x90, 60, 100}}, {96, {0x80, 60, 64}}},
                 96},
        ReadCase{"RunningStatusWithZeroVelocityOffs",
                 smf(0, 96, {concat({{0x00, 0x91, 60, 100, 0x30, 60, 0, 0x00, 64, 90, 0x30, 64, 0}, kEnd})}),
                 {{0, {0x91, 60, 100}}, {48, {0x91, 60, 0}}, {48, {0x91, 64, 90}}, {96, {0x91, 64, 0}}},
                 96},
        ReadCase{"RunningStatusOverOneDataByteMessages",
                 smf(0, 96, {concat({{0x00, 0xC2, 5, 0x10, 7, 0x00, 0xE2, 0x00, 0x40, 0x10, 0x7F, 0x7F}, kEnd})}),
                 {{0, {0xC2, 5}}, {16, {0xC2, 7}}, {16, {0xE2, 0x00, 0x40}}, {32, {0xE2, 0x7F, 0x7F}}},
                 32},
        ReadCase{"RunningStatusKeptOverMetaAndSysex",
                 smf(0, 96,
                     {concat({{0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x02, 'h', 'i', 0x00, 0xF0, 0x02, 0x7E, 0xF7,
                               0x10, 62, 100},
                              kEnd})}),
                 {{0, {0x90, 60, 100}}, {16, {0x90, 62, 100}}},
                 16},
        ReadCase{"TracksMergedWithOffsBeforeOnsAtOneTick",
                 smf(1, 96,
                     {concat({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, kEnd}),
                      concat({{0x00, 0x90, 60, 100, 0x60, 0x90, 62, 100}, kEnd}),
                      concat({{0x60, 0x99, 36, 0, 0x00, 0xB0, 123, 0}, {0x30, 0xFF, 0x2F, 0x00}})}),
                 {{0, {0x90, 60, 100}}, {96, {0x99, 36, 0}}, {96, {0xB0, 123, 0}}, {96, {0x90, 62, 100}}},
                 144},
        ReadCase{"UnknownChunkSkippedAndMissingEndOfTrack",
                 concat({{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96},
                         {'X', 'Y', 'Z', 'W', 0, 0, 0, 3, 1, 2, 3},
                         {'M', 'T', 'r', 'k', 0, 0, 0, 8, 0x00, 0x90, 60, 100, 0x81, 0x00, 60, 0}}),
                 {{0, {0x90, 60, 100}}, {128, {0x90, 60, 0}}},
                 128},
        ReadCase{"LongVariableLengthDelta",
                 smf(0, 96, {concat({{0x83, 0xFF, 0x7F, 0x90, 60, 1}, kEnd})}),
                 {{0xFFFF, {0x90, 60, 1}}},
                 0xFFFF}),
    [](const auto &info) { return std::string(info.param.name); });

struct ErrorCase {
    const char *name;
    Bytes file;
    const char *problem;
};

class MidiErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Every error must start with the given file name and a colon, contain the case's problem text,
// and fit on one line.
TEST_P(MidiErrorTest, NamesTheFileAndTheProblem)
{
    const ErrorCase &c = GetParam();
    try {
        parse(c.file);
        FAIL() << "accepted";
    } catch (const k77s::ToolError &error) {
        std::string message = error.what();
        // rfind starting at position 0 can only match at the start, so this tests for a prefix.
        EXPECT_EQ(message.rfind("song.mid: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// TrackLongerThanFile declares one track in the header, then appends an MTrk chunk whose length
// field says 256 bytes with only one byte after it. OverlongDelta uses five bytes, the first four
// with their continuation bit set. In BadSmpteDivision the high byte 0xE5 is -27 as a signed byte,
// which the reader refuses as a frame rate.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiErrorTest,
    ::testing::Values(
        ErrorCase{"Empty", {}, "not a Standard MIDI File"},
        ErrorCase{"NotMidi", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "not a Standard MIDI File"},
        ErrorCase{"TruncatedHeader", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "truncated header"},
        ErrorCase{"FormatTwo", smf(2, 96, {kEnd}), "format 2"},
        ErrorCase{"ZeroDivision", smf(0, 0, {kEnd}), "time division of zero"},
        ErrorCase{"FormatZeroWithTwoTracks", smf(0, 96, {kEnd, kEnd}), "format 0 file declares 2 tracks"},
        ErrorCase{"MissingTrack", smf(1, 96, {kEnd}, 2), "2 tracks declared, 1 found"},
        ErrorCase{"TrackLongerThanFile", concat({smf(0, 96, {}, 1), {'M', 'T', 'r', 'k', 0, 0, 1, 0, 0}}),
                  "truncated chunk"},
        ErrorCase{"DataWithoutStatus", smf(0, 96, {concat({{0x00, 60, 100}, kEnd})}), "data byte without a status"},
        ErrorCase{"StatusInsideMessage", smf(0, 96, {concat({{0x00, 0x90, 60, 0x80}, kEnd})}),
                  "status byte where a data byte"},
        ErrorCase{"MessageCutByTrackEnd", smf(0, 96, {{0x00, 0x90, 60}}), "truncated channel message"},
        ErrorCase{"OverlongDelta", smf(0, 96, {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}), "longer than 4 bytes"},
        ErrorCase{"ShortTempo", smf(0, 96, {concat({{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}, kEnd})}), "tempo event"},
        ErrorCase{"ZeroTempo", smf(0, 96, {concat({{0x00, 0xFF, 0x51, 0x03, 0, 0, 0}, kEnd})}), "tempo of zero"},
        ErrorCase{"MetaPastTrackEnd", smf(0, 96, {{0x00, 0xFF, 0x01, 0x10, 'a'}}), "truncated meta"},
        ErrorCase{"SysexPastTrackEnd", smf(0, 96, {{0x00, 0xF0, 0x40, 0x7E}}), "truncated system exclusive"},
        ErrorCase{"RealTimeByteInFile", smf(0, 96, {concat({{0x00, 0xF8}, kEnd})}), "cannot appear in a file"},
        ErrorCase{"BadSmpteDivision", smf(0, 0xE500, {kEnd}), "invalid SMPTE"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- tempo map -----------------------------------------------------------

struct TempoCase {
    const char *name;
    uint16_t division;
    // Each change is a tick and a tempo in microseconds per quarter note, as the expected frames
    // below bear out.
    std::vector<k77s::TempoChange> tempos;
    uint32_t rate;
    uint64_t tick;
    uint64_t frame;
};

class TempoMapTest : public ::testing::TestWithParam<TempoCase> {};

TEST_P(TempoMapTest, PutsTicksOnTheExpectedFrame)
{
    const TempoCase &c = GetParam();
    k77s::MidiSong song = parse(smf(0, c.division, {kEnd}));
    song.tempos = c.tempos;
    // The empty format 0 file only supplies the division; its tempo list is then replaced by the
    // case's own, so each case sets its tempos directly.
    EXPECT_EQ(k77s::TempoMap(song, c.rate).frameAt(c.tick), c.frame);
}

// With no tempo events, 96 ticks at 96 per quarter map to 22050 frames, which is 0.5 s at 500000
// µs a quarter. ThreeSegments: 480 ticks at 0.6 s, then 480 at 0.3 s, then 240 at 1.2 s a quarter,
// giving 26460 + 13230 + 26460. One tick at 400000/96 µs is 183.75 frames, rounded to 184; 490000
// gives 225.09, so 225; 480000 gives exactly 220.5, so 221. For SMPTE, 0xE728 is 25 × 40 = 1000
// ticks a second, and tempo changes are ignored.
INSTANTIATE_TEST_SUITE_P(
    Maps, TempoMapTest,
    ::testing::Values(
        TempoCase{"Default120", 96, {}, 44100, 96, 22050}, TempoCase{"SetAtZero", 96, {{0, 1000000}}, 44100, 96, 44100},
        TempoCase{"ChangeMidway", 96, {{96, 1000000}}, 44100, 192, 22050 + 44100},
        TempoCase{"BeforeTheChange", 96, {{96, 1000000}}, 48000, 48, 12000},
        TempoCase{
            "ThreeSegments", 480, {{0, 600000}, {480, 300000}, {960, 1200000}}, 44100, 1200, 26460 + 13230 + 26460},
        TempoCase{"RoundsToNearestFrame", 96, {{0, 400000}}, 44100, 1, 184},
        TempoCase{"RoundsDownBelowHalf", 96, {{0, 490000}}, 44100, 1, 225},
        TempoCase{"RoundsHalfUp", 96, {{0, 480000}}, 44100, 1, 221},
        TempoCase{"Smpte25fps40ticks", 0xE728, {}, 44100, 1000, 44100},
        TempoCase{"SmpteIgnoresTempo", 0xE728, {{0, 1000000}}, 48000, 500, 24000},
        // 29.97 frames a second of 100 ticks each: 2997 ticks a second.
        TempoCase{"SmpteDropFrame", 0xE364, {}, 48000, 2997, 48000}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
