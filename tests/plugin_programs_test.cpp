// The bank of 128 programs and their names.
#include "tests/plugin_fixture.h"

namespace {

TEST_F(PluginTest, FreshBankIsNamedNoProgram)
{
    for (VstInt32 index : {0, 5, 127}) {
        MarkedBuffer<40> buffer;
        EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, index, 0, buffer.data()), 1);
        EXPECT_TRUE(buffer.holds("No Program", 25)) << index;
    }
    for (VstInt32 index : {128, -1}) {
        MarkedBuffer<40> buffer;
        EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, index, 0, buffer.data()), 0);
        EXPECT_TRUE(buffer.untouchedFrom(0)) << index;
    }
    MarkedBuffer<40> current;
    EXPECT_EQ(host.dispatch(effGetProgramName, 0, 0, current.data()), 0);
    EXPECT_TRUE(current.holds("No Program", 25));
}

TEST_F(PluginTest, FreshInstanceHasReplayedProgramZero)
{
    EXPECT_EQ(host.dispatch(effGetProgram), 0);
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
    EXPECT_EQ(host.getParameter(35), 0.52f);
    EXPECT_EQ(host.getParameter(33), 0.03125f);
    host.dispatch(effSetProgram, 0, 21);
    host.dispatch(effSetProgram, 0, 20);
    EXPECT_EQ(host.getParameter(35), 0.52f);
}

TEST_F(PluginTest, ProgramChangeReloadsEveryValue)
{
    host.dispatch(effSetProgram, 0, 5);
    for (int index = 0; index < 100; ++index)
        host.setParameter(index, (index % 10) / 10.0f);
    const float stepFive = host.getParameter(40);
    host.dispatch(effSetProgram, 0, 6);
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
        host.dispatch(effSetProgram, 0, value);
        EXPECT_EQ(host.dispatch(effGetProgram), 9);
        EXPECT_EQ(host.getParameter(2), 0.9f);
    }
}

TEST_F(PluginTest, ProgramNamesAreCutTo24Characters)
{
    host.dispatch(effSetProgram, 0, 5);
    char longName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    host.dispatch(effSetProgramName, 0, 0, longName);
    MarkedBuffer<40> current;
    host.dispatch(effGetProgramName, 0, 0, current.data());
    EXPECT_TRUE(current.holds("ABCDEFGHIJKLMNOPQRSTUVWX", 25));
    MarkedBuffer<40> indexed;
    host.dispatch(effGetProgramNameIndexed, 5, 0, indexed.data());
    EXPECT_TRUE(indexed.holds("ABCDEFGHIJKLMNOPQRSTUVWX", 25));

    char shortName[] = "Bass";
    host.dispatch(effSetProgramName, 0, 0, shortName);
    MarkedBuffer<40> renamed;
    host.dispatch(effGetProgramNameIndexed, 5, 0, renamed.data());
    EXPECT_TRUE(renamed.holds("Bass", 25));
    MarkedBuffer<40> other;
    host.dispatch(effGetProgramNameIndexed, 4, 0, other.data());
    EXPECT_TRUE(other.holds("No Program", 25));
}

} // namespace
