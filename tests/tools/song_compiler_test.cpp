// The demo's song language: note names, what holds and rests do, and where
// a mistake in a source is reported.
#include <gtest/gtest.h>

#include "tools/midi_file.h"
#include "tools/song/song_compiler.h"
#include "tools/tempo_map.h"
#include "tools/tool_error.h"

namespace {

TEST(SongCompiler, NoteNames)
{
    struct Row {
        const char *name;
        int note;
    };
    // Notes need a capital A-G, an optional # or b, and an octave from -1 to 9, with C4 = 60. G#9
    // (128) and Cb-1 (-1) fall outside 0..127, and malformed names also give -1.
    const Row rows[] = {{"C4", 60},  {"A4", 69},   {"C#2", 37}, {"Eb5", 75}, {"Bb1", 34}, {"C-1", 0}, {"G9", 127},
                        {"G#9", -1}, {"Cb-1", -1}, {"H4", -1},  {"c4", -1},  {"C", -1},   {"C10", -1}};
    for (const Row &row : rows)
        EXPECT_EQ(k77s::noteNumber(row.name), row.note) << row.name;
}

struct Event {
    uint64_t tick;
    uint8_t status, data1, data2;
};

std::vector<Event> compiled(const std::string &source)
{
    // The compiler is checked through the MIDI it writes, parsed back. The loop reads three bytes
    // of every message.
    std::vector<uint8_t> midi = k77s::compileSong(source, "song.txt");
    k77s::MidiSong song = k77s::parseMidi(midi.data(), midi.size(), "song.mid");
    std::vector<Event> events;
    for (const k77s::MidiMessage &m : song.messages)
        events.push_back({m.tick, m.bytes[0], m.bytes[1], m.bytes[2]});
    return events;
}

TEST(SongCompiler, StepsHoldsAndRests)
{
    // Sixteenth-note steps of 24 ticks: the kick is cut by the note after it,
    // G4 holds for two steps, the rest ends E4.
    std::vector<Event> events = compiled("sound kick C#2 120 ch10\npattern a\n  kick G4 - | E4:90 . kick\nplay a\n");
    // 0x99 is a note on channel 10 at the velocity from the sound line, and 0x90 is channel 1 at
    // the default 100; note offs are note ons of velocity 0. "|" takes no step, so E4:90 falls at
    // tick 72 with velocity 90, and the "." at 96 ends it.
    std::vector<Event> expected = {{0, 0x99, 37, 120}, {24, 0x99, 37, 0}, {24, 0x90, 67, 100},  {72, 0x90, 67, 0},
                                   {72, 0x90, 64, 90}, {96, 0x90, 64, 0}, {120, 0x99, 37, 120}, {144, 0x99, 37, 0}};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].tick, expected[i].tick) << i;
        EXPECT_EQ(events[i].status, expected[i].status) << i;
        EXPECT_EQ(events[i].data1, expected[i].data1) << i;
        EXPECT_EQ(events[i].data2, expected[i].data2) << i;
    }
}

TEST(SongCompiler, LinesSideBySideKeepTheirOwnNotesAndChannels)
{
    // The lead holds C5 across the bass's steps; the shorter bass line rests
    // (its note ends) where its steps run out; channels get named tracks.
    std::vector<uint8_t> midi = k77s::compileSong("track ch2 Bass line\nsound b D2 110\n"
                                                  "pattern lead\n  C5 - - Eb5\npattern bass ch2\n  b b\n"
                                                  "play lead + bass\n",
                                                  "song.txt");
    k77s::MidiSong song = k77s::parseMidi(midi.data(), midi.size(), "song.mid");
    // Messages are ordered by tick. At tick 0, channel 1 comes before channel 2.
    std::vector<Event> expected = {{0, 0x90, 72, 100}, {0, 0x91, 38, 110}, {24, 0x91, 38, 0},   {24, 0x91, 38, 110},
                                   {48, 0x91, 38, 0},  {72, 0x90, 72, 0},  {72, 0x90, 75, 100}, {96, 0x90, 75, 0}};
    ASSERT_EQ(song.messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const k77s::MidiMessage &m = song.messages[i];
        EXPECT_EQ(m.tick, expected[i].tick) << i;
        EXPECT_EQ(m.bytes[0], expected[i].status) << i;
        EXPECT_EQ(m.bytes[1], expected[i].data1) << i;
        EXPECT_EQ(m.bytes[2], expected[i].data2) << i;
    }
    // The first track carries the tempo. Each channel's track follows in channel order, and
    // channel 1 is unnamed.
    ASSERT_EQ(song.trackNames.size(), 3u); // tempo, channel 1, channel 2
    EXPECT_EQ(song.trackNames[1], "");
    EXPECT_EQ(song.trackNames[2], "Bass line");
    // The second message, the bass note on, belongs to the bass's own track.
    EXPECT_EQ(song.messages[1].track, 2u);
}

TEST(SongCompiler, TempoChangesWhereTheyAreWritten)
{
    std::vector<uint8_t> midi =
        k77s::compileSong("tempo 150\npattern a\n  C4 - - -\nplay a\ntempo 75\nplay a\n", "s.txt");
    k77s::MidiSong song = k77s::parseMidi(midi.data(), midi.size(), "s.mid");
    k77s::TempoMap tempo(song, 48000);
    // Four steps at 150 are 0.4 s; four more at 75 are 0.8 s.
    EXPECT_EQ(tempo.frameAt(96), 19200u);
    // 19200 + 0.8 s × 48000 = 57600 frames. The second tempo takes effect at tick 96, where it is
    // written.
    EXPECT_EQ(tempo.frameAt(song.endTick), 57600u);
}

struct SourceError {
    const char *source;
    const char *where;
    const char *problem;
};

class SongErrorTest : public ::testing::TestWithParam<SourceError> {};

TEST_P(SongErrorTest, NamesTheLine)
{
    try {
        k77s::compileSong(GetParam().source, "song.txt");
        FAIL() << "accepted";
    } catch (const k77s::ToolError &error) {
        std::string message = error.what();
        // rfind at position 0 checks that the message begins with "file:line: ".
        EXPECT_EQ(message.rfind(std::string(GetParam().where) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SongErrorTest,
    ::testing::Values(SourceError{"pattern a\n  C4 snare\nplay a\n", "song.txt:2", "'snare' is neither"},
                      SourceError{"play verse\n", "song.txt:1", "no pattern named 'verse'"},
                      SourceError{"tempo 1000\n", "song.txt:1", "tempo must be"},
                      SourceError{"sound k C#2 200\n", "song.txt:1", "velocity must be"},
                      SourceError{"sound k C#2 100 ch17\n", "song.txt:1", "channel must be"},
                      SourceError{"  C4\n", "song.txt:1", "steps outside a pattern"},
                      SourceError{"pattern a\npattern a\n", "song.txt:2", "defined twice"},
                      SourceError{"loop a\n", "song.txt:1", "cannot read 'loop'"},
                      SourceError{"pattern a ch0\n", "song.txt:1", "channel must be"},
                      SourceError{"pattern a\n  C4\nplay a + + a\n", "song.txt:3", "'+' must stand between patterns"},
                      SourceError{"# nothing\n", "song.txt", "plays no pattern"}));

} // namespace
