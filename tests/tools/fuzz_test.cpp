// Mutation fuzzing of every reader of outside bytes: MIDI files, bank and
// program files, bank sheets, part files and song sources. Deterministic (fixed seeds),
// so a failure repeats; run under the address and undefined-behaviour
// sanitizers by the asan build. Any input must give a result or a ToolError.
#include <cmath>
#include <gtest/gtest.h>

#include "tests/tools/tool_test_support.h"
#include "tools/bank_text.h"
#include "tools/fx_files.h"
#include "tools/midi_file.h"
#include "tools/midi_writer.h"
#include "tools/part_file.h"
#include "tools/song/song_compiler.h"
#include "tools/tempo_map.h"
#include "tools/tool_error.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A seeded xorshift generator plus a byte mutator; the same seed always yields the same sequence
// of mutated inputs, which is what lets a failing round be repeated.
class Mutator {
public:
    // The seed is scrambled and 1 is added; for the seeds used here (1, 2, 3) the state is
    // non-zero, which matters because an xorshift state of zero stays zero forever.
    explicit Mutator(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}

    uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Returns a value in [0, n); n of 0 gives 0 instead of a modulo by zero, so callers can pass
    // the size of an empty buffer.
    size_t below(size_t n) { return n ? size_t(next() % n) : 0; }

    Bytes mutate(const Bytes &seed)
    {
        Bytes data = seed;
        // One to six edits per input, each one of eight kinds; the kinds that change an existing
        // byte do nothing on an empty buffer.
        int edits = 1 + int(below(6));
        for (int e = 0; e < edits; ++e) {
            switch (below(8)) {
            case 0: // flip a bit
                if (!data.empty()) data[below(data.size())] ^= uint8_t(1u << below(8));
                break;
            case 1: // a random byte
                if (!data.empty()) data[below(data.size())] = uint8_t(next());
                break;
            case 2: // an interesting byte
                if (!data.empty()) {
                    // Bytes that carry meaning for the readers: MIDI status and meta type values,
                    // and punctuation from the text formats.
                    static const uint8_t interesting[] = {0x00, 0x7F, 0x80, 0xFF, 0xF0, 0xF7,
                                                          0x2F, 0x51, 0x90, '"',  '[',  '='};
                    data[below(data.size())] = interesting[below(sizeof interesting)];
                }
                break;
            case 3: // truncate
                // The new size is anywhere in [0, size], so the buffer can end up empty.
                data.resize(below(data.size() + 1));
                break;
            case 4: { // delete a range
                // at may equal size, which deletes nothing; the min clamps the end so the range
                // never runs past the data.
                size_t at = below(data.size() + 1), count = below(16);
                data.erase(data.begin() + long(at), data.begin() + long(std::min(data.size(), at + count)));
                break;
            }
            case 5: { // duplicate a range
                // at is at most size, so size - at cannot wrap; the copy is made before inserting,
                // because inserting into data invalidates iterators into it.
                size_t at = below(data.size() + 1), count = std::min(below(64), data.size() - at);
                Bytes copy(data.begin() + long(at), data.begin() + long(at + count));
                data.insert(data.begin() + long(below(data.size() + 1)), copy.begin(), copy.end());
                break;
            }
            case 6: // a big-endian length field set to an extreme
                if (data.size() >= 4) {
                    // at is at most size - 4, so all four bytes fit; for example, value 0xFFFF at
                    // position 0 writes 00 00 FF FF.
                    size_t at = below(data.size() - 3);
                    uint32_t value = below(2) ? 0xFFFFFFFFu : uint32_t(next() & 0xFFFF);
                    for (int i = 0; i < 4; ++i)
                        data[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
                }
                break;
            default: // insert random bytes
                for (size_t n = below(8); n > 0; --n)
                    data.insert(data.begin() + long(below(data.size() + 1)), uint8_t(next()));
                break;
            }
        }
        return data;
    }

private:
    uint64_t state;
};

// Three seed files: a format 1 file at 96 ticks per quarter with a tempo track and two note
// tracks, a format 0 file at 480 holding the notes track alone, and a hand-built file with system
// exclusive and running status.
std::vector<Bytes> midiSeeds()
{
    k77s::MidiTrackWriter tempo, notes(true), plain(false);
    tempo.tempo(0, 140);
    tempo.meta(0, 0x03, "Seed");
    tempo.tempo(384, 90);
    tempo.endOfTrack(768);
    for (int i = 0; i < 16; ++i) {
        notes.noteOn(uint64_t(i) * 48, i % 16, 48 + i, 100);
        notes.channelMessage(uint64_t(i) * 48 + 10, 0xE0, 0, uint8_t(64 + i));
        notes.noteOff(uint64_t(i) * 48 + 40, i % 16, 48 + i);
        plain.noteOn(uint64_t(i) * 30, 9, 36, 120);
        plain.channelMessage(uint64_t(i) * 30 + 1, 0xC0, uint8_t(i));
        plain.noteOff(uint64_t(i) * 30 + 20, 9, 36);
    }
    notes.endOfTrack(800);
    plain.endOfTrack(500);
    // Track body: a system exclusive message and a note on at tick 0, a running-status off with
    // velocity 0 sixteen ticks later, then end of track; its 17 bytes fit the single length byte
    // set below.
    Bytes sysexTrack = {0x00, 0xF0, 0x03, 0x7E, 0x01, 0xF7, 0x00, 0x90, 60, 1, 0x10, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    // Header: format 0, one track, division 0xE728, which the tempo map tests read as 25 frames a
    // second of 40 ticks each.
    Bytes withSysex = {'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
                       1,   0xE7, 0x28, 'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(sysexTrack.size())};
    withSysex.insert(withSysex.end(), sysexTrack.begin(), sysexTrack.end());
    return {k77s::midiFileBytes(1, 96, {tempo, notes, plain}), k77s::midiFileBytes(0, 480, {notes}), withSysex};
}

TEST(Fuzz, MidiReaderNeverMisbehaves)
{
    std::vector<Bytes> seeds = midiSeeds();
    Mutator mutator(1);
    int accepted = 0;
    // The seeds are used in turn, picked by round modulo the seed count.
    for (int round = 0; round < 60000; ++round) {
        Bytes input = mutator.mutate(seeds[size_t(round) % seeds.size()]);
        try {
            k77s::MidiSong song = k77s::parseMidi(input.data(), input.size(), "fuzz.mid");
            ++accepted;
            // Invariants of every accepted file: messages sorted by tick, two or three bytes each
            // starting with a status byte, no tick past endTick, and every track index naming a
            // known track.
            for (size_t i = 1; i < song.messages.size(); ++i)
                ASSERT_LE(song.messages[i - 1].tick, song.messages[i].tick) << "round " << round;
            for (const k77s::MidiMessage &m : song.messages) {
                ASSERT_TRUE(m.length == 2 || m.length == 3) << "round " << round;
                ASSERT_GE(m.bytes[0], 0x80) << "round " << round;
                ASSERT_LE(m.tick, song.endTick) << "round " << round;
                ASSERT_LT(m.track, song.trackNames.size()) << "round " << round;
            }
            // Building a map and asking for the last tick runs the tick-to-frame arithmetic on
            // whatever divisions and tempos the mutation produced.
            k77s::TempoMap map(song, 44100);
            (void)map.frameAt(song.endTick);
        } catch (const k77s::ToolError &) {
        }
    }
    // Without this check, a reader that rejected every input would also pass.
    EXPECT_GT(accepted, 100); // the mutations also reach deep into valid files
}

TEST(Fuzz, BankAndProgramReadersNeverMisbehave)
{
    std::vector<uint8_t> sheet = tooltest::readFile(tooltest::examplesPath() + "/factory-bank.toml");
    k77s::FxBank bank = k77s::bankFromText(std::string(sheet.begin(), sheet.end()), "factory.toml").bank;
    // A small bank keeps each round cheap; the full one is in the seeds too.
    k77s::FxBank small = bank;
    small.programs.resize(3);
    small.formatVersion = 2;
    small.currentProgram = 1;
    // Taking program 9 requires the example bank to hold at least ten programs.
    std::vector<Bytes> seeds = {k77s::fxBankBytes(small), k77s::fxProgramBytes(bank.fxId, 1, bank.programs[9]),
                                k77s::fxBankBytes(bank)};
    Mutator mutator(2);
    for (int round = 0; round < 10000; ++round) {
        // Rounds 9, 19, 29 and so on use the full bank (index 2); every other round alternates
        // between the small bank and the single program by round % 2.
        Bytes input = mutator.mutate(seeds[round % 10 == 9 ? 2 : size_t(round) % 2]);
        try {
            k77s::FxBank read = k77s::parseFxFile(input, "fuzz.fxb").bank;
            ASSERT_FALSE(read.programs.empty());
            try {
                // A bank that parses may still be refused by bankToText; a ToolError there is
                // accepted, but anything else fails the test. The second argument is true exactly
                // when one program was read.
                k77s::bankToText(read, read.programs.size() == 1, "fuzz.fxb");
            } catch (const k77s::ToolError &) {
            }
        } catch (const k77s::ToolError &) {
        }
    }
}

TEST(Fuzz, SheetAndSongReadersNeverMisbehave)
{
    std::vector<uint8_t> sheet = tooltest::readFile(tooltest::examplesPath() + "/factory-bank.toml");
    std::vector<uint8_t> song = tooltest::readFile(tooltest::examplesPath() + "/demo-song.txt");
    std::vector<uint8_t> parts = tooltest::readFile(tooltest::examplesPath() + "/demo-parts.toml");
    ASSERT_FALSE(sheet.empty());
    ASSERT_FALSE(song.empty());
    ASSERT_FALSE(parts.empty());
    // One mutator serves all three loops, so each loop continues the same random stream instead of
    // restarting it.
    Mutator mutator(3);
    for (int round = 0; round < 3000; ++round) {
        Bytes input = mutator.mutate(sheet);
        try {
            k77s::BankText text = k77s::bankFromText(std::string(input.begin(), input.end()), "fuzz.toml");
            ASSERT_FALSE(text.bank.programs.empty());
        } catch (const k77s::ToolError &) {
        }
    }
    for (int round = 0; round < 3000; ++round) {
        Bytes input = mutator.mutate(parts);
        try {
            for (const k77s::PartEntry &part : k77s::parsePartFile(std::string(input.begin(), input.end()), "p.toml")) {
                // Every accepted part entry must have a channel from 1 to 16, a pan within [-1, 1]
                // and a finite gain in dB.
                ASSERT_TRUE(part.channel >= 1 && part.channel <= 16) << "round " << round;
                ASSERT_TRUE(part.pan >= -1.0 && part.pan <= 1.0) << "round " << round;
                ASSERT_TRUE(std::isfinite(part.gainDb)) << "round " << round;
            }
        } catch (const k77s::ToolError &) {
        }
    }
    for (int round = 0; round < 3000; ++round) {
        Bytes input = mutator.mutate(song);
        try {
            Bytes midi = k77s::compileSong(std::string(input.begin(), input.end()), "fuzz.txt");
            // The compiled bytes go straight back into the MIDI reader, so the sanitizers also
            // watch it parse the compiler's output.
            k77s::parseMidi(midi.data(), midi.size(), "compiled.mid"); // what we write, we read
        } catch (const k77s::ToolError &) {
        }
    }
}

} // namespace
