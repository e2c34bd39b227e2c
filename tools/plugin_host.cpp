/*
 * Hosts one VST plug-in instance. Plugin loads the module, creates the effect with a HostState as
 * its callback target, checks the effect record, then opens it and sets rate and block size.
 * HostState answers the requests the plug-in sends back: it reports offline processing and a
 * playing transport, and it reads the song position from the Plugin's Transport when asked for the
 * time. The remaining methods wrap single dispatcher requests, and text queries use oversized
 * buffers cut back to the VST length limits.
 */
#include "tools/plugin_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/host_callback.h"
#include "tools/tool_error.h"

namespace k77s {

namespace {

// What the host tells about the song position (the VST 2.4 time record).
struct HostTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    VstInt32 flags;
};
// Eight doubles and six 32-bit integers make 88 bytes; the plug-in reads the record through a
// pointer, so the layout must match exactly.
static_assert(sizeof(HostTimeInfo) == 88, "time record layout");

enum TimeInfoFlags : VstInt32 {
    kTransportPlaying = 1 << 1,
    kPpqPositionValid = 1 << 9,
    kTempoValid = 1 << 10,
    kTimeSignatureValid = 1 << 13,
};

constexpr VstIntPtr kProcessLevelOffline = 4;

} // namespace

// What the host keeps for one instance: the numbers it answers with.
struct HostState final : vsthost::HostAnswers {
    float sampleRate = 44100.0f;
    int32_t blockSize = 512;
    const Transport *transport = nullptr;
    HostTimeInfo timeInfo{};

    VstIntPtr answer(AEffect *, VstInt32 opcode, VstInt32, VstIntPtr, void *ptr, float) override
    {
        switch (opcode) {
        case audioMasterVersion: return vsthost::kHostVstVersion;
        // The rate is reported as a rounded whole number: 44100.0 gives 44100.
        case audioMasterGetSampleRate: return VstIntPtr(std::lround(sampleRate));
        case audioMasterGetBlockSize: return blockSize;
        // The pointer leads to the member record, so it stays valid after the call; the record is
        // rewritten at each request.
        case audioMasterGetTime: return reinterpret_cast<VstIntPtr>(&currentTime());
        case audioMasterGetCurrentProcessLevel: return kProcessLevelOffline;
        case audioMasterWantMidi: return 1;
        case audioMasterGetVendorString:
            if (ptr) std::strcpy(static_cast<char *>(ptr), "Lantern Works");
            return ptr ? 1 : 0;
        case audioMasterGetProductString:
            if (ptr) std::strcpy(static_cast<char *>(ptr), "k77s");
            return ptr ? 1 : 0;
        case audioMasterGetVendorVersion: return 1000;
        case audioMasterCanDo: {
            const char *text = static_cast<const char *>(ptr);
            if (!text) return 0;
            for (const char *known : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "offline"})
                if (std::strcmp(text, known) == 0) return 1;
            // -1 says the host cannot do it; 0 is kept for a missing string.
            return -1;
        }
        default: return 0; // automation, idle, edit gestures and the rest need no answer offline
        }
    }

    const HostTimeInfo &currentTime()
    {
        // Cleared each time so nothing from an earlier answer lingers. Without a Transport,
        // position and tempo stay zero and their valid flags are left out, while 4/4 and playing
        // are always reported.
        timeInfo = HostTimeInfo{};
        timeInfo.sampleRate = sampleRate;
        timeInfo.timeSigNumerator = 4;
        timeInfo.timeSigDenominator = 4;
        timeInfo.flags = kTransportPlaying | kTimeSignatureValid;
        if (transport) {
            timeInfo.samplePos = transport->samplePosition;
            timeInfo.ppqPos = transport->quarterPosition;
            timeInfo.tempo = transport->tempo;
            timeInfo.flags |= kPpqPositionValid | kTempoValid;
        }
        return timeInfo;
    }
};

namespace {

std::string bounded(const char *text, size_t bound)
{
    // strnlen stops at bound, so a plug-in text without a terminator within the limit is cut to
    // bound characters.
    return std::string(text, strnlen(text, bound));
}

} // namespace

Plugin::Plugin(const std::string &path, float sampleRate, int32_t blockSize)
    : filePath(path), hostState(std::make_unique<HostState>()), library(path)
{
    hostState->sampleRate = sampleRate;
    hostState->blockSize = blockSize;
    // The state is filled before the effect is created, so any callback made during creation
    // already sees the rate, block size and transport.
    hostState->transport = &transport;
    if (!library.loaded()) throw ToolError(path, "cannot load the plug-in: " + library.failure());
    VstPluginMainProc entry = library.entry();
    if (!entry) throw ToolError(path, "not a VST 2.4 plug-in (no VSTPluginMain entry point)");
    AEffect *created = vsthost::createEffect(entry, *hostState);
    if (!created) throw ToolError(path, "the plug-in returned no effect");
    // Without the magic number its dispatcher cannot be trusted, not even to close it.
    if (created->magic != kEffectMagic)
        throw ToolError(path, "the plug-in returned an effect without the VST magic number");
    effectRecord = created;
    const char *problem = nullptr;
    // The checks run in order and the first problem found is reported; the counts are bounded here
    // before they size the buffers below.
    if (!effectRecord->dispatcher)
        problem = "the effect has no dispatcher";
    else if (!(effectRecord->flags & effFlagsCanReplacing) || !effectRecord->processReplacing)
        problem = "the effect cannot process in replacing mode";
    else if (effectRecord->numOutputs < 1 || effectRecord->numOutputs > 64)
        problem = "the effect has no usable audio outputs";
    else if (effectRecord->numInputs < 0 || effectRecord->numInputs > 64)
        problem = "the effect reports an impossible input count";
    else if (effectRecord->numParams < 0 || effectRecord->numParams > 100000)
        problem = "the effect reports an impossible parameter count";
    else if (effectRecord->numPrograms < 0 || effectRecord->numPrograms > 100000)
        problem = "the effect reports an impossible program count";
    if (problem) {
        // The effect passed the magic check, so it is closed before the error is thrown when it
        // has a dispatcher.
        if (effectRecord->dispatcher) dispatch(effClose);
        throw ToolError(path, problem);
    }
    // processReplacing gets the same input array every block: zero-filled buffers of one block
    // each.
    inputBuffers.assign(size_t(effectRecord->numInputs), std::vector<float>(size_t(blockSize), 0.0f));
    for (auto &buffer : inputBuffers)
        inputPointers.push_back(buffer.data());
    // With no inputs, a single null entry keeps data() pointing at a real array.
    if (inputPointers.empty()) inputPointers.push_back(nullptr);

    // Opened first, then told the rate and block size that HostState already reports.
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
}

// The file is unloaded after this, when the module goes.
Plugin::~Plugin()
{
    // Processing is stopped before the effect is closed if resume was called without a later
    // suspend.
    if (resumed) suspend();
    dispatch(effClose);
}

// Text answers get generous buffers: plug-ins often write past the bounds.
std::string Plugin::effectName()
{
    char text[256] = {};
    dispatch(effGetEffectName, 0, 0, text);
    return bounded(text, kVstMaxEffectNameLen);
}

std::string Plugin::vendorName()
{
    char text[256] = {};
    dispatch(effGetVendorString, 0, 0, text);
    return bounded(text, kVstMaxVendorStrLen);
}

std::string Plugin::productName()
{
    char text[256] = {};
    dispatch(effGetProductString, 0, 0, text);
    return bounded(text, kVstMaxProductStrLen);
}

std::string Plugin::parameterName(int index)
{
    char text[256] = {};
    dispatch(effGetParamName, index, 0, text);
    return bounded(text, kVstMaxParamStrLen);
}

std::string Plugin::programName(int index)
{
    char text[256] = {};
    // A zero answer means the plug-in gave no name by index; then only the current program's name
    // can be had without selecting, and any other index gives an empty string.
    if (dispatch(effGetProgramNameIndexed, index, 0, text) == 0) {
        int current = currentProgram();
        if (current != index) return "";
        dispatch(effGetProgramName, 0, 0, text);
    }
    return bounded(text, kVstMaxProgNameLen);
}

int Plugin::currentProgram()
{
    return int(dispatch(effGetProgram));
}

void Plugin::setProgram(int index)
{
    dispatch(effSetProgram, 0, index);
}

void Plugin::setProgramName(const std::string &name)
{
    // Names longer than kVstMaxProgNameLen are cut, and the zeroed buffer keeps the copy
    // terminated.
    char text[kVstMaxProgNameLen + 1] = {};
    std::memcpy(text, name.data(), std::min(name.size(), size_t(kVstMaxProgNameLen)));
    dispatch(effSetProgramName, 0, 0, text);
}

void Plugin::resume()
{
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    resumed = true;
}

void Plugin::suspend()
{
    dispatch(effStopProcess);
    dispatch(effMainsChanged, 0, 0);
    resumed = false;
}

void Plugin::sendMidi(const std::vector<VstMidiEvent> &events)
{
    if (events.empty()) return;
    // An empty list sends no request at all.
    dispatch(effProcessEvents, 0, 0, eventList.fill(events));
}

void Plugin::process(float **outputs, int32_t frames)
{
    // The input buffers hold blockSize frames each.
    processReplacing(inputPointers.data(), outputs, frames);
}

} // namespace k77s
