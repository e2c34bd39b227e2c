// Loading the plug-in and creating instances the way a host does.
#include "tests/plugin_fixture.h"

namespace {

// Program chunks on top of the editor, replacing and synth flags, so that
// hosts save the whole bank with a song rather than one program's values.
constexpr VstInt32 kExpectedFlags =
    effFlagsHasEditor | effFlagsCanReplacing | effFlagsIsSynth | effFlagsProgramChunks; // 0x131

TEST(PluginEntry, HostTooOldGetsNoInstanceFromEitherEntryName)
{
    // Built with 0 as its second argument, the host loads the module but gets no instance, and a
    // second attempt through "main" fails the same way.
    testhost::TestHost host(testhost::pluginPath(), 0);
    ASSERT_TRUE(host.module().loaded());
    EXPECT_EQ(host.effect(), nullptr);
    EXPECT_EQ(host.createInstance("main"), nullptr);
    const auto requests = host.requests();
    // One audioMasterVersion request per creation attempt, each made before any instance exists.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto &request : requests) {
        EXPECT_EQ(request.opcode, audioMasterVersion);
        EXPECT_FALSE(request.hadEffect);
    }
}

TEST_F(PluginTest, PublishesItsRecord)
{
    const AEffect &record = *effect();
    EXPECT_EQ(record.magic, fourCharCode('V', 's', 't', 'P'));
    EXPECT_EQ(record.numPrograms, 128);
    EXPECT_EQ(record.numParams, 100);
    EXPECT_EQ(record.numInputs, 0);
    EXPECT_EQ(record.numOutputs, 2);
    EXPECT_EQ(record.flags, kExpectedFlags);
    EXPECT_EQ(record.uniqueID, 0x434b3737); // "CK77"
    EXPECT_EQ(record.version, 1);
    EXPECT_EQ(record.initialDelay, 0);
    EXPECT_EQ(record.realQualities, 0);
    EXPECT_EQ(record.offQualities, 0);
    EXPECT_EQ(record.ioRatio, 1.0f);
    EXPECT_EQ(record.resvd1, 0);
    EXPECT_EQ(record.resvd2, 0);
    EXPECT_NE(record.object, nullptr);
    for (char byte : record.future)
        EXPECT_EQ(byte, 0);
    // All six entry points must be set, including process and processDoubleReplacing, which the
    // dispatcher tests call directly.
    for (auto *entry :
         {reinterpret_cast<void *>(record.dispatcher), reinterpret_cast<void *>(record.process),
          reinterpret_cast<void *>(record.setParameter), reinterpret_cast<void *>(record.getParameter),
          reinterpret_cast<void *>(record.processReplacing), reinterpret_cast<void *>(record.processDoubleReplacing)})
        EXPECT_NE(entry, nullptr);
}

TEST_F(PluginTest, CreationAsksOnlyForTheHostVersion)
{
    // Everything the plug-in asked while the fixture created it: exactly one audioMasterVersion
    // request with no instance and all arguments zero.
    const auto requests = host.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].opcode, audioMasterVersion);
    EXPECT_FALSE(requests[0].hadEffect);
    EXPECT_EQ(requests[0].index, 0);
    EXPECT_EQ(requests[0].value, 0);
    EXPECT_EQ(requests[0].opt, 0.0f);
}

TEST_F(PluginTest, InstancesAreIndependent)
{
    AEffect *second = host.createInstance("main");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, effect());
    EXPECT_EQ(second->uniqueID, effect()->uniqueID);
    // A change in the first instance leaves the second at 0.5 for index 8.
    host.setParameter(8, 0.25f);
    EXPECT_EQ(second->getParameter(second, 8), 0.5f);
    // Program changes stay per instance, and so do values. Closing the second instance answers 1,
    // and the first instance still reads back its own value afterwards.
    second->dispatcher(second, effSetProgram, 0, 7, nullptr, 0.0f);
    EXPECT_EQ(host.dispatch(effGetProgram), 0);
    EXPECT_EQ(second->dispatcher(second, effGetProgram, 0, 0, nullptr, 0.0f), 7);
    EXPECT_EQ(second->dispatcher(second, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(host.getParameter(8), 0.25f);
}

TEST_F(PluginTest, CloseAnswersOne)
{
    // close answers 1 and the host then drops its instance pointer.
    EXPECT_EQ(host.close(), 1);
    EXPECT_EQ(host.effect(), nullptr);
}

} // namespace
