// Every dispatcher request and its answer.
#include "tests/plugin_fixture.h"

namespace {

// One request sent through the three-argument dispatch form, with the exact value the dispatcher
// must return; the name is streamed into the failure message so a failing row identifies itself.
struct FixedAnswer {
    const char *name;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    VstIntPtr answer;
};

// Rows run in order on the same fixture instance, so any state a row leaves is seen by later rows.
// effCanBeAutomated answers 1 for index 5 and equally for 200 and -1, so its answer does not
// depend on the index being a parameter. effSetTotalSampleToProcess returns its value unchanged,
// -7 included.
const FixedAnswer kFixedAnswers[] = {
    {"effOpen", effOpen, 0, 0, 0},
    {"effGetProgram", effGetProgram, 0, 0, 0},
    {"effSetBlockSize", effSetBlockSize, 0, 256, 0},
    {"effIdentify", effIdentify, 0, 0, 0x4E764566},
    {"effCanBeAutomated", effCanBeAutomated, 5, 0, 1},
    {"effCanBeAutomated out of range", effCanBeAutomated, 200, 0, 1},
    {"effCanBeAutomated negative", effCanBeAutomated, -1, 0, 1},
    {"effGetPlugCategory", effGetPlugCategory, 0, 0, kPlugCategSynth},
    {"effGetVendorVersion", effGetVendorVersion, 0, 0, 1000},
    {"effGetVstVersion", effGetVstVersion, 0, 0, 2400},
    {"effSetTotalSampleToProcess", effSetTotalSampleToProcess, 0, 123456, 123456},
    {"effSetTotalSampleToProcess negative", effSetTotalSampleToProcess, 0, -7, -7},
    {"effGetNumMidiInputChannels", effGetNumMidiInputChannels, 0, 0, 1},
    {"effGetNumMidiOutputChannels", effGetNumMidiOutputChannels, 0, 0, 0},
};

TEST_F(PluginTest, FixedAnswers)
{
    for (const FixedAnswer &row : kFixedAnswers)
        EXPECT_EQ(host.dispatch(row.opcode, row.index, row.value), row.answer) << row.name;
}

// Requests the instrument does not handle: they answer 0 and write nothing.
const VstInt32 kNeutralRequests[] = {effGetVu,
                                     effEditDraw,
                                     effEditMouse,
                                     effEditKey,
                                     effEditTop,
                                     effEditSleep,
                                     effString2Parameter,
                                     effGetNumProgramCategories,
                                     effCopyProgram,
                                     effConnectInput,
                                     effConnectOutput,
                                     effGetInputProperties,
                                     effGetCurrentPosition,
                                     effGetDestinationBuffer,
                                     effOfflineNotify,
                                     effOfflinePrepare,
                                     effOfflineRun,
                                     effProcessVarIo,
                                     effSetSpeakerArrangement,
                                     effSetBlockSizeAndSampleRate,
                                     effSetBypass,
                                     effGetErrorText,
                                     effVendorSpecific,
                                     effGetTailSize,
                                     effIdle,
                                     effGetIcon,
                                     effSetViewPosition,
                                     effGetParameterProperties,
                                     effKeysRequired,
                                     effGetMidiProgramName,
                                     effGetCurrentMidiProgram,
                                     effGetMidiProgramCategory,
                                     effHasMidiProgramsChanged,
                                     effBeginSetProgram,
                                     effEndSetProgram,
                                     effShellGetNextPlugin,
                                     effStartProcess,
                                     effStopProcess,
                                     effSetPanLaw,
                                     effBeginLoadBank,
                                     effBeginLoadProgram,
                                     effSetProcessPrecision,
                                     80,
                                     99,
                                     1000,
                                     -1};

TEST_F(PluginTest, UnhandledRequestsAnswerZeroAndWriteNothing)
{
    // Each opcode gets a fresh 256-byte marked buffer as ptr and index 9. This includes the
    // unnamed numbers 80, 99, 1000 and -1. The answer must be 0 and all 256 bytes must still hold
    // the marker, so no branch writes even a terminating NUL.
    for (VstInt32 opcode : kNeutralRequests) {
        MarkedBuffer<256> buffer;
        EXPECT_EQ(host.dispatch(opcode, 9, 0, buffer.data(), 0.0f), 0) << "opcode " << opcode;
        EXPECT_TRUE(buffer.untouchedFrom(0)) << "opcode " << opcode;
    }
    // None of these requests may lead the plug-in to report a parameter change back to the host.
    EXPECT_TRUE(host.requestsWith(audioMasterAutomate).empty());
}

TEST_F(PluginTest, ResumeAsksForMidiEveryTime)
{
    // Drops the audioMasterVersion request made while the fixture created the instance, so the
    // counts below cover only these three calls.
    host.clearRequests();
    host.dispatch(effMainsChanged, 0, 0);
    // A value of 0 suspends, and suspending asks the host for nothing.
    EXPECT_TRUE(host.requestsWith(audioMasterWantMidi).empty());
    // Two resumes in a row must each ask for MIDI again; the second is not skipped because the
    // first already asked.
    host.dispatch(effMainsChanged, 0, 1);
    host.dispatch(effMainsChanged, 0, 1);
    const auto wantMidi = host.requestsWith(audioMasterWantMidi);
    ASSERT_EQ(wantMidi.size(), 2u);
    for (const auto &request : wantMidi) {
        EXPECT_TRUE(request.hadEffect);
        EXPECT_EQ(request.value, 1);
    }
    // Two requests in total means the suspend and both resumes sent nothing besides
    // audioMasterWantMidi.
    EXPECT_EQ(host.requests().size(), 2u);
}

TEST_F(PluginTest, SpeakerArrangementIsNull)
{
    // Non-null sentinels, so the checks below can tell that the plug-in wrote null into both slots
    // rather than leaving them alone.
    void *input = reinterpret_cast<void *>(0x1111);
    void *output = reinterpret_cast<void *>(0x2222);
    // value carries the address of the input pointer and ptr the address of the output pointer.
    EXPECT_EQ(host.dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output), 0);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);
    // With both addresses absent the request must still answer 0 and return.
    EXPECT_EQ(host.dispatch(effGetSpeakerArrangement, 0, 0, nullptr), 0);
}

TEST_F(PluginTest, SetProgramRangeIsCheckedSigned)
{
    // 128 is one past the last program and 1000 far beyond it. -129 has the low byte 127, so a
    // check on the low 8 bits alone would accept it, and -1 would pass as 255. All four must leave
    // program 0 current.
    for (VstIntPtr value : {VstIntPtr(128), VstIntPtr(1000), VstIntPtr(-1), VstIntPtr(-129)}) {
        EXPECT_EQ(host.dispatch(effSetProgram, 0, value), 0);
        EXPECT_EQ(host.dispatch(effGetProgram), 0) << value;
    }
    // 127, the last program, is accepted; effSetProgram answers 0 either way.
    EXPECT_EQ(host.dispatch(effSetProgram, 0, 127), 0);
    EXPECT_EQ(host.dispatch(effGetProgram), 127);
}

TEST_F(PluginTest, NullPointersAreRefusedNotFollowed)
{
    const VstInt32 writers[] = {effGetProgramName,      effGetParamLabel,  effGetParamDisplay,
                                effGetParamName,        effSetProgramName, effGetProgramNameIndexed,
                                effGetOutputProperties, effGetEffectName,  effGetVendorString,
                                effGetProductString,    effCanDo,          effGetMidiKeyName,
                                effEditGetRect,         effProcessEvents};
    // Every request that would write through ptr or read from it gets a null pointer and must
    // return instead of following it.
    for (VstInt32 opcode : writers) {
        const VstIntPtr answer = host.dispatch(opcode, 0, 0, nullptr);
        // effProcessEvents is only required to return; its answer is not checked.
        if (opcode != effProcessEvents) {
            EXPECT_EQ(answer, 0) << "opcode " << opcode;
        }
    }
    // The instance stays usable and still on program 0 after all the null requests.
    EXPECT_EQ(host.dispatch(effGetProgram), 0);
}

TEST_F(PluginTest, OtherProcessEntriesLeaveBuffersAlone)
{
    // A sounding note, so these entries would have something to write if they rendered.
    host.noteOn(60);
    host.sendEvents();
    float left[64], right[64];
    double leftDouble[64], rightDouble[64];
    for (int i = 0; i < 64; ++i)
        left[i] = right[i] = 0.25f, leftDouble[i] = rightDouble[i] = 0.5;
    float *outputs[2] = {left, right};
    double *doubleOutputs[2] = {leftDouble, rightDouble};
    // The accumulating process entry and the double replacing entry both get null inputs. The
    // prefilled 0.25 and 0.5 must survive, so neither entry renders into the buffers or clears
    // them.
    effect()->process(effect(), nullptr, outputs, 64);
    effect()->processDoubleReplacing(effect(), nullptr, doubleOutputs, 64);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(left[i], 0.25f);
        EXPECT_EQ(right[i], 0.25f);
        EXPECT_EQ(leftDouble[i], 0.5);
        EXPECT_EQ(rightDouble[i], 0.5);
    }
}

TEST_F(PluginTest, ProcessReplacingWritesEveryFrame)
{
    float left[300], right[300];
    for (int i = 0; i < 300; ++i)
        left[i] = right[i] = 7.0f;
    // With no note playing, all 300 frames of both channels must be overwritten with silence, so
    // the 7.0 prefill survives in no frame.
    host.processBlock(left, right, 300);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(left[i], 0.0f);
        EXPECT_EQ(right[i], 0.0f);
    }
}

} // namespace
