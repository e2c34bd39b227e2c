// Songs in parts: every MIDI channel with notes plays on its own instance
// of the instrument; the mix is the sum of the parts, whatever the threads,
// and the stems are the parts as they went into it.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/host/audio_analysis.h"
#include "tests/tools/tool_test_support.h"
#include "tools/midi_file.h"
#include "tools/midi_writer.h"
#include "tools/plugin_host.h"
#include "tools/renderer.h"

namespace {

using tooltest::runTool;
using tooltest::ScratchDir;

// Three parts in a format 1 file: a named lead on channel 1 holding notes,
// an unnamed bass on channel 2 that plays across the lead, and named drums
// on channel 10 (each channel's notes overlap the others').
std::vector<uint8_t> threePartSong()
{
    // Four tracks of a format 1 file: the tempo alone on the first, then one per part. The writer
    // takes zero-based channels, so the 0, 1 and 9 below are MIDI channels 1, 2 and 10.
    k77s::MidiTrackWriter tempo, lead, bass, drums;
    tempo.tempo(0, 150);
    // Meta type 0x03 is a track name. kStemNames expects it in channel 1's stem as
    // "ch01-lead-solo.wav".
    lead.meta(0, 0x03, "Lead / Solo");
    // Eight notes, one every 96 ticks, each held 80 ticks. The pitch cycles 72..76; for example,
    // tick 192 gives 72 + 2 = 74.
    for (uint64_t tick = 0; tick < 768; tick += 96) {
        lead.noteOn(tick, 0, 72 + int(tick / 96) % 5, 100);
        lead.noteOff(tick + 80, 0, 72 + int(tick / 96) % 5);
    }
    // A note every 48 ticks, sounding from tick+12 to tick+40. The pitch steps through 38, 45 and
    // 52: at tick 96, (96/48) % 3 * 7 = 14, giving 52.
    for (uint64_t tick = 0; tick < 768; tick += 48) {
        bass.noteOn(tick + 12, 1, 38 + int(tick / 48) % 3 * 7, 110);
        bass.noteOff(tick + 40, 1, 38 + int(tick / 48) % 3 * 7);
    }
    drums.meta(0, 0x03, "Drums");
    // A note every 24 ticks, 6 ticks long: 37 on each beat (tick % 96 == 0) and 66 between beats.
    for (uint64_t tick = 0; tick < 768; tick += 24) {
        drums.noteOn(tick, 9, tick % 96 == 0 ? 37 : 66, 100);
        drums.noteOff(tick + 6, 9, tick % 96 == 0 ? 37 : 66);
    }
    // Every track ends at tick 768, eight beats in.
    for (auto *track : {&tempo, &lead, &bass, &drums})
        track->endOfTrack(768);
    return k77s::midiFileBytes(1, 96, {tempo, lead, bass, drums});
}

// Channel 1 gets gain -3.5 dB and pan 0.25, which PanAndGainShapeThePartAsABalance checks. Channel
// 2 sets the parameter "BALANCE" under [part.set]. Channel 10 selects program 1.
const char *const kThreeParts = "[[part]]\nchannel = 1\ngain = -3.5\npan = 0.25\n"
                                "[[part]]\nchannel = 2\ngain = 2\npan = -0.6\n[part.set]\n\"BALANCE\" = 0.8\n"
                                "[[part]]\nchannel = 10\nprogram = 1\n";

std::vector<std::string> renderArgs(const ScratchDir &dir, const std::string &output,
                                    const std::vector<std::string> &extra)
{
    // Float output keeps samples unrounded, so summed files can match a mix bit for bit. The
    // caller's extra arguments go after these.
    std::vector<std::string> args = {"render", dir.path("song.mid"), "-o", output, "--format", "float", "--tail",
                                     "0.5"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Compares floats for exact equality, with no tolerance. FAIL returns from this helper at the
// first differing frame, so only that frame is reported.
void expectSame(const std::vector<float> &got, const std::vector<float> &expected, const std::string &what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i]) FAIL() << what << ": first difference at frame " << i;
}

// left/right += other, in float, in that order.
void addInto(tooltest::Audio &sum, const tooltest::Audio &part)
{
    // Only the left lengths are checked; the right channels are assumed to match them.
    ASSERT_EQ(sum.left.size(), part.left.size());
    for (size_t i = 0; i < sum.left.size(); ++i) {
        // Float addition is not associative. Bit-exact comparison with a mix therefore relies on
        // adding parts in the order the mix did; callers give channel order 1, 2, 10.
        sum.left[i] += part.left[i];
        sum.right[i] += part.right[i];
    }
}

// The float sum of the files' audio, in the order given.
tooltest::Audio sumOfFiles(const std::vector<std::string> &paths)
{
    // at(0) throws std::out_of_range on an empty list instead of reading past it.
    tooltest::Audio sum = tooltest::readWav(paths.at(0));
    for (size_t i = 1; i < paths.size(); ++i)
        addInto(sum, tooltest::readWav(paths[i]));
    return sum;
}

// Stems are named by the two-digit channel, then the track name if it has one. The unnamed channel
// 2 is just "ch02.wav".
const std::vector<std::string> kStemNames = {"ch01-lead-solo.wav", "ch02.wav", "ch10-drums.wav"};

// Each test gets its own scratch directory holding song.mid and parts.toml.
class ThreeParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        tooltest::writeFile(dir.path("song.mid"), threePartSong());
        tooltest::writeText(dir.path("parts.toml"), kThreeParts);
    }
    tooltest::Audio render(const std::string &output, const std::vector<std::string> &extra)
    {
        // The run's checks are EXPECTs, so a failed run still goes on to read the output. Progress
        // lines end in '\r' (see the terminal test), so none may reach stderr when it is a pipe.
        tooltest::RunResult result = runTool(renderArgs(dir, output, extra));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err.find('\r'), std::string::npos) << "progress shown on a pipe";
        return tooltest::readWav(output);
    }
    ScratchDir dir;
};

TEST_F(ThreeParts, MixIsTheSumOfThePartsRenderedAlone)
{
    // This asserts the mix is audible, so silent parts cannot trivially sum to a silent mix.
    tooltest::Audio mix = render(dir.path("mix.wav"), {"--parts", dir.path("parts.toml")});
    ASSERT_GT(testhost::peakLevel(mix.left), 0.05f);
    std::vector<std::string> alone;
    for (const char *channel : {"1", "2", "10"}) {
        alone.push_back(dir.path(std::string("alone") + channel + ".wav"));
        // Each part is rendered alone with the same parts file, so its gain and pan match those
        // used in the mix.
        tooltest::Audio part = render(alone.back(), {"--parts", dir.path("parts.toml"), "--channel", channel});
        // Both sides are summed because pan may leave one side close to silent.
        EXPECT_GT(testhost::peakLevel(part.left) + testhost::peakLevel(part.right), 0.01f) << channel;
    }
    tooltest::Audio sum = sumOfFiles(alone);
    expectSame(mix.left, sum.left, "left");
    expectSame(mix.right, sum.right, "right");
}

TEST_F(ThreeParts, PanAndGainShapeThePartAsABalance)
{
    // Channel 1 at -3.5 dB, pan 0.25: left times 10^(-3.5/20) * 0.75, right at the gain alone.
    tooltest::Audio plain = render(dir.path("plain.wav"), {"--channel", "1"});
    // Without a parts file, channel 1 plays at unity gain and centre, which gives the reference
    // for the shaping.
    tooltest::Audio shaped = render(dir.path("shaped.wav"), {"--parts", dir.path("parts.toml"), "--channel", "1"});
    ASSERT_EQ(plain.left.size(), shaped.left.size());
    // 10^(-3.5/20) is about 0.668, so the left side scales by about 0.668 * 0.75 = 0.501. The
    // product is rounded to float once, and the tool must apply the very same factor for the
    // equality to hold.
    const double gain = std::pow(10.0, -3.5 / 20.0);
    for (size_t i = 0; i < plain.left.size(); ++i) {
        ASSERT_EQ(shaped.left[i], plain.left[i] * float(gain * 0.75)) << i;
        ASSERT_EQ(shaped.right[i], plain.right[i] * float(gain)) << i;
    }
}

TEST_F(ThreeParts, StemsSumToTheMixWhateverTheThreads)
{
    std::vector<std::vector<uint8_t>> previous;
    // The same render on 1, 2 and 3 threads, each into a fresh output directory.
    for (const char *jobs : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        ScratchDir out;
        std::vector<std::string> args = {
            "render",  dir.path("song.mid"),   "-o",      out.path("mix.wav"), "--format", "float",
            "--parts", dir.path("parts.toml"), "--stems", out.path("stems"),   "--jobs",   jobs};
        tooltest::RunResult result = runTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The mix comes first, then the stems in kStemNames order. Comparing this vector with the
        // previous run therefore matches each file with its counterpart byte for byte.
        std::vector<std::vector<uint8_t>> files = {tooltest::readFile(out.path("mix.wav"))};
        std::vector<std::string> stems;
        for (const std::string &name : kStemNames) {
            stems.push_back(out.path("stems/" + name));
            ASSERT_TRUE(tooltest::fileExists(stems.back())) << name;
            files.push_back(tooltest::readFile(stems.back()));
        }
        // The stems must add exactly to the mix, so each stem is its part as it entered the mix.
        tooltest::Audio sum = sumOfFiles(stems);
        tooltest::Audio mix = tooltest::readWav(out.path("mix.wav"));
        expectSame(mix.left, sum.left, "left");
        expectSame(mix.right, sum.right, "right");
        if (!previous.empty()) {
            EXPECT_TRUE(files == previous) << "the bytes depend on the threads";
        }
        previous = files;
        // rmdir removes only an empty directory, so the stems are unlinked first.
        for (const std::string &stem : stems)
            unlink(stem.c_str());
        rmdir(out.path("stems").c_str());
    }
}

TEST_F(ThreeParts, NormalizeScalesMixAndStemsAlike)
{
    ScratchDir out;
    tooltest::RunResult result =
        runTool({"render", dir.path("song.mid"), "-o", out.path("mix.wav"), "--format", "float", "--parts",
                 dir.path("parts.toml"), "--stems", out.path("stems"), "--normalize", "-6"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("normalized"), std::string::npos) << result.err;
    tooltest::Audio mix = tooltest::readWav(out.path("mix.wav"));
    float peak = std::max(testhost::peakLevel(mix.left), testhost::peakLevel(mix.right));
    EXPECT_NEAR(peak, std::pow(10.0, -6.0 / 20.0), 1e-5);
    std::vector<std::string> stems;
    for (const std::string &name : kStemNames)
        stems.push_back(out.path("stems/" + name));
    tooltest::Audio sum = sumOfFiles(stems);
    // The stems must be scaled by the same factor as the mix, since they still sum to it exactly.
    expectSame(mix.left, sum.left, "left");
    expectSame(mix.right, sum.right, "right");
    for (const std::string &stem : stems)
        unlink(stem.c_str());
    rmdir(out.path("stems").c_str());
}

TEST(Parts, SingleChannelSongRendersAsOneInstanceAlways)
{
    // The whole song through one instance, as the tool always played it.
    ScratchDir dir;
    // Three notes on one channel. Each entry is {tick, note, length}.
    std::vector<uint8_t> bytes = tooltest::songWithNotes({{0, 60, 90}, {48, 67, 96}, {200, 63, 30}});
    tooltest::writeFile(dir.path("song.mid"), bytes);
    k77s::MidiSong song = k77s::parseMidi(bytes.data(), bytes.size(), "song.mid");
    k77s::Plugin plugin(tooltest::instrumentPath(), 44100.0f, 256);
    k77s::RenderSettings settings;
    settings.blockSize = 256;
    settings.tailSeconds = 0.5;
    tooltest::Audio expected;
    // This renders the expected audio in-process with block 256 and a 0.5 s tail, the same values
    // renderArgs and --block 256 pass to the tool.
    k77s::renderSong(plugin, song, settings, [&](float *const *channels, int, int32_t frames) {
        expected.left.insert(expected.left.end(), channels[0], channels[0] + frames);
        expected.right.insert(expected.right.end(), channels[1], channels[1] + frames);
    });
    for (const char *jobs : {"1", "2"}) {
        tooltest::RunResult result = runTool(renderArgs(dir, dir.path("out.wav"), {"--block", "256", "--jobs", jobs}));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The tool's report counts the parts it found; one channel makes one part.
        EXPECT_NE(result.err.find("1 part"), std::string::npos) << result.err;
        tooltest::Audio audio = tooltest::readWav(dir.path("out.wav"));
        expectSame(audio.left, expected.left, "left");
        expectSame(audio.right, expected.right, "right");
    }
}

TEST(Parts, InstancesCreatedAndPlayedOnSeveralThreadsSoundAlike)
{
    std::vector<uint8_t> bytes = tooltest::songWithNotes({{0, 61, 40}, {48, 66, 30}, {96, 72, 90}});
    k77s::MidiSong song = k77s::parseMidi(bytes.data(), bytes.size(), "song.mid");
    k77s::RenderSettings settings;
    settings.tailSeconds = 0.2;
    // Each call builds its own instance and renders the whole song, keeping only the left channel.
    auto play = [&](std::vector<float> &left) {
        k77s::Plugin plugin(tooltest::instrumentPath(), 44100.0f, 512);
        k77s::renderSong(plugin, song, settings, [&](float *const *channels, int, int32_t frames) {
            left.insert(left.end(), channels[0], channels[0] + frames);
        });
    };
    std::vector<float> alone;
    play(alone);
    ASSERT_GT(testhost::peakLevel(alone), 0.05f);
    // Each thread holds a reference to its own element, so together must not be resized while the
    // threads run.
    std::vector<std::vector<float>> together(4);
    std::vector<std::thread> threads;
    for (auto &left : together)
        threads.emplace_back([&] { play(left); });
    for (std::thread &thread : threads)
        thread.join();
    for (const auto &left : together)
        expectSame(left, alone, "a part played beside others");
}

TEST(Parts, ClippingInFixedPointIsWarnedAbout)
{
    ScratchDir dir;
    tooltest::writeFile(dir.path("song.mid"), tooltest::songWithNotes({{0, 60, 96}}));
    // A 20 dB gain pushes one loud note past full scale.
    tooltest::writeText(dir.path("loud.toml"), "[[part]]\nchannel = 1\ngain = 20\n");
    for (const char *format : {"pcm16", "float"}) {
        tooltest::RunResult result = runTool({"render", dir.path("song.mid"), "-o", dir.path("out.wav"), "--parts",
                                              dir.path("loud.toml"), "--format", format});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find("peak"), std::string::npos) << result.err;
        bool warned = result.err.find("warning: " + dir.path("out.wav") + " clips") != std::string::npos;
        // Both formats report a peak, but only pcm16 must warn of clipping; the float run must
        // not.
        EXPECT_EQ(warned, std::string(format) == "pcm16") << result.err;
    }
}

// Runs k77s with stdout and stderr on a terminal; returns what it showed.
std::string runOnTerminal(const std::vector<std::string> &args)
{
    // argv[0] is the tool's path, and execv runs it by that path.
    std::vector<std::string> all = {tooltest::toolPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // Non-const data() needs C++17. The pointers stay valid only while all is left unchanged.
    for (std::string &arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int terminal = -1;
    // forkpty gives the child a new pseudo-terminal as its stdin, stdout and stderr. The parent
    // reads everything it writes from the master descriptor terminal.
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        execv(argv[0], argv.data());
        // This line is reached only if exec fails. _exit skips the atexit handlers and stream
        // flushing inherited from the test process.
        _exit(127);
    }
    std::string shown;
    char buffer[4096];
    // The loop stops when read returns 0 or -1. On Linux, once the child's side closes, a read on
    // the master fails with EIO.
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, size_t(got));
    int status = 0;
    // The wait comes after draining the output, so the child cannot block on a full terminal
    // buffer before it exits.
    waitpid(child, &status, 0);
    close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    return shown;
}

TEST(Parts, ALongRenderShowsProgressOnATerminal)
{
    // Three parts for 200 seconds at a high rate on one thread: long enough,
    // even for a fast engine, to take more than the moment after which
    // progress shows.
    ScratchDir dir;
    k77s::MidiTrackWriter tempo, notes;
    tempo.tempo(0, 120);
    // 400 beats at 120 quarter notes a minute make 200 s. Each beat is a chord of 48, 60 and 72 on
    // channels 1 to 3, held 90 ticks.
    for (uint64_t tick = 0; tick < 96 * 400; tick += 96) {
        for (int channel = 0; channel < 3; ++channel)
            notes.noteOn(tick, channel, 48 + 12 * channel, 100);
        for (int channel = 0; channel < 3; ++channel)
            notes.noteOff(tick + 90, channel, 48 + 12 * channel);
    }
    tempo.endOfTrack(96 * 400);
    notes.endOfTrack(96 * 400);
    tooltest::writeFile(dir.path("long.mid"), k77s::midiFileBytes(1, 96, {tempo, notes}));
    std::string shown =
        runOnTerminal({"render", dir.path("long.mid"), "-o", dir.path("out.wav"), "--rate", "192000", "--jobs", "1"});
    EXPECT_NE(shown.find("rendering "), std::string::npos) << shown;
    EXPECT_NE(shown.find("%"), std::string::npos) << shown;
    // Each progress line ends in '\r', so the next one overwrites it.
    EXPECT_NE(shown.find("x real time\r"), std::string::npos) << "a progress line, then the next over it";
    // ESC[K erases the last progress line before the summary. The 2 s past the song's 200 s is the
    // tool's tail, as no --tail is given.
    EXPECT_NE(shown.find("\r\033[Kk77s: rendered 202.00 s"), std::string::npos) << "the line cleared for the summary";
}

} // namespace
