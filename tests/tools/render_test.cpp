// Rendering through a plug-in: notes start and end on the frames the tempo
// map gives, whatever the block size and wherever blocks are cut; banks
// load into the instrument the way a host restores them.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "params/parameter_table.h"
#include "tests/tools/tool_test_support.h"
#include "tools/bank_text.h"
#include "tools/midi_file.h"
#include "tools/plugin_host.h"
#include "tools/plugin_setup.h"
#include "tools/renderer.h"
#include "tools/tool_error.h"

namespace {

// One scenario: sample rate, block size, whether blocks split at events, and notes as {tick, note,
// length}.
struct TimingCase {
    const char *name;
    uint32_t rate;
    int32_t block;
    bool split;
    std::vector<tooltest::TestNote> notes;
};

// Left output of the click instrument: 1 from each note on to its note off.
std::vector<float> expectedLevels(const TimingCase &c, size_t frames)
{
    std::vector<float> levels(frames, 0.0f);
    for (const tooltest::TestNote &n : c.notes) {
        // 120 quarter notes a minute, 96 ticks each: a tick lasts 1/192 s.
        size_t on = size_t((n.tick * c.rate * 2 + 192) / 384);
        size_t off = size_t(((n.tick + n.length) * c.rate * 2 + 192) / 384);
        // Any level past the rendered length is dropped.
        for (size_t f = on; f < off && f < frames; ++f)
            levels[f] = 1.0f;
    }
    return levels;
}

class RenderTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(RenderTimingTest, NotesSoundFromTheirFrameToTheirEnd)
{
    const TimingCase &c = GetParam();
    std::vector<uint8_t> bytes = tooltest::songWithNotes(c.notes);
    k77s::MidiSong song = k77s::parseMidi(bytes.data(), bytes.size(), "timing.mid");
    // The instance is given the same rate and maximum block size the render will use.
    k77s::Plugin plugin(tooltest::clickPluginPath(), float(c.rate), c.block);
    k77s::RenderSettings settings;
    settings.sampleRate = c.rate;
    settings.blockSize = c.block;
    settings.tailSeconds = 0.01;
    settings.splitAtEvents = c.split;
    std::vector<float> left;
    std::vector<int32_t> blockSizes;
    k77s::renderSong(plugin, song, settings, [&](float *const *channels, int count, int32_t frames) {
        ASSERT_EQ(count, 2);
        left.insert(left.end(), channels[0], channels[0] + frames);
        blockSizes.push_back(frames);
    });
    k77s::TempoMap tempo(song, c.rate);
    // The output must be exactly as long as renderLength gives for this tempo map and settings.
    ASSERT_EQ(left.size(), k77s::renderLength(song, tempo, settings));
    std::vector<float> expected = expectedLevels(c, left.size());
    for (size_t f = 0; f < left.size(); ++f)
        if (left[f] != expected[f]) FAIL() << "first difference at frame " << f << ": " << left[f];
    // No block may exceed the configured size, even when splitting cuts blocks short.
    for (int32_t size : blockSizes)
        EXPECT_LE(size, c.block);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, RenderTimingTest,
    ::testing::Values(
        // At 48000 Hz a tick is 250 frames: tick 2 is frame 500, tick 3 frame 750.
        TimingCase{"AcrossOneBoundary", 48000, 512, false, {{2, 60, 1}}},
        TimingCase{"AcrossOneBoundarySplit", 48000, 512, true, {{2, 60, 1}}},
        TimingCase{"OnABoundary", 48000, 512, false, {{256, 60, 96}}},
        TimingCase{"SpanningManyBlocks", 48000, 64, false, {{1, 62, 40}, {50, 64, 3}}},
        TimingCase{"OddBlockSize", 44100, 333, false, {{1, 60, 1}, {3, 61, 7}, {11, 62, 96}}},
        TimingCase{"OddBlockSizeSplit", 44100, 333, true, {{1, 60, 1}, {3, 61, 7}, {11, 62, 96}}},
        TimingCase{"OneFrameBlocks", 44100, 1, false, {{5, 60, 2}}},
        TimingCase{"BlockLongerThanNotes", 44100, 8192, false, {{1, 60, 1}, {2, 61, 1}, {4, 62, 1}}},
        TimingCase{"BackToBackNotes", 44100, 512, true, {{10, 60, 10}, {20, 62, 10}, {30, 64, 10}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RenderTiming, SplitBlocksEndWhereEventsFall)
{
    std::vector<uint8_t> bytes = tooltest::songWithNotes({{2, 60, 1}});
    k77s::MidiSong song = k77s::parseMidi(bytes.data(), bytes.size(), "split.mid");
    // Block size and splitting are left at their defaults, and the expected sizes need those
    // defaults to split at events.
    k77s::Plugin plugin(tooltest::clickPluginPath(), 48000.0f, 512);
    k77s::RenderSettings settings;
    settings.sampleRate = 48000;
    settings.tailSeconds = 0.01;
    std::vector<int32_t> blockSizes;
    k77s::renderSong(plugin, song, settings,
                     [&](float *const *, int, int32_t frames) { blockSizes.push_back(frames); });
    // Note on at 500, note off at 750, 480 frames of tail: blocks are cut at the events.
    EXPECT_EQ(blockSizes, (std::vector<int32_t>{500, 250, 480}));
}

TEST(BankLoading, InstrumentHoldsEveryProgramOfTheFactoryBank)
{
    std::vector<uint8_t> source = tooltest::readFile(tooltest::examplesPath() + "/factory-bank.toml");
    k77s::FxBank bank = k77s::bankFromText(std::string(source.begin(), source.end()), "factory-bank.toml").bank;
    k77s::Plugin plugin(tooltest::instrumentPath(), 44100.0f, 512);
    // The text bank is loaded as a whole bank, the way a host restores one, and program 0 must be
    // current afterwards.
    k77s::loadBank(plugin, bank, "factory.fxb");
    EXPECT_EQ(plugin.currentProgram(), 0);
    for (int program = 0; program < 14; ++program) {
        SCOPED_TRACE("program " + std::to_string(program));
        EXPECT_EQ(plugin.programName(program), bank.programs[size_t(program)].name);
        plugin.setProgram(program);
        for (int index = 0; index < kNumParams; ++index) {
            // Parameters of the monitor kind are left out of the comparison.
            if (kParameterTable[index].kind == ParameterKind::monitor) continue;
            float expected = bank.programs[size_t(program)].params[size_t(index)];
            float got = plugin.getParameter(index);
            // The instrument keeps the sequence's last step and its steps on a grid.
            if (index == kRepeatStep) expected = float(std::trunc(double(expected) * 31 + 1) / 32);
            if (index >= kFirstNoteStep && index <= kLastNoteStep)
                expected = float(std::trunc(double(expected) * 24 + 1) / 25);
            EXPECT_EQ(got, expected) << "index " << index;
        }
    }
}

struct SettingCase {
    const char *text;
    int index; // -1: an error is expected
    const char *problem;
};

class ParameterSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(ParameterSettingTest, FindsTheParameterOrSaysWhy)
{
    const SettingCase &c = GetParam();
    k77s::Plugin plugin(tooltest::instrumentPath(), 44100.0f, 512);
    // An error that should not occur fails on c.index == -1. A success that should be an error
    // fails the index comparison against -1.
    try {
        k77s::ParameterSetting setting = k77s::parseParameterSetting(c.text);
        int index = k77s::resolveParameter(plugin, setting.target);
        EXPECT_EQ(index, c.index);
    } catch (const k77s::ToolError &error) {
        EXPECT_EQ(c.index, -1) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ParameterSettingTest,
                         ::testing::Values(SettingCase{"PITCH1=0.5", 2, ""}, SettingCase{"pitch1=0.5", 2, ""},
                                           SettingCase{"PORT TIME=0.3", 15, ""}, SettingCase{"port tim=0.3", 15, ""},
                                           SettingCase{"rev ratio = 0.2", 72, ""}, SettingCase{"22=0.1", 22, ""},
                                           SettingCase{"SPEED=0.1", -1, "shared by parameters 22, 34"},
                                           SettingCase{"NOTE=0.1", -1, "shared by parameters 35, 36"},
                                           SettingCase{"100=0.1", -1, "out of range 0..99"},
                                           SettingCase{"VOLUME=1", -1, "no parameter of that name"},
                                           SettingCase{"PAN=left", -1, "'left' is not a number"},
                                           SettingCase{"PAN=", -1, "'' is not a number"},
                                           SettingCase{"PAN=nan", -1, "not a number"},
                                           SettingCase{"PAN", -1, "expected NAME_OR_INDEX=VALUE"}));

} // namespace
