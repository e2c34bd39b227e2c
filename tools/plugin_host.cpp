#include "tools/plugin_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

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
static_assert(sizeof(HostTimeInfo) == 88, "time record layout");

enum TimeInfoFlags : VstInt32 {
    kTransportPlaying = 1 << 1,
    kPpqPositionValid = 1 << 9,
    kTempoValid = 1 << 10,
    kTimeSignatureValid = 1 << 13,
};

constexpr VstIntPtr kHostVstVersion = 2400;
constexpr VstIntPtr kProcessLevelOffline = 4;

} // namespace

// What the host keeps for one instance: the numbers it answers with.
struct HostState {
    float sampleRate = 44100.0f;
    int32_t blockSize = 512;
    const Transport *transport = nullptr;
    HostTimeInfo timeInfo{};
};

namespace {

// The callback has no user pointer, so it finds the instance that calls by
// its effect record. Before the record exists (inside the entry point) the
// caller is the instance being created on this thread.
std::mutex instancesLock;
std::vector<std::pair<const AEffect *, HostState *>> instances;
thread_local HostState *instanceBeingCreated = nullptr;

HostState *hostStateOf(const AEffect *effect)
{
    {
        std::lock_guard<std::mutex> hold(instancesLock);
        for (const auto &[record, state] : instances)
            if (record == effect) return state;
    }
    return instanceBeingCreated;
}

// The answers that depend on the instance asking.
VstIntPtr answerForInstance(HostState *hostState, VstInt32 opcode)
{
    if (!hostState) return 0;
    if (opcode == audioMasterGetSampleRate) return VstIntPtr(std::lround(hostState->sampleRate));
    if (opcode == audioMasterGetBlockSize) return hostState->blockSize;
    HostTimeInfo &info = hostState->timeInfo;
    info = HostTimeInfo{};
    const Transport *transport = hostState->transport;
    info.sampleRate = hostState->sampleRate;
    info.timeSigNumerator = 4;
    info.timeSigDenominator = 4;
    info.flags = kTransportPlaying | kTimeSignatureValid;
    if (transport) {
        info.samplePos = transport->samplePosition;
        info.ppqPos = transport->quarterPosition;
        info.tempo = transport->tempo;
        info.flags |= kPpqPositionValid | kTempoValid;
    }
    return reinterpret_cast<VstIntPtr>(&info);
}

VstIntPtr VSTCALLBACK hostCallback(AEffect *effect, VstInt32 opcode, VstInt32, VstIntPtr, void *ptr, float)
{
    switch (opcode) {
    case audioMasterVersion: return kHostVstVersion;
    case audioMasterGetSampleRate:
    case audioMasterGetBlockSize:
    case audioMasterGetTime: return answerForInstance(hostStateOf(effect), opcode);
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
        return -1;
    }
    default: return 0; // automation, idle, edit gestures and the rest need no answer offline
    }
}

std::string bounded(const char *text, size_t bound)
{
    return std::string(text, strnlen(text, bound));
}

} // namespace

Plugin::Plugin(const std::string &path, float sampleRate, int32_t blockSize)
    : filePath(path), hostState(std::make_unique<HostState>())
{
    hostState->sampleRate = sampleRate;
    hostState->blockSize = blockSize;
    hostState->transport = &transport;
    // A path without a slash would be searched for in the system folders.
    std::string loadPath = path.find('/') == std::string::npos ? "./" + path : path;
    library = dlopen(loadPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *why = dlerror();
        throw ToolError(path, std::string("cannot load the plug-in: ") + (why ? why : "unknown reason"));
    }
    auto entry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "VSTPluginMain"));
    if (!entry) {
        dlclose(library);
        throw ToolError(path, "not a VST 2.4 plug-in (no VSTPluginMain entry point)");
    }
    instanceBeingCreated = hostState.get();
    record = entry(hostCallback);
    instanceBeingCreated = nullptr;
    if (!record) {
        dlclose(library);
        throw ToolError(path, "the plug-in returned no effect");
    }
    if (record->magic != kEffectMagic) {
        record = nullptr; // not ours to close: we cannot trust its dispatcher
        dlclose(library);
        throw ToolError(path, "the plug-in returned an effect without the VST magic number");
    }
    const char *problem = nullptr;
    if (!record->dispatcher)
        problem = "the effect has no dispatcher";
    else if (!(record->flags & effFlagsCanReplacing) || !record->processReplacing)
        problem = "the effect cannot process in replacing mode";
    else if (record->numOutputs < 1 || record->numOutputs > 64)
        problem = "the effect has no usable audio outputs";
    else if (record->numInputs < 0 || record->numInputs > 64)
        problem = "the effect reports an impossible input count";
    else if (record->numParams < 0 || record->numParams > 100000)
        problem = "the effect reports an impossible parameter count";
    else if (record->numPrograms < 0 || record->numPrograms > 100000)
        problem = "the effect reports an impossible program count";
    if (problem) {
        if (record->dispatcher) dispatch(effClose);
        record = nullptr;
        dlclose(library);
        throw ToolError(path, problem);
    }
    {
        std::lock_guard<std::mutex> hold(instancesLock);
        instances.emplace_back(record, hostState.get());
    }
    inputBuffers.assign(size_t(record->numInputs), std::vector<float>(size_t(blockSize), 0.0f));
    for (auto &buffer : inputBuffers)
        inputPointers.push_back(buffer.data());
    if (inputPointers.empty()) inputPointers.push_back(nullptr);

    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
}

Plugin::~Plugin()
{
    close();
}

void Plugin::close()
{
    if (record) {
        if (resumed) suspend();
        {
            // Unlisted before the record is freed, so that a new instance
            // given the same address is never taken for this one.
            std::lock_guard<std::mutex> hold(instancesLock);
            instances.erase(std::remove_if(instances.begin(), instances.end(),
                                           [&](const auto &entry) { return entry.second == hostState.get(); }),
                            instances.end());
        }
        dispatch(effClose);
        record = nullptr;
    }
    if (library) {
        dlclose(library);
        library = nullptr;
    }
}

VstIntPtr Plugin::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt)
{
    return record->dispatcher(record, opcode, index, value, ptr, opt);
}

void Plugin::setParameter(int index, float value)
{
    if (record->setParameter) record->setParameter(record, index, value);
}

float Plugin::getParameter(int index)
{
    return record->getParameter ? record->getParameter(record, index) : 0.0f;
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
    size_t pointerOffset = offsetof(VstEvents, events);
    eventStorage.assign(pointerOffset + events.size() * sizeof(VstEvent *), 0);
    auto *list = reinterpret_cast<VstEvents *>(eventStorage.data());
    list->numEvents = VstInt32(events.size());
    auto **pointers = reinterpret_cast<VstEvent **>(eventStorage.data() + pointerOffset);
    for (size_t i = 0; i < events.size(); ++i)
        pointers[i] = reinterpret_cast<VstEvent *>(const_cast<VstMidiEvent *>(&events[i]));
    dispatch(effProcessEvents, 0, 0, list);
}

void Plugin::process(float **outputs, int32_t frames)
{
    record->processReplacing(record, inputPointers.data(), outputs, frames);
}

} // namespace k77s
