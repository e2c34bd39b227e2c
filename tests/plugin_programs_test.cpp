// The bank of 128 programs and their names.
#include "params/parameter_table.h"
#include "tests/host/audio_analysis.h"
#include "tests/plugin_fixture.h"

namespace {

TEST_F(PluginTest, FreshBankIsNamedNoProgram)
{
    for (VstInt32 index : {0, 5, 127}) {
        MarkedBuffer<40> buffer;
        // Indexed names of programs in range answer 1 and write "No Program" followed by NULs
        // through byte 24, 25 bytes in all.
        EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, index, 0, buffer.data()), 1);
        EXPECT_TRUE(buffer.holds("No Program", 25)) << index;
    }
    for (VstInt32 index : {128, -1}) {
        MarkedBuffer<40> buffer;
        // 128 and -1 answer 0 and write nothing.
        EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, index, 0, buffer.data()), 0);
        EXPECT_TRUE(buffer.untouchedFrom(0)) << index;
    }
    MarkedBuffer<40> current;
    // The current program's name is written too, but this request answers 0.
    EXPECT_EQ(host.dispatch(effGetProgramName, 0, 0, current.data()), 0);
    EXPECT_TRUE(current.holds("No Program", 25));
}

TEST_F(PluginTest, FreshInstanceHasReplayedProgramZero)
{
    EXPECT_EQ(host.dispatch(effGetProgram), 0);
    // Program 0 is replayed on creation, so the monitors end where its replay ends. The step
    // monitor shows step 32 as 1.0 and the note monitor holds index 66's 0.52. Controller 91 is
    // shown with index 72's value in 31.
    EXPECT_EQ(host.getParameter(35), 0.52f);
    EXPECT_EQ(host.getParameter(66), 0.52f);
    EXPECT_EQ(host.getParameter(33), 0.03125f);
    EXPECT_EQ(host.getParameter(24), static_cast<float>(91 / 127.0));
    EXPECT_EQ(host.getParameter(31), 13.0f / 126.0f);
    EXPECT_EQ(host.getParameter(67), 1.0f);
    EXPECT_EQ(host.getParameter(68), 0.52f);
    EXPECT_EQ(host.getParameter(3), 59.0f / 126.0f);
    EXPECT_EQ(host.getParameter(14), 100.0f / 127.0f);
    EXPECT_EQ(host.getParameter(19), 64.0f / 127.0f);
}

TEST_F(PluginTest, LoadingAProgramQuantisesItsSteps)
{
    host.dispatch(effSetProgram, 0, 20);
    EXPECT_EQ(host.dispatch(effGetProgram), 20);
    // Program 20's stored step values already read back on their grids: 0.52 is 13/25 and 0.03125
    // is 1/32.
    EXPECT_EQ(host.getParameter(35), 0.52f);
    EXPECT_EQ(host.getParameter(33), 0.03125f);
    host.dispatch(effSetProgram, 0, 21);
    // Leaving and reloading does not quantise the value again into a different one.
    host.dispatch(effSetProgram, 0, 20);
    EXPECT_EQ(host.getParameter(35), 0.52f);
}

TEST_F(PluginTest, ProgramChangeReloadsEveryValue)
{
    host.dispatch(effSetProgram, 0, 5);
    // index % 10 / 10 gives index 8 the value 0.8 and index 99 the value 0.9. Step index 40 is
    // quantised, so its stored value is read back rather than predicted.
    for (int index = 0; index < 100; ++index)
        host.setParameter(index, (index % 10) / 10.0f);
    const float stepFive = host.getParameter(40);
    host.dispatch(effSetProgram, 0, 6);
    // Program 6 still has its own 0.5 at index 8.
    EXPECT_EQ(host.getParameter(8), 0.5f);
    host.dispatch(effSetProgram, 0, 5);
    EXPECT_EQ(host.getParameter(8), 0.8f);
    EXPECT_EQ(host.getParameter(99), 0.9f);
    EXPECT_EQ(host.getParameter(40), stepFive);
    // The monitors end with the last monitored index of the replay.
    EXPECT_EQ(host.getParameter(24), static_cast<float>(91 / 127.0));
    EXPECT_EQ(host.getParameter(31), host.getParameter(72));
}

TEST_F(PluginTest, InvalidProgramNumbersChangeNothing)
{
    host.dispatch(effSetProgram, 0, 9);
    host.setParameter(2, 0.9f);
    for (VstIntPtr value : {VstIntPtr(128), VstIntPtr(-1)}) {
        // Out-of-range numbers keep program 9 current with its change to index 2.
        host.dispatch(effSetProgram, 0, value);
        EXPECT_EQ(host.dispatch(effGetProgram), 9);
        EXPECT_EQ(host.getParameter(2), 0.9f);
    }
}

TEST_F(PluginTest, ProgramNamesAreCutTo24Characters)
{
    host.dispatch(effSetProgram, 0, 5);
    char longName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    // A 30-character name is cut to its first 24, stored in program 5 and seen through both name
    // requests.
    host.dispatch(effSetProgramName, 0, 0, longName);
    MarkedBuffer<40> current;
    host.dispatch(effGetProgramName, 0, 0, current.data());
    EXPECT_TRUE(current.holds("ABCDEFGHIJKLMNOPQRSTUVWX", 25));
    MarkedBuffer<40> indexed;
    host.dispatch(effGetProgramNameIndexed, 5, 0, indexed.data());
    EXPECT_TRUE(indexed.holds("ABCDEFGHIJKLMNOPQRSTUVWX", 25));

    char shortName[] = "Bass";
    // A shorter name replaces the whole old one, with NUL padding over the rest of the 24 letters,
    // and program 4 keeps its default.
    host.dispatch(effSetProgramName, 0, 0, shortName);
    MarkedBuffer<40> renamed;
    host.dispatch(effGetProgramNameIndexed, 5, 0, renamed.data());
    EXPECT_TRUE(renamed.holds("Bass", 25));
    MarkedBuffer<40> other;
    host.dispatch(effGetProgramNameIndexed, 4, 0, other.data());
    EXPECT_TRUE(other.holds("No Program", 25));
}

} // namespace

// Programs 0..11 are the sounds of the twelve keys: a change reaches the
// notes of a key class only while that key's program is current.
class KeyClassRoutingTest : public PluginTest {
protected:
    double pitchOf(int note)
    {
        // Velocity 127 and 8192 frames rendered for the estimate, then note off and 4096 further
        // frames, so the next call starts after this note has been released.
        host.noteOn(note, 127);
        const testhost::StereoBuffer sound = host.render(8192);
        host.noteOff(note);
        host.render(4096);
        // Estimated from the left channel at 44100 Hz with a window of 1024.
        return testhost::estimateFrequency(sound.left, 44100.0, 1024);
    }

    // Oscillator 1 alone and untuned on the keys of a key class.
    void soloOscillator(int keyClass)
    {
        // Selecting the key class's own program first is what lets the two changes below reach
        // that key's notes.
        host.dispatch(effSetProgram, 0, keyClass);
        host.setParameter(kBalance, 0.0f); // oscillator 1 only
        host.setParameter(kDetune1, 0.5f);
    }
};

TEST_F(KeyClassRoutingTest, ChangesReachTheKeyOfTheCurrentProgramOnly)
{
    soloOscillator(0); // C
    soloOscillator(4); // E
    const double middleC = 261.6256;
    EXPECT_NEAR(pitchOf(64), middleC, 0.5); // every key sounds its octave's C

    // Program 40 is outside 0..11, so its pitch change reaches no key.
    host.dispatch(effSetProgram, 0, 40);
    host.setParameter(kPitch1, 28.0f / 48.0f); // +4 semitones, but in program 40
    EXPECT_NEAR(pitchOf(64), middleC, 0.5);

    host.dispatch(effSetProgram, 0, 4);
    host.setParameter(kPitch1, 28.0f / 48.0f); // now in E's own program
    // 1.259921 is 2 to the power 4/12, four semitones above C.
    EXPECT_NEAR(pitchOf(64), middleC * 1.259921, 0.5);
    EXPECT_NEAR(pitchOf(60), middleC, 0.5);                // C keeps its sound
    // Note 76 is an E one octave higher, so it sounds at twice the E frequency, and the tolerance
    // doubles with it.
    EXPECT_NEAR(pitchOf(76), 2 * middleC * 1.259921, 1.0); // the octave comes from the note
}
