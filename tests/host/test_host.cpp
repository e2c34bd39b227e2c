#include "tests/host/test_host.h"

#include "vst/midi_event.h"

#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace testhost {

namespace {

// The instance being created: the version request arrives before the host
// knows the effect record.
thread_local TestHost *hostUnderConstruction = nullptr;

} // namespace

std::string nativePath(const std::string &path)
{
#if defined(_WIN32)
    if (!path.empty() && path[0] == '/') return "Z:" + path;
#endif
    return path;
}

std::string pluginPath()
{
    if (const char *fromEnvironment = std::getenv("K77S_PLUGIN")) return fromEnvironment;
    return K77S_PLUGIN_FILE;
}

PluginModule::PluginModule(const std::string &path)
{
#if defined(_WIN32)
    handle = reinterpret_cast<void *>(LoadLibraryA(nativePath(path).c_str()));
#else
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

PluginModule::~PluginModule()
{
    if (!handle) return;
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

VstPluginMainProc PluginModule::entry(const char *name) const
{
    if (!handle) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<VstPluginMainProc>(
        reinterpret_cast<void *>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name)));
#else
    return reinterpret_cast<VstPluginMainProc>(dlsym(handle, name));
#endif
}

TestHost::TestHost(const std::string &path, VstIntPtr versionAnswer, const char *entryName)
    : library(path), versionAnswer(versionAnswer)
{
    effectRecord = createInstance(entryName);
}

TestHost::~TestHost()
{
    close();
}

AEffect *TestHost::createInstance(const char *entryName)
{
    VstPluginMainProc entry = library.entry(entryName);
    if (!entry) return nullptr;
    hostUnderConstruction = this;
    AEffect *created = entry(hostCallback);
    hostUnderConstruction = nullptr;
    if (created) created->user = this;
    return created;
}

VstIntPtr TestHost::close()
{
    if (!effectRecord) return 0;
    const VstIntPtr answer = effectRecord->dispatcher(effectRecord, effClose, 0, 0, nullptr, 0.0f);
    effectRecord = nullptr;
    return answer;
}

VstIntPtr VSTCALLBACK TestHost::hostCallback(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *,
                                             float opt)
{
    TestHost *host = effect && effect->user ? static_cast<TestHost *>(effect->user) : hostUnderConstruction;
    if (!host) return opcode == audioMasterVersion ? 2400 : 0;
    return host->answer(HostRequest{effect != nullptr, opcode, index, value, opt});
}

VstIntPtr TestHost::answer(const HostRequest &request)
{
    {
        std::lock_guard<std::mutex> guard(requestLock);
        recorded.push_back(request);
    }
    switch (request.opcode) {
    case audioMasterVersion: return versionAnswer;
    case audioMasterGetSampleRate: return static_cast<VstIntPtr>(rate);
    case audioMasterGetBlockSize: return 512;
    case audioMasterBeginEdit:
    case audioMasterEndEdit: return 1;
    default: return 0;
    }
}

VstIntPtr TestHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt)
{
    return effectRecord->dispatcher(effectRecord, opcode, index, value, ptr, opt);
}

void TestHost::setParameter(VstInt32 index, float value)
{
    effectRecord->setParameter(effectRecord, index, value);
}

float TestHost::getParameter(VstInt32 index)
{
    return effectRecord->getParameter(effectRecord, index);
}

std::vector<HostRequest> TestHost::requests() const
{
    std::lock_guard<std::mutex> guard(requestLock);
    return recorded;
}

std::vector<HostRequest> TestHost::requestsWith(VstInt32 opcode) const
{
    std::vector<HostRequest> matching;
    for (const HostRequest &request : requests())
        if (request.opcode == opcode) matching.push_back(request);
    return matching;
}

void TestHost::clearRequests()
{
    std::lock_guard<std::mutex> guard(requestLock);
    recorded.clear();
}

void TestHost::midi(unsigned char status, unsigned char data1, unsigned char data2, VstInt32 deltaFrames)
{
    pendingEvents.push_back(makeMidiEvent(status, data1, data2, deltaFrames));
}

void TestHost::noteOn(int note, int velocity, VstInt32 deltaFrames, int channel)
{
    midi(static_cast<unsigned char>(0x90 | (channel & 15)), static_cast<unsigned char>(note),
         static_cast<unsigned char>(velocity), deltaFrames);
}

void TestHost::noteOff(int note, VstInt32 deltaFrames, int channel)
{
    midi(static_cast<unsigned char>(0x80 | (channel & 15)), static_cast<unsigned char>(note), 0, deltaFrames);
}

void TestHost::controller(int number, int value, int channel)
{
    midi(static_cast<unsigned char>(0xB0 | (channel & 15)), static_cast<unsigned char>(number),
         static_cast<unsigned char>(value));
}

void TestHost::pitchBend(int value, int channel)
{
    midi(static_cast<unsigned char>(0xE0 | (channel & 15)), static_cast<unsigned char>(value & 0x7f),
         static_cast<unsigned char>((value >> 7) & 0x7f));
}

VstIntPtr TestHost::sendEvents()
{
    if (pendingEvents.empty()) return 0;
    // VstEvents declares room for two pointers; allocate for all of them.
    const size_t bytes = sizeof(VstEvents) + pendingEvents.size() * sizeof(VstEvent *);
    std::vector<unsigned char> storage(bytes);
    VstEvents *list = reinterpret_cast<VstEvents *>(storage.data());
    list->numEvents = static_cast<VstInt32>(pendingEvents.size());
    for (size_t i = 0; i < pendingEvents.size(); ++i)
        list->events[i] = reinterpret_cast<VstEvent *>(&pendingEvents[i]);
    const VstIntPtr result = dispatch(effProcessEvents, 0, 0, list);
    pendingEvents.clear();
    return result;
}

void TestHost::processBlock(float *left, float *right, VstInt32 frames)
{
    float *outputs[2] = {left, right};
    effectRecord->processReplacing(effectRecord, nullptr, outputs, frames);
}

StereoBuffer TestHost::render(int frames, int blockSize)
{
    StereoBuffer out;
    out.left.assign(static_cast<size_t>(frames), 0.0f);
    out.right.assign(static_cast<size_t>(frames), 0.0f);
    sendEvents();
    for (int done = 0; done < frames; done += blockSize) {
        const int count = frames - done < blockSize ? frames - done : blockSize;
        processBlock(out.left.data() + done, out.right.data() + done, count);
    }
    return out;
}

void TestHost::setSampleRate(float newRate)
{
    rate = newRate;
    dispatch(effSetSampleRate, 0, 0, nullptr, newRate);
}

} // namespace testhost
