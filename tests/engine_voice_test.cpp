// The engine's state machines driven directly: allocation, note off, the
// controllers, pitch bend, the envelope states, the meters and every input
// the engine must survive.
#include <cmath>
#include <limits>

#include "tests/engine_fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A fresh EngineRig for each test. Table-driven tests build their own rig per row so each case
// starts clean.
class EngineVoiceTest : public ::testing::Test {
protected:
    const Voice &voice(int index) { return rig.engine.voice(index); }
    EngineRig rig;
};

// The first note lands on voice 1. The next note takes voice 0 and fades voice 1 from its present
// level with a fresh count. A third note cuts that fade and restarts voice 1's attack from 0. The
// glide ratios follow the octave moves: 60 to 64 stays in the octave (ratio 1, span 0), and 64 to
// 52 drops one octave (ratio 2, span 1, down).
TEST_F(EngineVoiceTest, NotesAlternateBetweenTheVoicesAndSetUpTheGlide)
{
    rig.noteOn(60);
    EXPECT_EQ(rig.engine.nextVoice(), 1);
    EXPECT_TRUE(voice(1).voiceActive);
    EXPECT_FALSE(voice(0).voiceActive);
    EXPECT_EQ(rig.engine.activeVoiceCount(), 1);
    EXPECT_TRUE(rig.engine.soundOn());
    EXPECT_EQ(rig.engine.glideState().portStartRatio, 0.03125f); // from octave 0, five octaves up
    EXPECT_EQ(rig.engine.glideState().portDirection, kGlideUp);
    rig.render(300);

    const float levelBefore = voice(1).envLevel;
    rig.noteOn(64);
    EXPECT_EQ(voice(1).envState, kEnvFade);
    EXPECT_EQ(voice(1).releaseLevel, levelBefore);
    EXPECT_EQ(voice(1).envCount, 0.0f);
    EXPECT_TRUE(voice(0).voiceActive);
    EXPECT_EQ(voice(0).envState, kEnvAttack);
    EXPECT_EQ(rig.engine.glideState().portStartRatio, 1.0f);
    EXPECT_EQ(rig.engine.glideState().portSpan, 0.0f);
    EXPECT_EQ(rig.engine.glideState().portDirection, kGlideUp);
    EXPECT_EQ(rig.engine.activeVoiceCount(), 2);
    rig.render(10);

    rig.noteOn(52); // an octave below: glides down from twice the frequency
    EXPECT_EQ(rig.engine.glideState().portStartRatio, 2.0f);
    EXPECT_EQ(rig.engine.glideState().portSpan, 1.0f);
    EXPECT_EQ(rig.engine.glideState().portDirection, kGlideDown);
    EXPECT_EQ(voice(0).envState, kEnvFade);
    EXPECT_EQ(voice(1).envState, kEnvAttack); // cut from its fade and restarted
    EXPECT_EQ(voice(1).envLevel, 0.0f);
    EXPECT_EQ(voice(1).voiceNote, 52);
}

// A note off is 0x80, or 0x90 with velocity 0, on any channel (0x8f is channel 16). It releases
// the held note 60, or starts the tail approach when reverb is above 0; other notes stay in
// sustain. A released voice restarts its count at 0 and releases from the level it held, 1.0 here.
TEST_F(EngineVoiceTest, NoteOffReleasesOrStartsTheTail)
{
    struct Case {
        unsigned char status;
        int note;
        float reverb;
        int32_t expectedState;
    };
    const Case cases[] = {
        {0x80, 60, 0.0f, kEnvRelease},       {0x90, 60, 0.0f, kEnvRelease}, // velocity 0
        {0x80, 60, 0.01f, kEnvTailApproach}, {0x8f, 60, 0.0f, kEnvRelease}, // channel 16
        {0x80, 61, 0.0f, kEnvSustain},       {0x80, 72, 0.0f, kEnvSustain}, // other notes
    };
    for (const Case &row : cases) {
        EngineRig rig;
        rig.setEverywhere(kReverb, row.reverb);
        rig.noteOn(60);
        rig.render(1000);
        // Makes sure 1000 frames reached sustain, so every row starts from the same state.
        ASSERT_EQ(rig.engine.voice(1).envState, kEnvSustain);
        rig.midi(row.status, static_cast<unsigned char>(row.note), 0);
        EXPECT_EQ(rig.engine.voice(1).envState, row.expectedState) << int(row.status) << " " << row.note;
        if (row.expectedState != kEnvSustain) {
            EXPECT_EQ(rig.engine.voice(1).envCount, 0.0f);
            EXPECT_EQ(rig.engine.voice(1).releaseLevel, 1.0f);
        }
    }
}

// The same note twice: voice 0 attacks while voice 1 fades. The note off matches both voices by
// note, and voice 1 releases from its fade level rather than from sustain.
TEST_F(EngineVoiceTest, NoteOffReachesBothVoicesCarryingTheNote)
{
    rig.noteOn(60);
    rig.render(50);
    rig.noteOn(60);
    rig.render(5);
    ASSERT_EQ(voice(1).envState, kEnvFade);
    const float fadingLevel = voice(1).envLevel;
    rig.noteOff(60);
    EXPECT_EQ(voice(0).envState, kEnvRelease);
    EXPECT_EQ(voice(1).envState, kEnvRelease); // a release from where the fade was
    EXPECT_EQ(voice(1).releaseLevel, fadingLevel);
}

// Controller messages on channel 4: 123 (all notes off) and 126 fade every sounding voice, while
// 121, 64, 1 and 127 leave sustain alone.
TEST_F(EngineVoiceTest, ChannelModeControllersFadeEveryVoice)
{
    struct Case {
        int controller;
        bool fades;
    };
    const Case cases[] = {{123, true}, {126, true}, {121, false}, {64, false}, {1, false}, {127, false}};
    for (const Case &row : cases) {
        EngineRig rig;
        rig.noteOn(60);
        rig.render(1000);
        rig.midi(0xB3, static_cast<unsigned char>(row.controller), 0);
        EXPECT_EQ(rig.engine.voice(1).envState, row.fades ? kEnvFade : kEnvSustain) << row.controller;
        EXPECT_FALSE(rig.engine.voice(0).voiceActive); // an idle voice stays idle
    }
}

// The 14-bit bend is centred on 8192. RANGE picks one of 24 spans: 0 picks span 0, 1/23 picks span
// 1, and 1 picks span 23. Upward bends give 1 + (bend-8192)/8192 × span. Downward bends give 1/(1
// + (8192-bend)/8192 × span), so 0 with span 1 gives 1/1.12246 = 0.8909. Values below 0 and NaN
// act as 0; values above 1 and +∞ act as 1.
TEST_F(EngineVoiceTest, PitchBendFactors)
{
    struct Case {
        int bend;
        float range;
        float expected;
    };
    const float up1 = 1.0f + (8191.0f / 8192.0f) * 0.05946309f;
    const Case cases[] = {
        {8192, 1.0f / 23.0f, 1.0f},
        {0, 1.0f / 23.0f, 0.8908987f},
        {16383, 1.0f / 23.0f, 1.1224471f},
        {4096, 1.0f / 23.0f, 1.0f / (1.0f + 0.5f * 0.12246205f)},
        {16383, 0.0f, up1},
        {16383, 1.0f, 1.0f + (8191.0f / 8192.0f) * 3.0f},
        // RANGE outside 0..1 stays within the 24 ranges.
        {16383, -3.0f, up1},
        {16383, kNaN, up1},
        {16383, 7.0f, 1.0f + (8191.0f / 8192.0f) * 3.0f},
        {16383, kInfinity, 1.0f + (8191.0f / 8192.0f) * 3.0f},
    };
    for (const Case &row : cases) {
        rig.currentBlock.set(kRange, row.range);
        // Splits the bend into its low and high 7-bit data bytes, sent on channel 6 (0xE5).
        rig.midi(0xE5, static_cast<unsigned char>(row.bend & 0x7F), static_cast<unsigned char>(row.bend >> 7));
        EXPECT_FLOAT_EQ(rig.engine.bendFactor(), row.expected) << row.bend << " " << row.range;
    }
    rig.noteOn(60);
    // The bend persists across notes.
    EXPECT_NE(rig.engine.bendFactor(), 1.0f); // notes do not reset the bend
}

// Notes 120..127 have no octave frequency. They must not take a voice, change lastNote or set a
// start delay, whatever the third noteOn argument, and their note offs must not release note 60.
TEST_F(EngineVoiceTest, NotesAbove119StartNothingAndLeaveTheSoundingNoteAlone)
{
    rig.noteOn(60, 100, 0);
    rig.render(1000);
    for (int note = 120; note < 128; ++note) {
        rig.noteOn(note, 100, 17);
        EXPECT_EQ(rig.engine.nextVoice(), 1);
        EXPECT_EQ(voice(1).envState, kEnvSustain);
        EXPECT_EQ(voice(1).voiceNote, 60);
        EXPECT_FALSE(voice(0).voiceActive);
        EXPECT_EQ(rig.engine.lastNote(), 60);
        EXPECT_EQ(rig.engine.startDelay(), 0);
        rig.noteOff(note);
        EXPECT_EQ(voice(1).envState, kEnvSustain);
    }
}

TEST_F(EngineVoiceTest, OtherKindsOfMessageChangeNothing)
{
    rig.noteOn(60);
    // Polyphonic aftertouch, program change, channel pressure, a system byte and a data byte, none
    // of which the engine acts on.
    for (unsigned char status : {0xA0, 0xC0, 0xD0, 0xF0, 0x40})
        rig.midi(status, 64, 64);
    EXPECT_EQ(rig.engine.nextVoice(), 1);
    EXPECT_EQ(rig.engine.bendFactor(), 1.0f);
}

// A null buffer array, one null channel, zero frames or negative frames all return at once. The
// 7.0 fill survives, no envelope steps and no meter is reported.
TEST_F(EngineVoiceTest, RenderCallsWithoutFramesOrBuffersDoNothing)
{
    rig.noteOn(60);
    float left[8], right[8];
    for (float &sample : left)
        sample = 7.0f;
    for (float &sample : right)
        sample = 7.0f;
    float *both[2] = {left, right};
    float *leftOnly[2] = {left, nullptr};
    float *rightOnly[2] = {nullptr, right};
    rig.engine.processReplacing(nullptr, 8);
    rig.engine.processReplacing(leftOnly, 8);
    rig.engine.processReplacing(rightOnly, 8);
    rig.engine.processReplacing(both, 0);
    rig.engine.processReplacing(both, -512);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(left[i] + right[i], 14.0f);
    EXPECT_EQ(voice(1).envCount, 0.0f); // nothing was stepped
    EXPECT_EQ(rig.meterReports, 0);
}

// 0, negatives, NaN, both infinities and 1e30 are all refused; the phase scales then still derive
// from 48000: 32/rate for the oscillators and sequence, 4096/rate for the LFO.
TEST_F(EngineVoiceTest, SampleRatesThatAreNotPositiveNumbersKeepThePreviousRate)
{
    rig.engine.setSampleRate(48000.0f);
    for (float rate : {0.0f, -44100.0f, kNaN, kInfinity, -kInfinity, 1.0e30f}) {
        rig.engine.setSampleRate(rate);
        EXPECT_EQ(rig.engine.sampleRate(), 48000.0f) << rate;
    }
    EXPECT_EQ(rig.engine.oscPhaseScale(), 32.0f / 48000.0f);
    EXPECT_EQ(rig.engine.seqPhaseScale(), 32.0f / 48000.0f);
    EXPECT_EQ(rig.engine.lfoPhaseScale(), 4096.0f / 48000.0f);
}

// 32/44100 = 0.00072562 and 4096/44100 = 0.09288.
TEST_F(EngineVoiceTest, StartsAt44100)
{
    EXPECT_EQ(rig.engine.sampleRate(), 44100.0f);
    EXPECT_EQ(rig.engine.oscPhaseScale(), 0.00072562357f);
    EXPECT_FLOAT_EQ(rig.engine.lfoPhaseScale(), 0.09287982f);
    EXPECT_EQ(rig.engine.bendFactor(), 1.0f);
    EXPECT_EQ(rig.engine.voice(0).seqRatio, 1.0f);
    EXPECT_EQ(rig.engine.glideState().portSpan, 1.0f);
}

// Envelope levels sample by sample, read after each rendered frame.
std::vector<float> envelopeTrace(EngineRig &rig, int voiceIndex, int frames)
{
    // Renders one frame per call, so entry i is the level right after sample i.
    std::vector<float> levels;
    for (int i = 0; i < frames; ++i) {
        rig.render(1);
        levels.push_back(rig.engine.voice(voiceIndex).envLevel);
    }
    return levels;
}

// EDGE 0 makes attack and decay one sample each. The tail level is 2 × sustain × ratio, with the
// ratio at the rig's default of 13/126 as the expected value shows.
TEST_F(EngineVoiceTest, ShortestEdgesLastOneSample)
{
    rig.setEverywhere(kEdge, 0.0f);
    rig.setEverywhere(kSustain, 0.5f);
    rig.setEverywhere(kReverb, 1.0f);
    rig.noteOn(60);
    const std::vector<float> attack = envelopeTrace(rig, 1, 2);
    EXPECT_EQ(attack[0], 0.0f); // the attack's single sample
    EXPECT_EQ(attack[1], 1.0f); // the decay's first, and last
    ASSERT_EQ(voice(1).envState, kEnvSustain);
    rig.render(1);
    ASSERT_EQ(voice(1).envLevel, 0.5f);
    rig.noteOff(60);
    rig.render(1); // tail approach: one sample at the release level
    EXPECT_EQ(voice(1).envLevel, 0.5f);
    EXPECT_EQ(voice(1).envState, kEnvTailHold);
    const float tail = 2.0f * 0.5f * (13.0f / 126.0f);
    rig.render(1);
    EXPECT_FLOAT_EQ(voice(1).envLevel, tail);
    rig.render(1); // RELEASE 0: the hold ends after its first sample... and the second
    EXPECT_EQ(voice(1).envState, kEnvFade);
    rig.render(1); // the fade's single sample is at the tail level
    EXPECT_FLOAT_EQ(voice(1).envLevel, tail);
    EXPECT_FALSE(voice(1).voiceActive);
    EXPECT_FALSE(rig.engine.soundOn());
}

// Tail level is 2 × sustain × ratio. A ratio of 0, NaN or -∞ gives 0; 9 passes through to 18; +∞
// gives 2, as a ratio of 1 does.
TEST_F(EngineVoiceTest, TailLevelFollowsSustainAndRatio)
{
    struct Case {
        float sustain, ratio, expected;
    };
    const Case cases[] = {{1.0f, 1.0f, 2.0f},  {0.5f, 0.5f, 0.5f},       {1.0f, 0.0f, 0.0f},     {1.0f, kNaN, 0.0f},
                          {1.0f, 9.0f, 18.0f}, {1.0f, -kInfinity, 0.0f}, {1.0f, kInfinity, 2.0f}};
    for (const Case &row : cases) {
        EngineRig rig;
        rig.setEverywhere(kReverb, 1.0f);
        rig.setEverywhere(kSustain, row.sustain);
        rig.setEverywhere(kReverbRatio, row.ratio);
        rig.setEverywhere(kRelease, 0.1f);
        rig.noteOn(60);
        rig.render(2000);
        rig.noteOff(60);
        rig.render(1000); // past the tail approach, inside the hold
        EXPECT_EQ(rig.engine.voice(1).envState, kEnvTailHold);
        EXPECT_FLOAT_EQ(rig.engine.voice(1).envLevel, row.expected) << row.sustain << " " << row.ratio;
        EXPECT_TRUE(rig.engine.voice(1).voiceActive); // sounding at level 0 too
    }
}

TEST_F(EngineVoiceTest, EnvelopeLengthsInSamples)
{
    // EDGE 0.5 at 44100: E = (0.005 + 0.00001) x 44100 = 220.94 samples.
    rig.setEverywhere(kEdge, 0.5f);
    rig.setEverywhere(kAttack, 0.01f); // Latt = 441 + 220.94
    rig.setEverywhere(kDecay, 0.02f);  // Ldec = 882 + 220.94
    rig.setEverywhere(kSustain, 0.25f);
    rig.setEverywhere(kRelease, 0.1f); // Lrel = 4410 + 220.94
    rig.noteOn(60);
    // A state of length L plays the counts 0..floor(L).
    rig.render(661);
    // Latt = 661.94, so counts 0..661 make 662 attack samples; the state reads decay only after
    // the 662nd.
    EXPECT_EQ(voice(1).envState, kEnvAttack);
    rig.render(1);
    EXPECT_EQ(voice(1).envState, kEnvDecay);
    rig.render(1);
    // The first decay sample sits at the peak.
    EXPECT_EQ(voice(1).envLevel, 1.0f);
    rig.render(1101);
    EXPECT_EQ(voice(1).envState, kEnvDecay);
    rig.render(1);
    // Ldec = 1102.94: counts 0..1102 make 1103 decay samples, the last switching to sustain.
    EXPECT_EQ(voice(1).envState, kEnvSustain);
    rig.render(1);
    EXPECT_EQ(voice(1).envLevel, 0.25f);
    rig.noteOff(60);
    // Lrel = 4630.94 gives 4631 release samples. After 4630 the voice is still active, within
    // about 2.5 release steps of 0, and the 4631st ends it.
    rig.render(4630);
    EXPECT_TRUE(voice(1).voiceActive);
    EXPECT_NEAR(voice(1).envLevel, 0.0f, 0.25f * 2.5f / 4630.0f);
    rig.render(1);
    EXPECT_FALSE(voice(1).voiceActive);
}

// Lengths just below a whole number of samples, where a length rounded to
// float would lose or gain a sample: the count is compared with the exact
// length, so a state of length L plays the counts 0..floor(L).
TEST_F(EngineVoiceTest, StateLengthsNearWholeSamplesCountExactly)
{
    struct Case {
        const char *name;
        float attack, edge, rate;
        // The length is summed in double from the float inputs, as the first comment on the
        // envelope test does. In float, 40627.99995 rounds to 40628 (floats there are 1/256
        // apart), which would add a sample.
        int samples; // floor(L) + 1
    };
    const Case cases[] = {
        {"attack 117/127, edge 0", 117.0f / 127.0f, 0.0f, 44100.0f, 40628}, // L = 40627.99995
        {"attack 56/127, edge 4/127", 56.0f / 127.0f, 4.0f / 127.0f, 44100.0f, 19460},
    };
    for (const Case &row : cases) {
        EngineRig rig;
        rig.engine.setSampleRate(row.rate);
        rig.setEverywhere(kAttack, row.attack);
        rig.setEverywhere(kEdge, row.edge);
        const double length =
            static_cast<double>(row.attack) * row.rate + (static_cast<double>(row.edge) * 0.01f + 0.00001f) * row.rate;
        ASSERT_EQ(static_cast<int>(length) + 1, row.samples) << row.name;
        rig.noteOn(60);
        rig.render(row.samples - 1);
        EXPECT_EQ(rig.engine.voice(1).envState, kEnvAttack) << row.name;
        rig.render(1);
        EXPECT_EQ(rig.engine.voice(1).envState, kEnvDecay) << row.name;
    }
}

// After 2000 of roughly 4630 attack samples, dropping ATTACK to 0 leaves the count beyond the new
// length. The next sample's level passes 1 once, then decay starts at 1.
TEST_F(EngineVoiceTest, ShortenedAttackOvershootsForOneSample)
{
    rig.setEverywhere(kAttack, 0.1f);
    rig.noteOn(60);
    rig.render(2000);
    rig.setEverywhere(kAttack, 0.0f); // the count is already past the new length
    rig.render(1);
    EXPECT_GT(voice(1).envLevel, 1.0f);
    EXPECT_EQ(voice(1).envState, kEnvDecay);
    rig.render(1);
    EXPECT_EQ(voice(1).envLevel, 1.0f);
}

// The host sees the meters' final values: left once per block in which a
// voice sounded, and 0 once the last voice has ended.
TEST_F(EngineVoiceTest, MetersAreLeftOncePerSoundingBlockAndResetWhenTheLastEnds)
{
    rig.setEverywhere(kEdge, 0.0f);
    rig.noteOn(60);
    rig.render(100);
    EXPECT_EQ(rig.meterReports, 1);
    EXPECT_GT(rig.currentBlock.get(kLeftLevelMonitor), 0.0f);
    EXPECT_GT(rig.currentBlock.get(kRightLevelMonitor), 0.0f);
    rig.noteOn(62);
    rig.meterReports = 0;
    rig.render(1); // both sound in this sample; the old one's fade ends
    EXPECT_EQ(rig.meterReports, 1);
    EXPECT_GT(rig.currentBlock.get(kLeftLevelMonitor), 0.0f);
    rig.noteOff(62);
    rig.meterReports = 0;
    rig.render(64); // one release sample, then 63 silent frames
    EXPECT_EQ(rig.meterReports, 1);
    EXPECT_EQ(rig.currentBlock.get(kLeftLevelMonitor), 0.0f);
    EXPECT_EQ(rig.currentBlock.get(kRightLevelMonitor), 0.0f);
    EXPECT_FALSE(rig.engine.soundOn());
    rig.meterReports = 0;
    // Once no voice sounds, blocks are pure zeros and report nothing.
    std::vector<float> silence = rig.render(512);
    EXPECT_EQ(rig.meterReports, 0);
    for (float sample : silence)
        EXPECT_EQ(sample, 0.0f);
}

// A host may write NaN into the meter parameter; the next sounding block must leave a non-negative
// value there.
TEST_F(EngineVoiceTest, MeterMendsANaNLeftByAHost)
{
    rig.noteOn(60);
    rig.render(10);
    rig.currentBlock.set(kLeftLevelMonitor, kNaN);
    rig.render(1);
    EXPECT_GE(rig.currentBlock.get(kLeftLevelMonitor), 0.0f);
}

// SEQUENCE SPEED 1 gives 154.88 steps a second, so 44100/154 × 6 = 1716 samples reach step 5 or 6.
// MOD PITCH 0 freezes the step and resets the ratio to 1, and switching it back on resumes from
// the same step. A last step lowered below the current one holds the step without REPEAT and wraps
// to 0 or 1 with it.
TEST_F(EngineVoiceTest, SequenceHoldsItsPlaceWhileOffAndFollowsALoweredLastStep)
{
    rig.setEverywhere(kModPitch, 1.0f);
    rig.setEverywhere(kSequenceSpeed, 1.0f); // 154.88 steps a second
    rig.setEverywhere(kRepeatStep, 1.0f);
    rig.noteOn(60);
    rig.render(44100 / 154 * 6); // into step 5 or 6
    const int32_t step = voice(1).seqStep;
    ASSERT_GE(step, 5);
    rig.setEverywhere(kModPitch, 0.0f);
    rig.render(3000);
    EXPECT_EQ(voice(1).seqStep, step);
    EXPECT_EQ(voice(1).seqRatio, 1.0f);
    rig.setEverywhere(kModPitch, 1.0f);
    rig.render(1);
    EXPECT_EQ(voice(1).seqStep, step);

    // Last step below the current one: stays put without REPEAT...
    rig.setEverywhere(kRepeatStep, 2.0f / 32.0f);
    rig.render(400);
    EXPECT_EQ(voice(1).seqStep, step);
    // ...and starts again with it.
    rig.setEverywhere(kRepeat, 1.0f);
    rig.render(300);
    EXPECT_LE(voice(1).seqStep, 1);
}

// A clock of 1e6 steps a second moves many steps per sample; with wild last steps and note values,
// the step must still stay within 0..31 after every sample.
TEST_F(EngineVoiceTest, SequenceStepsStayInsideTheBlock)
{
    // Clock increments beyond a whole step, wild last steps and notes.
    for (float wild : {kNaN, kInfinity, -kInfinity, 1.0e30f, -7.0f, 33.0f}) {
        EngineRig rig;
        rig.setEverywhere(kModPitch, 1.0f);
        rig.setEverywhere(kRepeat, 1.0f);
        rig.setEverywhere(kSequenceSpeed, 1.0e6f);
        rig.setEverywhere(kRepeatStep, wild);
        for (int step = kFirstNoteStep; step <= kLastNoteStep; ++step)
            rig.setEverywhere(step, wild);
        rig.noteOn(60);
        for (int i = 0; i < 100; ++i) {
            rig.render(1);
            ASSERT_GE(rig.engine.voice(1).seqStep, 0);
            ASSERT_LE(rig.engine.voice(1).seqStep, 31);
        }
    }
}

} // namespace
