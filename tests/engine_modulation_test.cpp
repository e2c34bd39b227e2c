// The LFO's modulations of detune, level and pan, and the note sequence,
// heard through a host. Oscillator 1 sounds alone at full level, so the
// left channel is 0.5 x the wave x the level factor when centred.
#include <cmath>

#include "tests/engine_fixture.h"

namespace {

using testhost::estimateFrequency;
using testhost::peakLevel;
using testhost::TestHost;

constexpr double kRate = 44100.0;
constexpr double kMiddleC = 261.6255653;

struct Setting {
    VstInt32 index;
    float value;
};

testhost::StereoBuffer play(const std::vector<Setting> &settings, int frames, int note = 60)
{
    TestHost player;
    soloOscillator1(player, note % 12);
    for (const Setting &setting : settings)
        player.setParameter(setting.index, setting.value);
    player.noteOn(note, 127);
    return player.render(frames);
}

// First frame from `from` on where the left channel is silent.
size_t firstSilentFrame(const std::vector<float> &samples, size_t from)
{
    for (size_t i = from; i < samples.size(); ++i)
        if (samples[i] == 0.0f) return i;
    return samples.size();
}

TEST(EngineLfo, SquareLevelModulationAtTheLfoRate)
{
    struct Case {
        float speed;
        double halfPeriod; // samples: 2048 / (4096/44100 x 16 x (speed + 0.1)^2)
    };
    const Case cases[] = {{0.4f, 5512.5}, {0.9f, 1378.1}, {0.15f, 22050.0}};
    for (const Case &row : cases) {
        const testhost::StereoBuffer out =
            play({{kModLevel, 1.0f}, {kLevelDepth, 1.0f}, {kLfoSpeed, row.speed}}, 50000);
        // Factor 1 + LFO: twice the level, then silence.
        EXPECT_EQ(peakLevel(out.left, 300, 1000), 1.0f);
        EXPECT_NEAR(static_cast<double>(firstSilentFrame(out.left, 300)), row.halfPeriod, 2.0) << row.speed;
    }
}

TEST(EngineLfo, InvertedDepthStartsSilent)
{
    const testhost::StereoBuffer out = play({{kModLevel, 1.0f}, {kLevelDepth, 0.0f}, {kLfoSpeed, 0.4f}}, 12000);
    EXPECT_EQ(peakLevel(out.left, 0, 5500), 0.0f);
    EXPECT_EQ(peakLevel(out.left, 5600, 11000), 1.0f);
}

TEST(EngineLfo, TriangleSelectedByAnyTypeAboveZero)
{
    // Factor 1 + triangle: 1 at the start, 2 after a quarter period (2756 samples).
    const testhost::StereoBuffer out =
        play({{kModLevel, 1.0f}, {kLevelDepth, 1.0f}, {kLfoSpeed, 0.4f}, {kLfoType, 0.001f}}, 12000);
    EXPECT_NEAR(peakLevel(out.left, 300, 400), 0.5f * (1.0f + 400.0f / 2756.0f), 0.01f);
    EXPECT_NEAR(peakLevel(out.left, 2700, 2800), 1.0f, 0.01f);
    EXPECT_NEAR(peakLevel(out.left, 5450, 5550), 0.5f, 0.02f);
}

TEST(EngineLfo, DelayHoldsOffEveryModulation)
{
    // DELAY 0.1: the LFO waits 4410 samples; the level factor is 1 meanwhile
    // and 1 + 1 from the sample in which the delay ends.
    const testhost::StereoBuffer out =
        play({{kModLevel, 1.0f}, {kLevelDepth, 1.0f}, {kLfoSpeed, 0.4f}, {kLfoDelay, 0.1f}}, 8000);
    EXPECT_EQ(peakLevel(out.left, 300, 4410), 0.5f);
    EXPECT_EQ(std::fabs(out.left[4409]), 0.5f);
    EXPECT_EQ(std::fabs(out.left[4410]), 1.0f);

    const testhost::StereoBuffer detuned =
        play({{kModDetune, 0.5f}, {kDetuneDepth, 1.0f}, {kLfoSpeed, 0.15f}, {kLfoDelay, 0.3f}}, 13000);
    EXPECT_NEAR(estimateFrequency(detuned.left, kRate, 300, 13000), kMiddleC, 0.05);
}

TEST(EngineLfo, DetuneBySquareSwingsAnOctaveEachWay)
{
    struct Case {
        float depth;
        double firstHalf, secondHalf; // frequency ratios
    };
    const Case cases[] = {{1.0f, 2.0, 0.5}, {0.0f, 0.5, 2.0}, {0.5f, 1.0, 1.0}};
    for (const Case &row : cases) {
        // SPEED 0.15: 1 Hz, so each half lasts 22050 samples.
        const testhost::StereoBuffer out =
            play({{kModDetune, 0.5f}, {kDetuneDepth, row.depth}, {kLfoSpeed, 0.15f}}, 44100);
        EXPECT_NEAR(estimateFrequency(out.left, kRate, 1000, 21000) / kMiddleC, row.firstHalf, 1e-3) << row.depth;
        EXPECT_NEAR(estimateFrequency(out.left, kRate, 23000, 43000) / kMiddleC, row.secondHalf, 1e-3) << row.depth;
    }
}

TEST(EngineLfo, EnvelopeDrivenDetune)
{
    struct Case {
        float depth, sustain;
        double ratio;
    };
    // Depths beyond the ends go on with (2 |q - 0.5|)^2: 4 at 1.5 and at -0.5.
    const Case cases[] = {{1.0f, 1.0f, 2.0}, {0.0f, 1.0f, 0.5}, {1.0f, 0.5f, 1.5},
                          {0.5f, 1.0f, 1.0}, {1.5f, 1.0f, 5.0}, {-0.5f, 1.0f, 0.2}};
    for (const Case &row : cases) {
        const testhost::StereoBuffer out =
            play({{kModDetune, 1.0f}, {kDetuneDepth, row.depth}, {kSustain, row.sustain}}, 22050);
        EXPECT_NEAR(estimateFrequency(out.left, kRate, 1000) / kMiddleC, row.ratio, 1e-3)
            << row.depth << " " << row.sustain;
    }
}

TEST(EngineLfo, PanSwingsAndStaysInsideTheStereoField)
{
    struct Case {
        float pan;
        float rightFirstHalf, leftFirstHalf, rightSecondHalf, leftSecondHalf;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.0f, 0.0f, 1.0f}, // the whole field
        {1.0f, 1.0f, 0.0f, 0.5f, 0.5f}, // held at the right edge, then the centre
    };
    for (const Case &row : cases) {
        const testhost::StereoBuffer out =
            play({{kModPan, 1.0f}, {kPanDepth, 1.0f}, {kLfoSpeed, 0.4f}, {kPan, row.pan}}, 11000);
        EXPECT_EQ(peakLevel(out.right, 300, 5400), row.rightFirstHalf) << row.pan;
        EXPECT_EQ(peakLevel(out.left, 300, 5400), row.leftFirstHalf) << row.pan;
        EXPECT_EQ(peakLevel(out.right, 5600, 10900), row.rightSecondHalf) << row.pan;
        EXPECT_EQ(peakLevel(out.left, 5600, 10900), row.leftSecondHalf) << row.pan;
    }
}

// PAN and a level depth outside 0..1 only scale the signal, and do so by
// their formulas: pan p gives 1 - p left and p right; depth q gives the
// factor 1 +- (2 |q - 0.5|)^2 x LFO.
TEST(EngineLfo, ScalingValuesOutsideTheirRangeFollowTheFormula)
{
    struct Case {
        std::vector<Setting> settings;
        float left, right; // peaks while the square LFO is up
    };
    const Case cases[] = {
        {{{kPan, 2.0f}}, 1.0f, 2.0f},
        {{{kPan, -1.0f}}, 2.0f, 1.0f},
        {{{kModLevel, 1.0f}, {kLevelDepth, 1.5f}, {kLfoSpeed, 0.4f}}, 2.5f, 2.5f},  // factor 1 + 4
        {{{kModLevel, 1.0f}, {kLevelDepth, -0.5f}, {kLfoSpeed, 0.4f}}, 1.5f, 1.5f}, // factor 1 - 4
    };
    for (const Case &row : cases) {
        const testhost::StereoBuffer out = play(row.settings, 5400);
        EXPECT_EQ(peakLevel(out.left, 300), row.left) << row.settings[0].index << " " << row.settings.back().value;
        EXPECT_EQ(peakLevel(out.right, 300), row.right) << row.settings[0].index << " " << row.settings.back().value;
    }
}

// The tail holds SUSTAIN x 2 x REV RATIO; a ratio of 2 holds four times the
// sustain level.
TEST(EngineEnvelope, TailLevelFollowsARatioAboveOne)
{
    TestHost player;
    soloOscillator1(player, 0);
    player.setParameter(kReverb, 1.0f);
    player.setParameter(kSustain, 0.25f);
    player.setParameter(kReverbRatio, 2.0f);
    player.setParameter(kRelease, 0.5f);
    player.noteOn(60, 127);
    const testhost::StereoBuffer held = player.render(4000);
    player.noteOff(60);
    const testhost::StereoBuffer tail = player.render(8000);
    EXPECT_EQ(peakLevel(held.left, 1000), 0.125f);
    EXPECT_EQ(peakLevel(tail.left, 1000), 0.5f);
}

TEST(EngineLfo, CentredDepthsAndSwitchedOffModulationsChangeNothing)
{
    const testhost::StereoBuffer plain = play({{kLfoSpeed, 0.9f}}, 8192);
    const std::initializer_list<Setting> unchanged[] = {
        {{kModLevel, 1.0f}, {kLevelDepth, 0.5f}},   {{kModPan, 1.0f}, {kPanDepth, 0.5f}},
        {{kModDetune, 0.5f}, {kDetuneDepth, 0.5f}}, {{kModDetune, 1.0f}, {kDetuneDepth, 0.5f}},
        {{kModLevel, 0.99f}, {kLevelDepth, 1.0f}},  {{kModPan, 0.5f}, {kPanDepth, 1.0f}},
        {{kModDetune, 0.0f}, {kDetuneDepth, 1.0f}}, {{kModPitch, 0.99f}, {kFirstNoteStep, 0.0f}},
    };
    int row = 0;
    for (const auto &settings : unchanged) {
        TestHost player;
        soloOscillator1(player, 0);
        player.setParameter(kLfoSpeed, 0.9f);
        for (const Setting &setting : settings)
            player.setParameter(setting.index, setting.value);
        player.noteOn(60, 127);
        const testhost::StereoBuffer out = player.render(8192);
        EXPECT_EQ(out.left, plain.left) << "row " << row;
        EXPECT_EQ(out.right, plain.right) << "row " << row;
        ++row;
    }
}

// Steps 0..3 at +12, 0, -12 and +6 semitones on C6, SPEED 0.3: 20.48 steps
// a second, 2153.3 samples each.
class SequenceTest : public ::testing::Test {
protected:
    static constexpr double kStepLength = kRate / 20.48;
    static constexpr double kC6 = kMiddleC * 4.0;

    testhost::StereoBuffer playSequence(float repeat, float repStep, int frames)
    {
        TestHost player;
        soloOscillator1(player, 0);
        player.setParameter(kModPitch, 1.0f);
        player.setParameter(kSequenceSpeed, 0.3f);
        player.setParameter(kRepeat, repeat);
        player.setParameter(kRepeatStep, repStep);
        const float steps[] = {0.0f, 0.5f, 1.0f, 0.25f};
        for (int i = 0; i < 4; ++i)
            player.setParameter(kFirstNoteStep + i, steps[i]);
        player.noteOn(84, 127);
        return player.render(frames);
    }
    double stepFrequency(const testhost::StereoBuffer &out, int step)
    {
        const size_t begin = static_cast<size_t>(step * kStepLength) + 300;
        return estimateFrequency(out.left, kRate, begin, begin + 1600);
    }
};

TEST_F(SequenceTest, StepsAreHeardAsSemitoneOffsetsAtTheirRate)
{
    const testhost::StereoBuffer out = playSequence(1.0f, 3.5f / 31.0f, 12 * 2154); // last step 3, repeating
    const double ratios[] = {2.0, 1.0, 0.5, std::sqrt(2.0)};
    for (int step = 0; step < 10; ++step)
        EXPECT_NEAR(stepFrequency(out, step) / kC6, ratios[step % 4], 1e-3) << "step " << step;
}

TEST_F(SequenceTest, WithoutRepeatTheLastStepHolds)
{
    const testhost::StereoBuffer out = playSequence(0.0f, 3.5f / 31.0f, 8 * 2154);
    for (int step = 3; step < 8; ++step)
        EXPECT_NEAR(stepFrequency(out, step) / kC6, std::sqrt(2.0), 1e-3) << "step " << step;
}

TEST_F(SequenceTest, RepStepZeroPlaysOnlyTheFirstStep)
{
    for (float repeat : {0.0f, 1.0f}) {
        const testhost::StereoBuffer out = playSequence(repeat, 0.0f, 5 * 2154);
        for (int step = 0; step < 5; ++step)
            EXPECT_NEAR(stepFrequency(out, step) / kC6, 2.0, 1e-3) << step;
    }
}

} // namespace
