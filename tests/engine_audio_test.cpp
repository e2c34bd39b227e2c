// The instrument heard through a host: pitch, waveforms, voices, envelope,
// timing and the level meters, measured on the rendered audio.
#include <algorithm>
#include <cmath>

#include "tests/engine_fixture.h"
#include "vst/midi_event.h"

namespace {

using testhost::estimateFrequency;
using testhost::firstSoundingFrame;
using testhost::peakLevel;
using testhost::TestHost;

// Every expected frequency and sample count below assumes the host's default rate; the meters'
// fall step of 4 / 44100 per sample uses it too.
constexpr double kRate = 44100.0;
constexpr double kMiddleC = 261.6255653;

// Gives the C of a note's octave, with note 60 as octave 5. Integer division drops the key class,
// so notes 60 to 71 all give 261.63 Hz, note 48 gives 130.81 Hz and note 12 gives 16.35 Hz.
double octaveC(int note)
{
    return kMiddleC * std::pow(2.0, note / 12 - 5);
}

// A value whose trunc(steps x v) is exactly n.
float gridValue(int n, int steps)
{
    // Places the value in the middle of cell n so that rounding cannot push steps × v onto a cell
    // border. For example n = 24 and steps = 48 gives 24.5 / 48, which truncates back to 24. For n
    // = steps, as with a shift of +24, the value is slightly above 1.0.
    return (static_cast<float>(n) + 0.5f) / static_cast<float>(steps);
}

// Finds the index of the last nonzero sample by scanning backward. An empty or all-zero buffer
// yields samples.size(), which is past every valid index.
size_t lastSoundingFrame(const std::vector<float> &samples)
{
    for (size_t i = samples.size(); i > 0; --i)
        if (samples[i - 1] != 0.0f) return i - 1;
    return samples.size();
}

// With no parameters changed, each key of the octave is tuned to the same C. The whole left
// channel must also match note 60 sample for sample.
TEST_F(EngineHostTest, EveryKeyOfAnOctaveSoundsItsCAtTheDefaults)
{
    std::vector<float> first;
    for (int note = 60; note <= 71; ++note) {
        TestHost player;
        player.noteOn(note, 100);
        const testhost::StereoBuffer out = player.render(8192);
        EXPECT_NEAR(periodFrequency(out.left, kRate, 2048, 4096, 200.0, 330.0), kMiddleC, 0.5) << note;
        // Only the first key's buffer is kept as the reference; every later key is compared with
        // it.
        if (first.empty()) first = out.left;
        EXPECT_EQ(out.left, first) << "note " << note << " differs from note 60";
    }
}

TEST_F(EngineHostTest, PitchParametersMoveAKeyClassBySemitones)
{
    struct Case {
        int note;
        int oscillator;    // 1 or 2
        int semitoneShift; // -24..24
    };
    const Case cases[] = {{64, 1, 4}, {67, 1, 7}, {61, 2, 1}, {60, 1, -24}, {71, 2, 24}, {72, 1, 0}, {48, 1, 0}};
    for (const Case &row : cases) {
        TestHost player;
        const int keyClass = row.note % 12;
        soloOscillator1(player, keyClass);
        // BALANCE at 0 or 1 lets only the oscillator under test be heard.
        player.setParameter(kBalance, row.oscillator == 1 ? 0.0f : 1.0f);
        // DETUNE 2 at 0.5 is the centre, which adds no detune, as the detune cases show.
        player.setParameter(kDetune2, 0.5f);
        // The shift −24..24 maps onto cells 0..48 of a 48-step grid. So +7 uses cell 31, which is
        // 31.5 / 48.
        player.setParameter(row.oscillator == 1 ? kPitch1 : kPitch2, gridValue(row.semitoneShift + 24, 48));
        player.noteOn(row.note, 100);
        const testhost::StereoBuffer out = player.render(22050);
        // The expected value is the octave's C times 2^(shift/12). For example, note 64 with +4
        // gives 261.63 × 1.2599 = 329.63 Hz, and note 71 with +24 gives four times middle C. The
        // tolerance is relative, 2e-4 of the expected value.
        const double expected = octaveC(row.note) * std::pow(2.0, row.semitoneShift / 12.0);
        EXPECT_NEAR(estimateFrequency(out.left, kRate, 1000), expected, expected * 2e-4)
            << "note " << row.note << " oscillator " << row.oscillator;
    }
}

// Past either end the same linear rule goes on: 1.5 is a semitone up.
TEST_F(EngineHostTest, DetuneMovesThePitchByUpToAQuarterTone)
{
    struct Case {
        float detune;
        double factor;
    };
    // The expected factor is 1 + (detune − 0.5) × 0.0594631, where 0.0594631 is 2^(1/12) − 1. So 0
    // gives 0.97027, 1.5 gives one full semitone up, and −0.5 gives 1 − 0.0594631.
    const Case cases[] = {{0.0f, 1.0 - 0.5 * 0.059463094359},
                          {1.0f, 1.0 + 0.5 * 0.059463094359},
                          {0.5f, 1.0},
                          {1.5f, 1.059463094359},
                          {-0.5f, 1.0 - 0.059463094359}};
    for (const Case &row : cases) {
        TestHost player;
        soloOscillator1(player, 0);
        player.setParameter(kDetune1, row.detune);
        player.noteOn(60);
        const testhost::StereoBuffer out = player.render(22050);
        EXPECT_NEAR(estimateFrequency(out.left, kRate, 1000), kMiddleC * row.factor, 0.05) << row.detune;
    }
}

// Oscillator 1 alone at full amplitude, centred, at 4.09 Hz (C1 two octaves
// down): every sample is 0.5 x the waveform, and a step lasts 337 samples.
std::vector<float> lowWave(float type, float mode, int frames)
{
    TestHost player;
    soloOscillator1(player, 0);
    player.setParameter(kPitch1, 0.0f);
    player.setParameter(kType1, type);
    player.setParameter(kMode1, mode);
    player.setParameter(kEdge, 0.0f);
    // Note 12 has an octave C of 16.35 Hz. PITCH 1 at 0 lowers that by 24 semitones, to about 4.09
    // Hz.
    player.noteOn(12, 127);
    std::vector<float> left = player.render(frames).left;
    // After the erase, index 0 holds the first sample of the waveform itself.
    left.erase(left.begin()); // the attack's silent sample
    return left;
}

// Evaluates to about 337.13 samples per step, because a cycle has 32 steps at 4.0879 Hz. The cycle
// is therefore about 10788 samples.
constexpr double kSamplesPerStep = kRate / (16.351597 / 4.0 * 32.0);

// The step values heard, one per run of equal samples.
std::vector<float> stepRuns(const std::vector<float> &wave, size_t length)
{
    // Neighbouring steps that hold the same value collapse into one entry. A value that comes back
    // later after a different value appears again.
    std::vector<float> runs;
    for (size_t i = 0; i < length; ++i)
        if (runs.empty() || runs.back() != wave[i]) runs.push_back(wave[i]);
    return runs;
}

TEST(EngineWaveforms, PulseWidthsRunFromOneTo16Of32Steps)
{
    const size_t cycle = static_cast<size_t>(kSamplesPerStep * 32.0);
    // The MODE cells 0, 3, 7 and 15 should give high times of 1/32, 4/32, 8/32 and 16/32 of the
    // cycle.
    for (int mode : {0, 3, 7, 15}) {
        const std::vector<float> wave = lowWave(0.0f, gridValue(mode, 15), 44100);
        const auto high = std::count(wave.begin(), wave.begin() + static_cast<long>(cycle), 0.5f);
        const auto low = std::count(wave.begin(), wave.begin() + static_cast<long>(cycle), -0.5f);
        // Every sample in the cycle must be exactly +0.5 or −0.5. A third level or a ramp would
        // leave the two counts short of the cycle length.
        EXPECT_EQ(static_cast<size_t>(high + low), cycle);
        EXPECT_NEAR(static_cast<double>(high) / cycle, (mode + 1) / 32.0, 0.002) << "mode " << mode;
    }
    // MODE exactly 1.0 is the square; TYPE 0.49 is still the pulse.
    const std::vector<float> square = lowWave(0.49f, 1.0f, 44100);
    // For MODE 1.0, 15 × 1.0 truncates to 15, the last mode, so the pulse is high for half the
    // cycle.
    EXPECT_NEAR(std::count(square.begin(), square.begin() + static_cast<long>(cycle), 0.5f) / double(cycle), 0.5,
                0.002);
}

TEST(EngineWaveforms, SteppedTrianglesPlayTheirRows)
{
    struct Case {
        float type;
        int mode;
        std::vector<int> eighths; // one cycle, equal neighbours merged
    };
    // Each entry in the eighths lists is a level in eighths of full scale. The TYPE 0.99 row is a
    // single falling ramp from +8 to −8.
    const Case cases[] = {
        {0.5f, 8, {0, 1,  2,  3,  4,  5,  6,  7,  8,  7,  6,  5,  4,  3,  2,  1,
                   0, -1, -2, -3, -4, -5, -6, -7, -8, -7, -6, -5, -4, -3, -2, -1}},
        {0.99f, 0, {8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -7, -8}},
        {0.5f, 3, {0, 2, 5, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -7, -8, -6, -3}},
        {0.5f, 15, {0, 8, 7, 6, 5, 4, 3, 2, 1, 0, -8, -7, -6, -5, -4, -3, -2, -1}},
    };
    const size_t cycle = static_cast<size_t>(kSamplesPerStep * 32.0);
    for (const Case &row : cases) {
        // 12000 samples is more than one cycle of about 10788.
        const std::vector<float> wave = lowWave(row.type, gridValue(row.mode, 15), 12000);
        std::vector<float> expected;
        for (int eighth : row.eighths)
            expected.push_back(0.5f * static_cast<float>(eighth) / 8.0f);
        EXPECT_EQ(stepRuns(wave, cycle), expected) << "mode " << row.mode;
    }
}

TEST(EngineWaveforms, NoiseHoldsAValuePerStepAndPeriodicNoiseRepeats)
{
    const std::vector<float> periodic = lowWave(1.0f, 1.0f, 44100); // mode 15: 26 steps
    const std::vector<float> random = lowWave(1.0f, 0.0f, 44100);   // mode 0: a fresh value per step
    int counts[3] = {0, 0, 0};
    bool periodicVaries = false;
    for (int step = 0; step < 100; ++step) {
        // Sampling half a step in avoids the fractional boundaries of a step that is 337.13
        // samples long.
        const size_t at = static_cast<size_t>((step + 0.5) * kSamplesPerStep);
        // For the periodic noise, the same position 26 steps later must hold the same value.
        const size_t later = static_cast<size_t>((step + 26 + 0.5) * kSamplesPerStep);
        EXPECT_EQ(periodic[at], periodic[later]) << step;
        // This records whether the periodic noise changes at all. A constant output would
        // otherwise pass the repeat check.
        periodicVaries |= periodic[at] != periodic[0];
        const float value = random[at];
        ASSERT_TRUE(value == -0.5f || value == 0.0f || value == 0.5f) << value;
        // Maps the three allowed values −0.5, 0 and 0.5 to counts 0, 1 and 2.
        ++counts[static_cast<int>(value * 2.0f) + 1];
        // Within a step the value holds.
        EXPECT_EQ(random[at], random[at + 100]);
    }
    EXPECT_TRUE(periodicVaries);
    // Across the 100 steps, each of the three levels must turn up more than 15 times.
    for (int count : counts)
        EXPECT_GT(count, 15);
}

TEST(EngineMidi, PitchBendScalesTheFrequency)
{
    struct Case {
        int bend;
        float range;
        double factor;
    };
    // These cases show that a RANGE of 0 bends by one semitone and a RANGE of 1/23 by two; a bend
    // of 8192 is the centre. At RANGE 1 with full bend, the expected factor is 1 + 3 × 8191/8192 ≈
    // 3.9996, almost two octaves.
    const Case cases[] = {
        {8192, 1.0f / 23.0f, 1.0},        {0, 1.0f / 23.0f, 0.8908987},
        {16383, 1.0f / 23.0f, 1.1224471}, {16383, 1.0f, 1.0 + (8191.0 / 8192.0) * 3.0},
        {0, 0.0f, 1.0 / 1.05946309},
    };
    for (const Case &row : cases) {
        TestHost player;
        soloOscillator1(player, 0);
        player.setParameter(kRange, row.range);
        player.pitchBend(row.bend, 9); // any channel
        player.noteOn(60);
        const testhost::StereoBuffer out = player.render(22050);
        EXPECT_NEAR(estimateFrequency(out.left, kRate, 1000) / kMiddleC, row.factor, 2e-4) << row.bend;
    }
}

// Key class 0 (C) sounds on the left only, key class 4 (E) on the right.
class CrossFadeTest : public EngineHostTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the host exists before key classes 0 and 4 are panned.
        EngineHostTest::SetUp();
        setKeyClass(host.effect(), 0, kPan, 0.0f);
        setKeyClass(host.effect(), 4, kPan, 1.0f);
    }
};

TEST_F(CrossFadeTest, ANewNoteFadesThePreviousOneWithinTheEdgeTime)
{
    host.noteOn(60);
    testhost::StereoBuffer out = host.render(2048);
    EXPECT_GT(peakLevel(out.left, 1000), 0.1f);
    EXPECT_EQ(peakLevel(out.right), 0.0f);

    host.noteOn(64);
    out = host.render(2048);
    // The C fades out over the edge time (222.7 samples at the default EDGE)...
    EXPECT_GT(peakLevel(out.left, 0, 50), 0.1f);
    // Midway through the edge time, the fading C must be below half of its level at the start.
    EXPECT_LT(peakLevel(out.left, 150, 223), peakLevel(out.left, 0, 50) * 0.5f);
    EXPECT_EQ(peakLevel(out.left, 223), 0.0f);
    // The fade of about 222.7 samples ends with frame 222 as the last nonzero sample.
    EXPECT_EQ(lastSoundingFrame(out.left), 222u);
    // ...while the E starts.
    EXPECT_EQ(out.right[0], 0.0f);
    EXPECT_GT(peakLevel(out.right, 500), 0.1f);

    host.noteOn(60); // and back
    out = host.render(2048);
    // Switching back, the E fades out within the same edge time on the right channel.
    EXPECT_EQ(peakLevel(out.right, 223), 0.0f);
    EXPECT_GT(peakLevel(out.left, 500), 0.1f);
}

TEST_F(EngineHostTest, NoteEndingMessages)
{
    struct Case {
        const char *name;
        unsigned char status, data1, data2;
        bool ends; // silent within the edge time
    };
    // These rows use standard MIDI status bytes. 0x8n is a note off and 0x9n is a note on, where
    // velocity 0 counts as off. 0xBn is a control change, with controller 123 for all notes off,
    // 126 for mono mode, 64 for sustain and 121 for reset controllers.
    const Case cases[] = {
        {"note off", 0x80, 60, 64, true},
        {"velocity 0", 0x90, 60, 0, true},
        {"note off, channel 10", 0x89, 60, 0, true},
        {"all notes off", 0xB0, 123, 0, true},
        {"mono mode on", 0xB5, 126, 1, true},
        {"note off for another note", 0x80, 61, 0, false},
        {"sustain pedal", 0xB0, 64, 127, false},
        {"reset controllers", 0xB0, 121, 0, false},
    };
    for (const Case &row : cases) {
        TestHost player;
        player.noteOn(60);
        player.render(2048);
        player.midi(row.status, row.data1, row.data2);
        const testhost::StereoBuffer out = player.render(4096);
        // A message that ends the note must leave no sound after frame 222. Any other message must
        // leave the note still loud after frame 3000.
        if (row.ends)
            EXPECT_LE(lastSoundingFrame(out.left), 222u) << row.name;
        else
            EXPECT_GT(peakLevel(out.left, 3000), 0.1f) << row.name;
    }
}

// Notes 120..127 have no octave of their own: they start nothing, and the
// sounding note carries on exactly as if they had not been sent.
TEST_F(EngineHostTest, EventListsThatAreMissingOrHoldOtherEvents)
{
    // Renders one short block and reports whether any left sample is nonzero.
    auto sounds = [this] {
        const testhost::StereoBuffer out = host.render(256);
        return peakLevel(out.left) > 0.0f;
    };
    // A missing event list is accepted and still answered with 1.
    EXPECT_EQ(host.dispatch(effProcessEvents, 0, 0, nullptr), 1);

    VstMidiEvent note = makeMidiEvent(0x90, 60, 100);
    VstEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.data[0] = static_cast<char>(0x90); // looks like a note on, but is not MIDI
    VstEvents list{};
    list.numEvents = 2;
    list.events[0] = nullptr;
    // This list holds a null entry and a SysEx event whose first byte looks like a note on.
    // Neither may start a note.
    list.events[1] = &sysex;
    EXPECT_EQ(host.dispatch(effProcessEvents, 0, 0, &list), 1);
    EXPECT_FALSE(sounds());

    // With a negative count, no events are read.
    list.numEvents = -5;
    EXPECT_EQ(host.dispatch(effProcessEvents, 0, 0, &list), 1);
    EXPECT_FALSE(sounds());
    list.numEvents = 2;
    // Only once a real MIDI note on is in the list does sound start.
    list.events[1] = reinterpret_cast<VstEvent *>(&note);
    EXPECT_EQ(host.dispatch(effProcessEvents, 0, 0, &list), 1);
    EXPECT_TRUE(sounds());
}

TEST_F(EngineHostTest, NotesAbove119AreNotPlayed)
{
    testhost::StereoBuffer outputs[2];
    for (int pass = 0; pass < 2; ++pass) {
        TestHost player;
        player.noteOn(60);
        player.render(2048);
        // The second pass also sends note on and note off for notes 120..127 at frame 64 of the
        // block. Its output must match the first pass exactly.
        if (pass == 1)
            for (int note = 120; note < 128; ++note) {
                player.noteOn(note, 127, 64);
                player.noteOff(note);
            }
        outputs[pass] = player.render(4096);
    }
    EXPECT_EQ(outputs[1].left, outputs[0].left);
    EXPECT_EQ(outputs[1].right, outputs[0].right);

    // Note 127 on its own, with nothing sounding, stays silent.
    host.noteOn(127);
    EXPECT_EQ(peakLevel(host.render(4096).left), 0.0f);
}

TEST_F(EngineHostTest, AttackAndReleaseTimes)
{
    soloOscillator1(host, 0);
    // ATTACK 0.1 lasts 4410 samples plus the 222.7-sample edge, 4632.7 in all. By frame 999 the
    // ramp has reached 0.5 × 999 / 4632.7 ≈ 0.108.
    host.setParameter(kAttack, 0.1f);  // 4410 + 222.7 samples
    host.setParameter(kRelease, 0.1f); // the same
    host.noteOn(60, 127);
    testhost::StereoBuffer out = host.render(8192);
    EXPECT_NEAR(peakLevel(out.left, 0, 1000), 0.5 * 999 / 4632.7, 0.002);
    // The ramp's midpoint, near frame 2316, sits at half of the full 0.5.
    EXPECT_NEAR(peakLevel(out.left, 2000, 2317), 0.25, 0.002);
    EXPECT_EQ(peakLevel(out.left, 4700), 0.5f);
    host.noteOff(60);
    out = host.render(8192);
    EXPECT_NEAR(peakLevel(out.left, 2316, 2400), 0.25, 0.002);
    // The release takes the same 4632.7 samples, so frame 4632 is the last nonzero one.
    EXPECT_EQ(lastSoundingFrame(out.left), 4632u);
}

TEST_F(EngineHostTest, ReleaseTailRisesHoldsAndFades)
{
    soloOscillator1(host, 0);
    host.setParameter(kReverb, 1.0f);
    host.setParameter(kSustain, 0.5f);
    // SUSTAIN 0.5 gives a held level of 0.25. REV RATIO 1 raises the tail to 0.5.
    host.setParameter(kReverbRatio, 1.0f); // tail at twice the sustain level
    host.setParameter(kRelease, 0.1f);
    host.noteOn(60, 127);
    testhost::StereoBuffer out = host.render(4096);
    EXPECT_EQ(peakLevel(out.left, 1000), 0.25f);
    host.noteOff(60);
    out = host.render(8192);
    // Approach: 223 samples; hold: 4633; fade: 223.
    EXPECT_EQ(peakLevel(out.left, 230, 4800), 0.5f);
    const size_t last = lastSoundingFrame(out.left);
    // 223 + 4633 + 223 = 5079 samples, so the last sound must fall within a few samples of that.
    EXPECT_GE(last, 5070u);
    EXPECT_LT(last, 5080u);
}

TEST_F(EngineHostTest, StartDelaySilencesTheBlockUpToTheNote)
{
    struct Case {
        int deltaFrames;
        int blockSize;
    };
    // The cases put the note inside the first block, past the first block (600 into 512-frame
    // blocks), at frame 0, several blocks away (1000 into blocks of 100) and on the last frame of
    // a block. In every case sound starts at deltaFrames + 1.
    const Case cases[] = {{100, 512}, {600, 512}, {0, 64}, {1000, 100}, {511, 512}};
    for (const Case &row : cases) {
        TestHost player;
        player.noteOn(60, 100, row.deltaFrames);
        const testhost::StereoBuffer out = player.render(4096, row.blockSize);
        // The attack's first sample is at level 0, so sound starts one later.
        EXPECT_EQ(firstSoundingFrame(out.left), static_cast<size_t>(row.deltaFrames + 1)) << row.deltaFrames;
        EXPECT_EQ(firstSoundingFrame(out.right), static_cast<size_t>(row.deltaFrames + 1)) << row.deltaFrames;
    }
}

TEST_F(EngineHostTest, ANoteOnsDelayHoldsTheSoundingNoteToo)
{
    host.noteOn(60);
    host.render(2048);
    host.noteOn(64, 100, 100);
    const testhost::StereoBuffer out = host.render(512);
    // Before the new note's frame, both channels are silent, including the earlier C.
    EXPECT_EQ(peakLevel(out.left, 0, 100), 0.0f);
    EXPECT_EQ(peakLevel(out.right, 0, 100), 0.0f);
    EXPECT_GT(peakLevel(out.left, 100, 200), 0.1f); // the C's fade resumes with the note
}

TEST_F(EngineHostTest, ANoteOffsPositionIsNotWaitedFor)
{
    host.noteOn(60);
    host.render(2048);
    // The note off is timed for frame 300, yet the fade must already be over by frame 222.
    host.noteOff(60, 300);
    const testhost::StereoBuffer out = host.render(1024);
    EXPECT_LE(lastSoundingFrame(out.left), 222u);
}

TEST_F(EngineHostTest, MetersRiseFallAndReset)
{
    soloOscillator1(host, 0);
    host.noteOn(60, 127);
    host.render(2048);
    // A constant 0.5 holds the meter there (it sags by one step between peaks).
    for (VstInt32 meter : {kLeftLevelMonitor, kRightLevelMonitor}) {
        const float level = host.getParameter(meter);
        // The meter reads either 0.5 or one fall step below it.
        EXPECT_TRUE(level == 0.5f || level == 0.5f - 4.0f / 44100.0f) << level;
    }
    // Silent but sounding: falls by 4 / rate per sample, a quarter second from full scale.
    host.setParameter(kSustain, 0.0f);
    host.render(2205);
    // After 2205 silent frames the meter reads 0.5 − 2204 × 4 / 44100 ≈ 0.3001.
    EXPECT_NEAR(host.getParameter(kLeftLevelMonitor), 0.5 - 2204 * 4.0 / 44100.0, 1e-4);
    // Falling from 0.5 takes about 5513 samples, so 20000 frames is well past zero.
    host.render(20000);
    EXPECT_EQ(host.getParameter(kLeftLevelMonitor), 0.0f);

    host.setParameter(kSustain, 1.0f);
    host.render(100);
    EXPECT_GT(host.getParameter(kRightLevelMonitor), 0.4f);
    host.noteOff(60);
    host.render(300); // the voice ends mid-block: both meters drop to 0 at once
    EXPECT_EQ(host.getParameter(kLeftLevelMonitor), 0.0f);
    EXPECT_EQ(host.getParameter(kRightLevelMonitor), 0.0f);
}

TEST_F(EngineHostTest, MetersFollowThePan)
{
    soloOscillator1(host, 0);
    host.setParameter(kPan, 0.0f);
    host.noteOn(60, 127);
    const testhost::StereoBuffer out = host.render(2048);
    // Fully left, the oscillator reaches 1.0 on one channel, where it reaches 0.5 centred. The
    // left meter follows it.
    EXPECT_EQ(peakLevel(out.left, 100), 1.0f);
    EXPECT_EQ(peakLevel(out.right), 0.0f);
    EXPECT_EQ(host.getParameter(kRightLevelMonitor), 0.0f);
    EXPECT_GE(host.getParameter(kLeftLevelMonitor), 1.0f - 4.0f / 44100.0f);
}

TEST_F(EngineHostTest, GlideCoversTheOctaveStepInPortTimeSquared)
{
    struct Case {
        int from;
        double startRatio;
    };
    // The glide starts from an octave below (ratio 0.5), from an octave above (ratio 2.0), or from
    // the same note (no glide).
    const Case cases[] = {{48, 0.5}, {72, 2.0}, {60, 1.0}};
    for (const Case &row : cases) {
        TestHost player;
        soloOscillator1(player, 0);
        player.setParameter(kPort, 1.0f);
        // A PORT TIME of 0.5 squared is 0.25 s, which is 11025 samples at 44100 Hz.
        player.setParameter(kPortTime, 0.5f); // 0.25 s
        player.noteOn(row.from, 100);
        player.render(30000);
        player.noteOn(60, 100);
        const testhost::StereoBuffer out = player.render(22050);
        // Over frames 300..1300 the glide has run about 1023 of its 11025
        // updates (twice per sample while the previous note fades).
        const double early = row.startRatio + (1.0 - row.startRatio) * 1023.0 / 11025.0;
        EXPECT_NEAR(estimateFrequency(out.left, kRate, 300, 1300) / kMiddleC, early, 0.02) << row.from;
        // From frame 12000 on, the glide is over and the pitch is exactly the target.
        EXPECT_NEAR(estimateFrequency(out.left, kRate, 12000) / kMiddleC, 1.0, 2e-4) << row.from;
    }
}

// A glide time whose length rounds to no samples at all is no glide: the
// note sounds its own pitch from the start, exactly as with PORT TIME 0.
TEST_F(EngineHostTest, GlideTooShortToLastASampleStartsAtTheTarget)
{
    auto playGlide = [](float portTime) {
        TestHost player;
        soloOscillator1(player, 0);
        player.setParameter(kPort, 1.0f);
        player.setParameter(kPortTime, portTime);
        player.noteOn(72, 100);
        player.render(4096);
        player.noteOn(60, 100);
        return player.render(8192).left;
    };
    const std::vector<float> noGlide = playGlide(0.0f);
    for (float portTime : {1.0e-23f, 3.0e-25f, 1.0e-30f}) {
        const std::vector<float> out = playGlide(portTime);
        // Finiteness is checked first, so a NaN or infinite sample fails on its own rather than as
        // a mismatch.
        ASSERT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); })) << portTime;
        EXPECT_NEAR(estimateFrequency(out, kRate, 300, 1300) / kMiddleC, 1.0, 2e-3) << portTime;
        EXPECT_EQ(out, noGlide) << portTime;
    }
}

TEST_F(EngineHostTest, GlideOffLeavesThePitchAlone)
{
    soloOscillator1(host, 0);
    // Only PORT TIME is set, so PORT stays at its default. Going from note 72 to note 60 must then
    // land on middle C at once.
    host.setParameter(kPortTime, 0.5f);
    host.noteOn(72);
    host.render(4096);
    host.noteOn(60);
    const testhost::StereoBuffer out = host.render(8192);
    EXPECT_NEAR(estimateFrequency(out.left, kRate, 300, 1300) / kMiddleC, 1.0, 2e-3);
}

TEST_F(EngineHostTest, SampleRateChangesTheTuningConstants)
{
    soloOscillator1(host, 0);
    host.setSampleRate(96000.0f);
    host.noteOn(60);
    const testhost::StereoBuffer out = host.render(48000);
    // At 96000 Hz the same note must still measure as middle C, which shows that the tuning was
    // recomputed for the new rate.
    EXPECT_NEAR(estimateFrequency(out.left, 96000.0, 2000), kMiddleC, 0.05);
    // Rates that are not positive numbers change nothing; nor does a rate
    // below the normal float range, which computes as 0.
    for (float rate : {0.0f, -1.0f, std::nanf(""), 1.0e-40f})
        host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    const testhost::StereoBuffer later = host.render(48000);
    // The pitch measured at 96000 Hz is unchanged, so none of those calls replaced the rate.
    EXPECT_NEAR(estimateFrequency(later.left, 96000.0), kMiddleC, 0.05);
}

} // namespace
