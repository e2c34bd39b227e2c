// k77s as a user runs it: what it writes, and how every kind of bad input
// ends (one line on stderr naming the file, exit code 2, no output left).
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "tests/host/audio_analysis.h"
#include "tests/tools/tool_test_support.h"
#include "tools/midi_writer.h"

namespace {

using tooltest::runTool;
using tooltest::ScratchDir;

// Inputs every case can use, made in a scratch folder.
class Inputs {
public:
    // Builds every input the bad-input cases name in one scratch folder. These are a song, damaged
    // songs, good and bad sheets, bad part files, a text file posing as a plug-in, an existing WAV
    // that must survive, and two built banks.
    Inputs()
    {
        tooltest::writeFile(dir.path("song.mid"), tooltest::songWithNotes({{96, 60, 96}, {192, 67, 96}}));
        std::vector<uint8_t> song = tooltest::readFile(dir.path("song.mid"));
        // Dropping the last 5 bytes cuts the song's track short.
        song.resize(song.size() - 5);
        tooltest::writeFile(dir.path("truncated.mid"), song);
        tooltest::writeText(dir.path("garbage.mid"), "MThd but not really a MIDI file");
        tooltest::writeText(dir.path("sounds.toml"), "plugin = \"CK77\"\n[[program]]\nnumber = 0\nname = \"Lead\"\n"
                                                     "MODE1 = 0.5\n");
        tooltest::writeText(dir.path("syntax.toml"), "plugin = \"CK77\"\n[[program]]\nnumber = = 0\n");
        tooltest::writeText(dir.path("unknown.toml"), "[[program]]\nnumber = 0\nWOBBLE = 1\n");
        tooltest::writeText(dir.path("notanumber.toml"), "[[program]]\nnumber = 0\nPAN = \"middle\"\n");
        tooltest::writeText(dir.path("click.toml"), "plugin = \"Tclk\"\nprograms = 4\n");
        tooltest::writeText(dir.path("notaplugin.so"), "just text");
        tooltest::writeText(dir.path("existing.wav"), "keep me");
        tooltest::writeText(dir.path("silent.toml"), "[[part]]\nchannel = 1\n[[part]]\nchannel = 5\n");
        tooltest::writeText(dir.path("nobank.toml"), "[[part]]\nchannel = 1\nbank = \"nosuch.fxb\"\n");
        tooltest::writeText(dir.path("gain.toml"), "[[part]]\nchannel = 1\ngain = \"loud\"\n");
        tooltest::writeText(dir.path("pan.toml"), "[[part]]\nchannel = 1\npan = \"left\"\n");
        tooltest::writeText(dir.path("wide.toml"), "[[part]]\nchannel = 1\npan = 2\n");
        tooltest::writeText(dir.path("broken.toml"), "[[part]\nchannel = 1\n");
        tooltest::writeText(dir.path("partset.toml"), "[[part]]\nchannel = 1\n[part.set]\nWOBBLE = 1\n");
        // bank.fxb is sounds.toml built. Its first 1000 bytes stop inside program 1, since the
        // header takes 156 bytes and each program 456 (156 + 456 = 612, then 1068).
        EXPECT_EQ(runTool({"bank", "build", dir.path("sounds.toml"), "-o", dir.path("bank.fxb")}).exitCode, 0);
        std::vector<uint8_t> bank = tooltest::readFile(dir.path("bank.fxb"));
        bank.resize(1000);
        tooltest::writeFile(dir.path("truncated.fxb"), bank);
        // A bank for the click plug-in, used to show that a bank for another plug-in is refused.
        EXPECT_EQ(runTool({"bank", "build", dir.path("click.toml"), "-o", dir.path("click.fxb")}).exitCode, 0);
    }
    // Maps a file name to its path in the scratch folder.
    std::string operator()(const std::string &name) const { return dir.path(name); }
    const ScratchDir &folder() const { return dir; }

private:
    ScratchDir dir;
};

// One bad command line, with what the error line must name and contain, and the output that must
// not appear.
struct BadInput {
    const char *name;
    std::vector<std::string> args; // "@name" is a file of the inputs folder
    const char *subject;           // the line names this (an "@" name too)
    const char *problem;
    const char *output; // must not exist afterwards ("@" name), or be unchanged
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, OneLineExitTwoNoOutput)
{
    // The inputs are static, so the first case builds them once and every case shares them.
    static Inputs inputs;
    // Replaces a leading @ with the scratch folder path; any other text passes unchanged.
    auto resolve = [&](const std::string &text) { return text[0] == '@' ? inputs(text.substr(1)) : text; };
    std::vector<std::string> args;
    for (const std::string &arg : GetParam().args)
        args.push_back(resolve(arg));
    // The folder listing before the run, so that files the tool leaves behind show up.
    std::vector<std::string> before = inputs.folder().entries();

    tooltest::RunResult result = runTool(args);

    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    ASSERT_FALSE(result.err.empty());
    // The first newline is the last character, so stderr holds exactly one line.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(result.err.rfind("k77s: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(resolve(GetParam().subject)), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(GetParam().problem), std::string::npos) << result.err;
    std::string output = resolve(GetParam().output);
    // existing.wav must still hold its text, and every other output must not exist.
    if (output == inputs("existing.wav")) {
        std::vector<uint8_t> kept = tooltest::readFile(output);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
    } else {
        EXPECT_FALSE(tooltest::fileExists(output));
    }
    EXPECT_EQ(inputs.folder().entries().size(), before.size()) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BadInputTest,
    ::testing::Values(
        BadInput{"MissingSong", {"render", "@nosuch.mid", "-o", "@out.wav"}, "@nosuch.mid", "cannot open", "@out.wav"},
        BadInput{
            "TruncatedSong", {"render", "@truncated.mid", "-o", "@out.wav"}, "@truncated.mid", "truncated", "@out.wav"},
        BadInput{"MalformedSong",
                 {"render", "@garbage.mid", "-o", "@existing.wav"},
                 "@garbage.mid",
                 "header",
                 "@existing.wav"},
        BadInput{"SongIsADirectory", {"render", "/tmp", "-o", "@out.wav"}, "/tmp", "not a regular file", "@out.wav"},
        BadInput{"MissingBank",
                 {"render", "@song.mid", "--bank", "@nosuch.fxb", "-o", "@out.wav"},
                 "@nosuch.fxb",
                 "cannot open",
                 "@out.wav"},
        BadInput{"TruncatedBank",
                 {"render", "@song.mid", "--bank", "@truncated.fxb", "-o", "@out.wav"},
                 "@truncated.fxb",
                 "truncated",
                 "@out.wav"},
        BadInput{"BankGivenAsPreset",
                 {"render", "@song.mid", "--preset", "@bank.fxb", "-o", "@out.wav"},
                 "@bank.fxb",
                 "is a bank file, not a program",
                 "@out.wav"},
        BadInput{"BankForAnotherPlugin",
                 {"render", "@song.mid", "--bank", "@click.fxb", "-o", "@existing.wav"},
                 "@click.fxb",
                 "is for plug-in 'Tclk'",
                 "@existing.wav"},
        BadInput{"UnknownParameterName",
                 {"render", "@song.mid", "--set", "WOBBLE=1", "-o", "@out.wav"},
                 "WOBBLE",
                 "no parameter of that name",
                 "@out.wav"},
        BadInput{"SharedParameterName",
                 {"render", "@song.mid", "--set", "SPEED=1", "-o", "@out.wav"},
                 "SPEED",
                 "give the index",
                 "@out.wav"},
        BadInput{"ValueNotANumber",
                 {"render", "@song.mid", "--set", "PAN=wide", "-o", "@out.wav"},
                 "PAN",
                 "'wide' is not a number",
                 "@out.wav"},
        BadInput{"ProgramOutOfRange",
                 {"render", "@song.mid", "--program", "128", "-o", "@out.wav"},
                 "--program 128",
                 "programs 0..127",
                 "@out.wav"},
        BadInput{"PluginNotLoadable",
                 {"render", "@song.mid", "--plugin", "@notaplugin.so", "-o", "@out.wav"},
                 "@notaplugin.so",
                 "cannot load the plug-in",
                 "@out.wav"},
        BadInput{"PluginWithoutEntry",
                 {"render", "@song.mid", "--plugin", K77S_PLAIN_LIBRARY_PATH, "-o", "@out.wav"},
                 K77S_PLAIN_LIBRARY_PATH,
                 "no VSTPluginMain",
                 "@out.wav"},
        BadInput{"PluginReturnsNoEffect",
                 {"render", "@song.mid", "--plugin", K77S_NULL_PLUGIN_PATH, "-o", "@out.wav"},
                 K77S_NULL_PLUGIN_PATH,
                 "returned no effect",
                 "@out.wav"},
        BadInput{"OutputFolderMissing",
                 {"render", "@song.mid", "-o", "@nofolder/out.wav"},
                 "@nofolder/out.wav",
                 "cannot create",
                 "@nofolder/out.wav"},
        BadInput{"BadFormat",
                 {"render", "@song.mid", "-o", "@out.wav", "--format", "mp3"},
                 "mp3",
                 "expected pcm16, pcm24 or float",
                 "@out.wav"},
        BadInput{"SheetSyntax", {"bank", "build", "@syntax.toml", "-o", "@out.fxb"}, "@syntax.toml:3:", "", "@out.fxb"},
        BadInput{"SheetUnknownParameter",
                 {"bank", "build", "@unknown.toml", "-o", "@out.fxb"},
                 "@unknown.toml:3",
                 "unknown parameter 'WOBBLE'",
                 "@out.fxb"},
        BadInput{"SheetValueNotANumber",
                 {"bank", "build", "@notanumber.toml", "-o", "@out.fxb"},
                 "@notanumber.toml:3",
                 "PAN is not a number",
                 "@out.fxb"},
        BadInput{"MissingSheet",
                 {"bank", "build", "@nosuch.toml", "-o", "@out.fxb"},
                 "@nosuch.toml",
                 "cannot open",
                 "@out.fxb"},
        BadInput{"DumpOfNonBank",
                 {"bank", "dump", "@song.mid", "-o", "@out.txt"},
                 "@song.mid",
                 "no 'CcnK' header",
                 "@out.txt"},
        BadInput{"DumpOfTruncatedBank",
                 {"bank", "dump", "@truncated.fxb", "-o", "@out.txt"},
                 "@truncated.fxb",
                 "truncated",
                 "@out.txt"},
        BadInput{"ShotOfAnotherPlugin",
                 {"shot", "--plugin", K77S_CLICK_PLUGIN_PATH, "-o", "@out.png"},
                 "--plugin",
                 "only the editor built into k77s",
                 "@out.png"},
        BadInput{
            "InfoOfNonPlugin", {"info", "--plugin", "@notaplugin.so"}, "@notaplugin.so", "cannot load", "@out.wav"},
        BadInput{"PartForChannelWithoutNotes",
                 {"render", "@song.mid", "--parts", "@silent.toml", "--stems", "@stems", "-o", "@out.wav"},
                 "@silent.toml:3",
                 "channel 5 carries no notes",
                 "@stems"},
        BadInput{"ChannelWithoutNotes",
                 {"render", "@song.mid", "--channel", "3", "--stems", "@stems", "-o", "@out.wav"},
                 "@song.mid",
                 "channel 3 carries no notes",
                 "@stems"},
        BadInput{"ChannelOutOfRange",
                 {"render", "@song.mid", "--channel", "17", "-o", "@out.wav"},
                 "--channel",
                 "",
                 "@out.wav"},
        BadInput{"PartBankMissing",
                 {"render", "@song.mid", "--parts", "@nobank.toml", "--stems", "@stems", "-o", "@out.wav"},
                 "@nosuch.fxb",
                 "cannot open",
                 "@stems"},
        BadInput{"PartGainNotANumber",
                 {"render", "@song.mid", "--parts", "@gain.toml", "--stems", "@stems", "-o", "@out.wav"},
                 "@gain.toml:3",
                 "gain is not a number",
                 "@stems"},
        BadInput{"PartPanNotANumber",
                 {"render", "@song.mid", "--parts", "@pan.toml", "--stems", "@stems", "-o", "@out.wav"},
                 "@pan.toml:3",
                 "pan is not a number",
                 "@stems"},
        BadInput{"PartPanOutOfRange",
                 {"render", "@song.mid", "--parts", "@wide.toml", "-o", "@out.wav"},
                 "@wide.toml:3",
                 "pan must be between -1 and 1",
                 "@out.wav"},
        BadInput{"PartFileDoesNotParse",
                 {"render", "@song.mid", "--parts", "@broken.toml", "--stems", "@stems", "-o", "@out.wav"},
                 "@broken.toml:1",
                 "",
                 "@stems"},
        BadInput{"PartFileMissing",
                 {"render", "@song.mid", "--parts", "@nosuch.toml", "-o", "@out.wav"},
                 "@nosuch.toml",
                 "cannot open",
                 "@out.wav"},
        BadInput{"PartSetsUnknownParameter",
                 {"render", "@song.mid", "--parts", "@partset.toml", "--stems", "@stems", "-o", "@out.wav"},
                 "@partset.toml:1",
                 "no parameter of that name",
                 "@stems"},
        BadInput{"UnknownOption", {"render", "@song.mid", "-o", "@out.wav", "--loud"}, "--loud", "", "@out.wav"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Render, WritesTheSongWithTheNoteOnItsFrame)
{
    ScratchDir dir;
    // Tick 96 at 120 quarter notes a minute is frame 22050; tick 192 frame 44100.
    tooltest::writeFile(dir.path("song.mid"), tooltest::songWithNotes({{96, 60, 96}}));
    tooltest::RunResult result = runTool({"render", dir.path("song.mid"), "-o", dir.path("out.wav"), "--plugin",
                                          tooltest::clickPluginPath(), "--format", "float", "--tail", "0.5"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Progress goes to stderr: the rendered length and path, then the speed against real time.
    EXPECT_NE(result.err.find("rendered 1.50 s to " + dir.path("out.wav")), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("x real time"), std::string::npos) << result.err;
    tooltest::Audio audio = tooltest::readWav(dir.path("out.wav"));
    // The song ends at tick 192, 1 s, and the 0.5 s tail brings it to 1.5 s, 66150 frames.
    ASSERT_EQ(audio.left.size(), 66150u);
    // The note sounds from its first frame through the frame before tick 192, and the right
    // channel holds 60/128 for note 60.
    EXPECT_EQ(audio.left[22049], 0.0f);
    EXPECT_EQ(audio.left[22050], 1.0f);
    EXPECT_EQ(audio.right[22050], 60.0f / 128.0f);
    EXPECT_EQ(audio.left[44099], 1.0f);
    EXPECT_EQ(audio.left[44100], 0.0f);
    // Only the song and the WAV remain in the folder.
    EXPECT_EQ(dir.entries().size(), 2u);
}

TEST(Render, TempoChangesMoveTheNote)
{
    ScratchDir dir;
    // 60 quarter notes a minute for the first quarter, then 240: tick 144 of
    // 96 a quarter is 1 s + 0.125 s, frame 49612.5, rounded up.
    k77s::MidiTrackWriter tempo, notes;
    tempo.tempo(0, 60);
    tempo.tempo(96, 240);
    tempo.endOfTrack(96);
    notes.noteOn(144, 3, 72, 100);
    notes.noteOff(192, 3, 72);
    notes.endOfTrack(192);
    // A format-1 file of 96 ticks a quarter, with tempo and notes on separate tracks, so the tempo
    // map must apply across tracks.
    tooltest::writeFile(dir.path("song.mid"), k77s::midiFileBytes(1, 96, {tempo, notes}));
    tooltest::RunResult result = runTool({"render", dir.path("song.mid"), "-o", dir.path("out.wav"), "--plugin",
                                          tooltest::clickPluginPath(), "--format", "float", "--tail", "0"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    tooltest::Audio audio = tooltest::readWav(dir.path("out.wav"));
    ASSERT_EQ(audio.left.size(), 55125u); // tick 192: 1.25 s
    // Frame 49612 is the last silent frame, and 49613, the rounded-up 49612.5, is the first
    // sounding one.
    EXPECT_EQ(audio.left[49612], 0.0f);
    EXPECT_EQ(audio.left[49613], 1.0f);
    EXPECT_EQ(audio.left[55124], 1.0f);
}

TEST(Render, InstrumentNoteStartsOnItsFrame)
{
    ScratchDir dir;
    tooltest::writeFile(dir.path("song.mid"), tooltest::songWithNotes({{48, 60, 96}}));
    // Renders once with the default block splitting (split adds no option) and once with
    // --fixed-blocks. A 300-frame block puts the note's frame 11025 inside block 36, 225 frames
    // in.
    for (const char *mode : {"split", "--fixed-blocks"}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> args = {
            "render", dir.path("song.mid"), "-o", dir.path("out.wav"), "--format", "float", "--block", "300"};
        if (std::string(mode) != "split") args.push_back(mode);
        tooltest::RunResult result = runTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        tooltest::Audio audio = tooltest::readWav(dir.path("out.wav"));
        ASSERT_GT(audio.left.size(), 30000u);
        size_t first = 0;
        // Finds the first frame where either channel is nonzero.
        while (first < audio.left.size() && audio.left[first] == 0.0f && audio.right[first] == 0.0f)
            ++first;
        // Frame 11025; the attack's first sample is silent.
        EXPECT_GE(first, 11025u);
        EXPECT_LE(first, 11027u);
    }
}

TEST(Render, SetChangesTheSound)
{
    ScratchDir dir;
    tooltest::writeFile(dir.path("song.mid"), tooltest::songWithNotes({{0, 60, 96}}));
    // Renders with the extra options and returns the peak of the left channel.
    auto peakOf = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"render", dir.path("song.mid"), "-o", dir.path("out.wav"), "--format",
                                         "float"};
        // Before the song: each --set takes one value and leaves the song alone.
        args.insert(args.begin() + 1, extra.begin(), extra.end());
        tooltest::RunResult result = runTool(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return testhost::peakLevel(tooltest::readWav(dir.path("out.wav")).left);
    };
    float normal = peakOf({});
    EXPECT_GT(normal, 0.1f);
    // Names match regardless of case, and a parameter can be given by index, 14 being MASTER; two
    // --set options both take effect.
    EXPECT_EQ(peakOf({"--set", "MASTER=0"}), 0.0f);
    EXPECT_EQ(peakOf({"--set", "PAN=0", "--set", "master=0"}), 0.0f);
    EXPECT_EQ(peakOf({"--set", "14=0"}), 0.0f);
    // PAN=0 is expected to double the left peak, within 0.02.
    EXPECT_NEAR(peakOf({"--set", "pan=0"}), 2 * normal, 0.02f);
}

TEST(Info, ShowsWhatAHostSees)
{
    // Without --plugin, info reports the built-in instrument: its names and id, 2 outputs, 100
    // parameters, and 128 programs, the last named No Program.
    tooltest::RunResult result = runTool({"info"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char *expected :
         {"effect:      Chiptopia K-77S", "vendor:      Lantern Works", "unique ID:   CK77", "outputs:     2",
          "parameters:  100", "    15  PORT TIM", "programs:    128 (current 0)", "   127  No Program"})
        EXPECT_NE(result.out.find(expected), std::string::npos) << expected;
}

TEST(Bank, BuildThenDumpGivesTheCanonicalSheetBack)
{
    ScratchDir dir;
    std::string factory = tooltest::examplesPath() + "/factory-bank.toml";
    // Build, dump, rebuild and dump again: the two banks must be equal byte for byte and the two
    // dumps equal as text.
    ASSERT_EQ(runTool({"bank", "build", factory, "-o", dir.path("a.fxb")}).exitCode, 0);
    tooltest::RunResult dumped = runTool({"bank", "dump", dir.path("a.fxb")});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    // The factory sheet's Arp Cm program must appear in the dump.
    EXPECT_NE(dumped.out.find("name = \"Arp Cm\""), std::string::npos);
    tooltest::writeText(dir.path("a.toml"), dumped.out);
    ASSERT_EQ(runTool({"bank", "build", dir.path("a.toml"), "-o", dir.path("b.fxb")}).exitCode, 0);
    EXPECT_EQ(tooltest::readFile(dir.path("a.fxb")), tooltest::readFile(dir.path("b.fxb")));
    EXPECT_EQ(runTool({"bank", "dump", dir.path("b.fxb")}).out, dumped.out);
}

TEST(Bank, LoadedBankIsHeard)
{
    ScratchDir dir;
    std::string factory = tooltest::examplesPath() + "/factory-bank.toml";
    ASSERT_EQ(runTool({"bank", "build", factory, "-o", dir.path("f.fxb")}).exitCode, 0);
    // Key C# is the kick: it dies away within a quarter of a second although
    // the key is held, where a fresh program holds its level.
    tooltest::writeFile(dir.path("song.mid"), tooltest::songWithNotes({{0, 61, 192}}));
    // Peak of the left channel late in the held note, with frames 22050 and 40000 bounding the
    // window.
    auto levelLate = [&](const std::vector<std::string> &extra) {
        std::vector<std::string> args = {"render", dir.path("song.mid"), "-o", dir.path("out.wav"), "--format",
                                         "float"};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(runTool(args).exitCode, 0);
        return testhost::peakLevel(tooltest::readWav(dir.path("out.wav")).left, 22050, 40000);
    };
    EXPECT_GT(levelLate({}), 0.1f);
    // With the factory bank loaded, key 61 is silent by then; with the fresh program it still
    // sounds.
    EXPECT_EQ(levelLate({"--bank", dir.path("f.fxb")}), 0.0f);
}

} // namespace
