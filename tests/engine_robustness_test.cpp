// Whatever a host sends, the engine stays inside its tables: out-of-range,
// infinite and NaN parameter values, odd notes, odd event lists and odd
// render calls. Run under the sanitizers, the long randomized render must
// find nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <xmmintrin.h>

#include "engine/random_source.h"
#include "tests/engine_fixture.h"

namespace {

using testhost::TestHost;

struct Setting {
    VstInt32 index;
    float value;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A value that becomes a table index or a whole number sounds exactly like
// the end of the range it is limited to; a value of a grid knob that is not
// a finite number reads as the nearest end (NaN as 0) the same way.
TEST(EngineRobustness, OutOfRangeValuesSoundLikeTheNearestEnd)
{
    struct Case {
        VstInt32 index;
        float wild;
        float same; // the in-range value it must sound like
    };
    const Case cases[] = {
        {kType1, 7.0f, 1.0f},
        {kType1, kNaN, 0.0f},
        {kType1, -kInfinity, 0.0f},
        {kMode1, 1.0e30f, 1.0f},
        {kMode1, -3.0f, 0.0f},
        {kPitch1, -kInfinity, 0.0f},
        {kPitch1, 2.0f, 1.0f},
        {kDetune1, kInfinity, 1.0f},
        {kDetune1, kNaN, 0.0f},
        {kPan, kInfinity, 1.0f},
        {kPan, kNaN, 0.0f},
        {kReverbRatio, kInfinity, 1.0f},
        {kReverbRatio, -kInfinity, 0.0f},
        {kFirstNoteStep, 9.0f, 1.0f},
        {kFirstNoteStep, kNaN, 0.0f},
        {kRepeatStep, 1.0e20f, 1.0f},
    };
    for (const Case &row : cases) {
        testhost::StereoBuffer outputs[2];
        for (int pass = 0; pass < 2; ++pass) {
            TestHost player;
            player.setParameter(kModPitch, 1.0f); // the sequence reads its steps
            player.setParameter(kRepeat, 1.0f);
            player.setParameter(kReverb, 1.0f);
            player.setParameter(kSequenceSpeed, 1.0f);
            player.setParameter(row.index, pass == 0 ? row.wild : row.same);
            player.noteOn(60, 100);
            player.render(3000);
            player.noteOff(60);
            outputs[pass] = player.render(3000);
        }
        EXPECT_EQ(outputs[0].left, outputs[1].left) << "index " << row.index << " value " << row.wild;
        EXPECT_EQ(outputs[0].right, outputs[1].right) << "index " << row.index << " value " << row.wild;
    }
}

TEST(EngineRobustness, EndlessDepthsActAsFullDepth)
{
    const VstInt32 modulations[][2] = {{kModLevel, kLevelDepth}, {kModPan, kPanDepth}, {kModDetune, kDetuneDepth}};
    for (const auto &modulation : modulations) {
        for (float endless : {kInfinity, -kInfinity, kNaN}) {
            testhost::StereoBuffer outputs[2];
            for (int pass = 0; pass < 2; ++pass) {
                TestHost player;
                player.setParameter(modulation[0], modulation[0] == kModDetune ? 0.5f : 1.0f);
                player.setParameter(modulation[1], pass == 0 ? endless : (endless > 0.0f ? 1.0f : 0.0f));
                player.noteOn(60, 100);
                outputs[pass] = player.render(6000);
            }
            EXPECT_EQ(outputs[0].left, outputs[1].left) << modulation[1] << " " << endless;
        }
    }
}

// Every parameter but the monitors and the quantised sequence settings.
bool storedAsSent(VstInt32 index)
{
    const bool monitor =
        index == kControllerMonitor || index == kValueMonitor || (index >= kStepMonitor && index <= kRightLevelMonitor);
    const bool quantised = index == kRepeatStep || (index >= kFirstNoteStep && index <= kLastNoteStep);
    return !monitor && !quantised;
}

bool allFinite(const std::vector<float> &samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float x) { return std::isfinite(x); });
}

// Every parameter, one at a time, at every kind of bad value while notes
// play through attack, glide, a voice change, release and tail, with every
// modulation on: the audio and the meters stay finite, and the parameter
// keeps the value as sent. Each parameter gets its value back before the
// next is tried; what the bad values leave in the voices carries on.
TEST(EngineRobustness, NoParameterValueMakesTheOutputNonFinite)
{
    const float badValues[] = {kNaN,     kInfinity, -kInfinity, 3.0e38f, -3.0e38f, 1.0e30f,
                               -1.0e30f, 1.0e-38f,  -0.0f,      2.5f,    -7.0f};
    for (float modDetune : {0.5f, 1.0f}) {
        TestHost player;
        const Setting base[] = {{kModDetune, modDetune}, {kDetuneDepth, 0.9f},   {kModLevel, 1.0f}, {kLevelDepth, 0.8f},
                                {kModPan, 1.0f},         {kPanDepth, 0.1f},      {kModPitch, 1.0f}, {kRepeat, 1.0f},
                                {kRepeatStep, 1.0f},     {kSequenceSpeed, 1.0f}, {kReverb, 1.0f},   {kPort, 1.0f},
                                {kPortTime, 0.2f},       {kLfoType, 0.5f},       {kType2, 1.0f},    {kRelease, 0.02f}};
        for (const Setting &setting : base)
            player.setParameter(setting.index, setting.value);
        for (VstInt32 index = 0; index < kNumParams; ++index) {
            const float kept = player.getParameter(index);
            for (float bad : badValues) {
                player.noteOn(48, 100);
                std::vector<float> heard = player.render(500).left;
                player.setParameter(index, bad);
                auto listen = [&](int frames) {
                    const testhost::StereoBuffer out = player.render(frames, 256);
                    heard.insert(heard.end(), out.left.begin(), out.left.end());
                    heard.insert(heard.end(), out.right.begin(), out.right.end());
                };
                listen(1000);
                player.noteOn(72, 127, 30);
                listen(1000);
                player.noteOff(72);
                listen(2000);
                ASSERT_TRUE(allFinite(heard)) << "index " << index << " value " << bad << " MOD DET " << modDetune;
                for (VstInt32 meter : {kLeftLevelMonitor, kRightLevelMonitor}) {
                    const float level = player.getParameter(meter);
                    ASSERT_TRUE(level >= 0.0f && level <= 1.0f) << "index " << index << " value " << bad;
                }
                if (storedAsSent(index)) {
                    const float stored = player.getParameter(index);
                    EXPECT_EQ(std::memcmp(&stored, &bad, sizeof bad), 0) << "index " << index << " value " << bad;
                }
            }
            player.setParameter(index, kept);
        }
    }
}

// Levels so small that the products fall below the normal float range:
// the output holds zeros there, never subnormals.
TEST(EngineRobustness, TinyLevelsGiveNoSubnormalSamples)
{
    for (VstInt32 index : {kMaster, kSustain}) {
        TestHost player;
        player.setParameter(index, 1.0e-38f);
        player.setParameter(kRelease, 0.05f);
        player.noteOn(60, 127);
        testhost::StereoBuffer out = player.render(8000);
        player.noteOff(60);
        const testhost::StereoBuffer tail = player.render(4000);
        out.left.insert(out.left.end(), tail.left.begin(), tail.left.end());
        out.right.insert(out.right.end(), tail.right.begin(), tail.right.end());
        for (const std::vector<float> *channel : {&out.left, &out.right})
            for (float sample : *channel)
                ASSERT_NE(std::fpclassify(sample), FP_SUBNORMAL) << "index " << index;
    }
}

// A host may call with any rounding mode and with flush-to-zero or
// denormals-are-zero on or off: the audio is the same, and the host finds
// its own mode again after each call.
TEST(EngineRobustness, HostFloatingPointModeChangesNothing)
{
    constexpr unsigned kDefault = 0x1F80, kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
    constexpr unsigned kRoundDown = 0x2000, kRoundUp = 0x4000, kRoundTowardZero = 0x6000;
    constexpr unsigned kControlBits = 0xFFC0; // the status flags are the host's business
    const unsigned modes[] = {kDefault, kDefault | kFlushToZero | kDenormalsAreZero, kDefault | kRoundTowardZero,
                              kDefault | kRoundDown | kDenormalsAreZero, kDefault | kRoundUp | kFlushToZero};
    const unsigned ownMode = _mm_getcsr();
    std::vector<float> first;
    for (unsigned mode : modes) {
        TestHost player;
        player.setParameter(kSustain, 2.0e-38f); // products fall among the subnormals
        player.setParameter(kRelease, 0.37f);
        player.setParameter(kPort, 1.0f);
        player.setParameter(kPortTime, 0.3f);
        player.setParameter(kModLevel, 1.0f);
        player.setParameter(kLevelDepth, 0.8f);
        std::vector<float> heard;
        auto play = [&](auto &&call) {
            _mm_setcsr(mode);
            call();
            const unsigned found = _mm_getcsr();
            _mm_setcsr(ownMode);
            EXPECT_EQ(found & kControlBits, mode & kControlBits);
        };
        auto listen = [&](int frames) {
            play([&] {
                const testhost::StereoBuffer out = player.render(frames, 333);
                heard.insert(heard.end(), out.left.begin(), out.left.end());
                heard.insert(heard.end(), out.right.begin(), out.right.end());
            });
        };
        play([&] { player.setSampleRate(48000.0f); });
        player.noteOn(48, 100);
        listen(3000);
        player.noteOn(64, 90, 17);
        player.pitchBend(5000);
        listen(6000);
        play([&] { player.setSampleRate(44100.0f); });
        player.noteOff(64);
        listen(20000);
        if (first.empty()) first = heard;
        EXPECT_EQ(heard, first) << std::hex << "MXCSR " << mode;
    }
}

// A small fixed-seed generator for the randomized render.
class Dice {
public:
    uint32_t next() { return source.next(); }
    int below(int bound) { return static_cast<int>(next() % static_cast<uint32_t>(bound)); }
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
    float anyValue()
    {
        const float wild[] = {kNaN, kInfinity, -kInfinity, 1.0e30f, -1.0e30f, 3.0e9f, -0.0f, 1.0e-40f, 2.5f, -7.0f};
        return below(4) == 0 ? wild[below(10)] : unit();
    }

private:
    RandomSource source{0x1234567u};
};

void sendRandomEvents(TestHost &player, Dice &dice)
{
    const int count = dice.below(6);
    for (int i = 0; i < count; ++i) {
        const unsigned char status = static_cast<unsigned char>(dice.below(256));
        const unsigned char kinds[] = {0x90, 0x80, 0xB0, 0xE0, status};
        player.midi(static_cast<unsigned char>(kinds[dice.below(5)] | dice.below(16)),
                    static_cast<unsigned char>(dice.below(256)), static_cast<unsigned char>(dice.below(256)),
                    dice.below(8) == 0 ? -dice.below(1000) : dice.below(700));
    }
    player.sendEvents();
    // Lists with holes and with other event types.
    VstMidiEvent note{};
    note.type = dice.below(2) == 0 ? kVstMidiType : kVstSysExType;
    note.midiData[0] = static_cast<char>(0x90);
    note.midiData[1] = static_cast<char>(dice.below(128));
    note.midiData[2] = static_cast<char>(dice.below(128));
    VstEvents list{};
    list.numEvents = 2;
    list.events[0] = nullptr;
    list.events[1] = reinterpret_cast<VstEvent *>(&note);
    EXPECT_EQ(player.dispatch(effProcessEvents, 0, 0, &list), 1);
    EXPECT_EQ(player.dispatch(effProcessEvents, 0, 0, nullptr), 1);
}

// In range everywhere: the sum of two voices at most twice full scale, with
// the tail and the level modulation each doubling.
TEST(EngineRobustness, RandomInRangeValuesGiveBoundedAudio)
{
    Dice dice;
    TestHost player;
    for (int round = 0; round < 400; ++round) {
        for (int change = 0; change < 8; ++change) {
            player.dispatch(effSetProgram, 0, dice.below(12));
            const VstInt32 index = dice.below(kNumParams);
            if (index != kLeftLevelMonitor && index != kRightLevelMonitor) player.setParameter(index, dice.unit());
        }
        sendRandomEvents(player, dice);
        const testhost::StereoBuffer out = player.render(1 + dice.below(2000), 1 + dice.below(600));
        for (size_t i = 0; i < out.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << round;
            ASSERT_LE(std::fabs(out.left[i]), 8.0f) << round;
            ASSERT_LE(std::fabs(out.right[i]), 8.0f) << round;
        }
        const float meter = player.getParameter(kLeftLevelMonitor);
        ASSERT_TRUE(meter >= 0.0f && meter <= 1.0f) << meter;
    }
}

// Anything at all: the sanitizers watch every table index and conversion.
TEST(EngineRobustness, LongRandomRenderWithWildValues)
{
    Dice dice;
    for (int instance = 0; instance < 3; ++instance) {
        TestHost player;
        for (int round = 0; round < 600; ++round) {
            for (int change = 0; change < 10; ++change) {
                player.dispatch(effSetProgram, 0, dice.below(12));
                player.setParameter(dice.below(kNumParams), dice.anyValue());
            }
            if (dice.below(20) == 0) {
                const float rates[] = {0.0f, -1.0f, kNaN, kInfinity, 1.0f, 8000.0f, 44100.0f, 192000.0f, 1.0e9f};
                player.dispatch(effSetSampleRate, 0, 0, nullptr, rates[dice.below(9)]);
            }
            sendRandomEvents(player, dice);
            player.render(1 + dice.below(3000), 1 + dice.below(700));
            float *none[2] = {nullptr, nullptr};
            player.effect()->processReplacing(player.effect(), nullptr, none, 64);
            float sample = 0.0f;
            float *one[2] = {&sample, &sample};
            player.effect()->processReplacing(player.effect(), nullptr, one, dice.below(2) == 0 ? 0 : -64);
        }
    }
}

} // namespace
