// The shipped engine must sound and report exactly like the reference: the
// plain per-sample engine. Random deterministic hosts and a sweep of every
// parameter over awkward values play both side by side; every sample, every
// getParameter and all 128 programs must have the same bits.
// $K77S_GATE_SEEDS, $K77S_GATE_STRIDE and $K77S_GATE_CONFIGURATIONS set how
// long they run (make gates-long runs more, the sanitizer builds less).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>
#include <xmmintrin.h>

#include "tests/equality/plugin_pair.h"

namespace {

using equality::PluginPair;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Xorshift64 generator; a seed always gives the same host session, so a failing seed can be
// replayed.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 12345u) {}
    uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Returns 0..count-1 by modulo, and 0 when count is 0 or negative.
    int below(int count) { return count > 0 ? static_cast<int>(next() % static_cast<uint64_t>(count)) : 0; }
    // Scales the top 24 bits by 2^-24, giving a float in [0, 1) that is exact at 24-bit
    // resolution.
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }

private:
    uint64_t state;
};

// Values a host may send: the usual ones, grid points, and trouble.
float anyValue(Random &random)
{
    static const float awkward[] = {kNaN, kInfinity, -kInfinity, 1e30f, -1e30f, -0.0f,       1e-40f, -0.3f,  1.7f,
                                    2.0f, 0.999999f, 1.0000001f, 0.25f, 0.75f,  1.0f / 3.0f, 1e-23f, 1e-38f, -1e-38f};
    // Twenty ways: 0, 1 and 0.5 at 1/20 each, an awkward value at 1/20, a grid point k/126 (k in
    // 0..126) at 2/20, and a uniform value otherwise.
    switch (random.below(20)) {
    case 0: return 0.0f;
    case 1: return 1.0f;
    case 2: return 0.5f;
    case 3: return awkward[random.below(sizeof awkward / sizeof *awkward)];
    case 4:
    case 5: return static_cast<float>(random.below(127)) / 126.0f;
    default: return random.unit();
    }
}

// Parameters that switch features on and off, for hosts that favour them.
const VstInt32 kFeatureParameters[] = {15, 16, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30,
                                       32, 33, 34, 71, 72, 9,  10, 11, 12, 0,  4,  1,  5};
// Includes 0, -1 and NaN, which the engine must refuse while keeping its rate.
const float kRates[] = {44100.0f, 48000.0f, 22050.0f, 96000.0f, 8000.0f, 0.0f, -1.0f, kNaN, 192000.0f, 11025.5f};
// The host's floating-point mode: denormals-are-zero, flush-to-zero, rounding.
const unsigned kHostModes[] = {0x0000u, 0x0040u, 0x8000u, 0x8040u, 0x2000u, 0x4000u, 0x6000u, 0xE040u};

// Queues one to three events. Three in four fall inside the largest block; the rest are up to 2999
// frames out. Notes are mostly 36..83, one in eight any of 0..127. Half the events are note ons
// (one in eight at velocity 0), a quarter note offs, a tenth pitch bends, and the rest
// controllers, half of them 123 or 126. sendEvents delivers the queue to both plug-ins.
void sendRandomEvents(PluginPair &pair, Random &random, int largestBlock)
{
    const int count = 1 + random.below(3);
    for (int event = 0; event < count; ++event) {
        const VstInt32 delta = random.below(4) ? random.below(largestBlock + 1) : random.below(3000);
        const int note = random.below(8) ? 36 + random.below(48) : random.below(128);
        const unsigned char channel = static_cast<unsigned char>(random.below(16));
        const int kind = random.below(20);
        if (kind < 10) {
            const int velocity = random.below(8) ? 1 + random.below(127) : 0;
            pair.midi(0x90 | channel, static_cast<unsigned char>(note), static_cast<unsigned char>(velocity), delta);
        } else if (kind < 15) {
            pair.midi(0x80 | channel, static_cast<unsigned char>(note), static_cast<unsigned char>(random.below(128)),
                      delta);
        } else if (kind < 17) {
            pair.midi(0xE0, static_cast<unsigned char>(random.below(128)),
                      static_cast<unsigned char>(random.below(128)), delta);
        } else {
            const int controller = random.below(2) ? (random.below(2) ? 123 : 126) : random.below(128);
            pair.midi(0xB0, static_cast<unsigned char>(controller), 0, delta);
        }
    }
    pair.sendEvents();
}

struct Tally {
    long frames = 0;
    long sounding = 0;
    // Sums frames compared and frames in which something sounded across sessions.
    void add(const PluginPair &pair)
    {
        frames += pair.framesCompared();
        sounding += pair.framesSounding();
    }
};

// One random host session; an empty string when the two stayed equal.
std::string playRandomHost(int seed, Tally &tally)
{
    Random random(static_cast<uint64_t>(seed));
    PluginPair pair;
    if (!pair.loaded()) return "the plug-in files did not load";
    pair.dispatch(effOpen);
    pair.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    pair.dispatch(effSetBlockSize, 0, 1024);
    pair.dispatch(effMainsChanged, 0, 1);

    // Saves the host's MXCSR, restored after the loop so later seeds start from it.
    const unsigned hostMode = _mm_getcsr();
    const int featureBias = random.below(4);
    static const int kLargestBlocks[] = {1, 16, 512, 1024, 3, 100};
    const int largestBlock = kLargestBlocks[random.below(6)];
    const bool switchesModes = seed % 2 == 0;
    const int steps = 300 + random.below(600);
    std::string difference;
    // Stops at the first difference; the last three branches are one action in a hundred each,
    // renders take half.
    for (int step = 0; step < steps && difference.empty(); ++step) {
        const int what = random.below(100);
        if (what < 25) {
            sendRandomEvents(pair, random, largestBlock);
        } else if (what < 45) {
            VstInt32 index;
            // The chance is featureBias/3, so a bias of 0 never favours feature parameters and 3
            // always does.
            if (random.below(3) < featureBias)
                index = kFeatureParameters[random.below(sizeof kFeatureParameters / sizeof *kFeatureParameters)];
            else
                index = random.below(20) ? random.below(100) : random.below(110) - 5;
            pair.setParameter(index, anyValue(random));
        } else if (what < 49) {
            // One program in ten is drawn from -3..136, reaching outside 0..127.
            pair.dispatch(effSetProgram, 0, random.below(10) ? random.below(14) : random.below(140) - 3);
        } else if (what < 50) {
            if (switchesModes && random.below(2))
                _mm_setcsr((hostMode & ~0xE040u) | kHostModes[random.below(8)]);
            else
                pair.dispatch(effSetSampleRate, 0, 0, nullptr, kRates[random.below(10)]);
        } else {
            // One block in fifty asks for -1, 0 or 1 frames.
            const VstInt32 frames = random.below(50) ? 1 + random.below(largestBlock) : random.below(3) - 1;
            difference = pair.renderBlock(frames);
            if (difference.empty()) difference = pair.compareParameters();
        }
        if (!difference.empty()) difference = "step " + std::to_string(step) + ", " + difference;
    }
    _mm_setcsr(hostMode);
    // Programs are compared only once, after the session and the restored mode.
    if (difference.empty()) difference = pair.comparePrograms();
    tally.add(pair);
    return difference;
}

TEST(EngineEquality, RandomHostsHearAndReadTheSame)
{
    const int seeds = equality::countFromEnvironment("K77S_GATE_SEEDS", 120);
    Tally tally;
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::string difference = playRandomHost(seed, tally);
        ASSERT_EQ(difference, "") << "seed " << seed;
    }
    std::printf("%d hosts, %ld frames compared, %ld sounding\n", seeds, tally.frames, tally.sounding);
    // A host that never sounds proves nothing.
    EXPECT_GT(tally.sounding, tally.frames / 10);
}

// A name for failure messages, and parameter index/value pairs applied in order.
struct Configuration {
    const char *name;
    std::vector<std::pair<VstInt32, float>> settings;
};

// Bases under which each swept value reaches the output, the busiest first.
// clang-format off
const Configuration kConfigurations[] = {
    {"everything",
     {{0, 0.5f}, {4, 1.0f}, {5, 0.4f}, {19, 0.3f}, {20, 0.5f}, {21, 0.02f}, {22, 0.7f}, {25, 0.5f}, {26, 0.9f},
      {27, 1.0f}, {28, 0.8f}, {29, 1.0f}, {30, 0.2f}, {23, 1.0f}, {32, 1.0f}, {33, 0.6f}, {34, 0.8f}, {16, 1.0f},
      {15, 0.4f}, {71, 1.0f}, {72, 0.8f}, {9, 0.05f}, {10, 0.1f}, {11, 0.6f}, {12, 0.1f}}},
    {"envelope detune, square LFO",
     {{25, 1.0f}, {26, 0.1f}, {20, 0.0f}, {27, 1.0f}, {28, 0.3f}, {29, 1.0f}, {30, 0.95f}, {1, 0.0f},
      {5, 1.0f}, {9, 0.2f}, {10, 0.3f}, {11, 0.3f}, {12, 0.2f}, {16, 1.0f}, {15, 0.05f}}},
    {"defaults", {}},
};
// clang-format on

std::vector<float> sweepValues(int gridStride)
{
    std::vector<float> values;
    // With the default stride 6: 22 grid points (0, 6 .. 126 over 126), then 17 awkward values.
    for (int level = 0; level <= 126; level += gridStride)
        values.push_back(static_cast<float>(level) / 126.0f);
    for (float value : {0.001f, 0.999f, 0.33333334f, 0.1f, 0.7f, -0.3f, 1.5f, 3.0f, -1e6f, 1e6f, 1e-40f, -0.0f, 1e-23f,
                        1e-38f, kNaN, kInfinity, -kInfinity})
        values.push_back(value);
    return values;
}

// Every key class gets the configuration and the swept value; a program
// then chosen by the value's place plays four notes with their note-offs.
// The pair plays one value after the other, each from where the last left.
std::string sweepValue(PluginPair &pair, const Configuration &configuration, VstInt32 index, float value, int place)
{
    // Note and velocity pairs.
    static const int kNotes[][2] = {{48, 100}, {67, 90}, {60, 127}, {61, 60}};
    constexpr int kBlocks = 16;
    constexpr int kBlockFrames = 512;
    // Programs 0..11 each receive the base settings and then the swept value, so the value
    // overrides any base entry for its own index.
    for (int keyClass = 0; keyClass < 12; ++keyClass) {
        pair.dispatch(effSetProgram, 0, keyClass);
        for (const auto &setting : configuration.settings)
            pair.setParameter(setting.first, setting.second);
        pair.setParameter(index, value);
    }
    // Cycles through programs 0..12 as the place grows.
    pair.dispatch(effSetProgram, 0, place % 13);
    for (int note = 0; note < 4; ++note) {
        // Start offsets 0, 37, 74 and 111 frames.
        pair.midi(0x90, static_cast<unsigned char>(kNotes[note][0]), static_cast<unsigned char>(kNotes[note][1]),
                  note * 37 % 300);
        pair.sendEvents();
        for (int block = 0; block < kBlocks; ++block) {
            // The note off comes 100 frames into block 12 of 16, so a release plays in the last
            // four blocks.
            if (block == kBlocks * 3 / 4) {
                pair.midi(0x80, static_cast<unsigned char>(kNotes[note][0]), 0, 100);
                pair.sendEvents();
            }
            std::string difference = pair.renderBlock(kBlockFrames);
            if (difference.empty()) difference = pair.compareParameters();
            if (!difference.empty())
                return "note " + std::to_string(note) + " block " + std::to_string(block) + ", " + difference;
        }
    }
    return "";
}

TEST(EngineEquality, EveryParameterOverAwkwardValuesSoundsTheSame)
{
    constexpr VstInt32 kLastSoundParameter = 72;
    const std::vector<float> values = sweepValues(equality::countFromEnvironment("K77S_GATE_STRIDE", 6));
    const int configurations = equality::countFromEnvironment("K77S_GATE_CONFIGURATIONS", 3);
    Tally tally;
    constexpr int kNumConfigurations = sizeof kConfigurations / sizeof *kConfigurations;
    for (int base = 0; base < configurations && base < kNumConfigurations; ++base)
        for (VstInt32 index = 0; index <= kLastSoundParameter; ++index) {
            const Configuration &configuration = kConfigurations[base];
            // A fresh pair for each base and parameter; all the values then play in sequence on
            // that pair.
            PluginPair pair;
            ASSERT_TRUE(pair.loaded());
            pair.dispatch(effOpen);
            // Every third index runs at 48000, the others at 44100.
            pair.dispatch(effSetSampleRate, 0, 0, nullptr, index % 3 ? 44100.0f : 48000.0f);
            for (size_t place = 0; place < values.size(); ++place) {
                const std::string difference =
                    sweepValue(pair, configuration, index, values[place], static_cast<int>(place));
                ASSERT_EQ(difference, "") << configuration.name << ", parameter " << index << " = " << values[place];
            }
            tally.add(pair);
        }
    std::printf("%ld frames compared, %ld sounding\n", tally.frames, tally.sounding);
    // More than half of the frames must have sounded.
    EXPECT_GT(tally.sounding, tally.frames / 2);
}

} // namespace
