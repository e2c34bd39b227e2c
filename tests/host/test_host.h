// A small VST 2.4 host for tests: loads the built plug-in file the way a
// host does, creates an instance through its entry point, records every
// request the plug-in sends, and drives it only through its effect record.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "vst/aeffect.h"

namespace testhost {

// Path of the plug-in under test: $K77S_PLUGIN, else the path compiled in.
std::string pluginPath();

// A Unix path as the program sees it: under wine the Unix root is drive Z:.
std::string nativePath(const std::string &path);

class PluginModule {
public:
    explicit PluginModule(const std::string &path);
    ~PluginModule();
    PluginModule(const PluginModule &) = delete;
    PluginModule &operator=(const PluginModule &) = delete;

    bool loaded() const { return handle != nullptr; }
    VstPluginMainProc entry(const char *name = "VSTPluginMain") const;

private:
    void *handle = nullptr;
};

struct HostRequest {
    bool hadEffect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
};

class TestHost {
public:
    // Loads the plug-in and creates one instance through the entry point
    // entryName; versionAnswer is what the host answers to audioMasterVersion.
    explicit TestHost(const std::string &path = pluginPath(), VstIntPtr versionAnswer = 2400,
                      const char *entryName = "VSTPluginMain");
    ~TestHost();
    TestHost(const TestHost &) = delete;
    TestHost &operator=(const TestHost &) = delete;

    AEffect *effect() const { return effectRecord; }
    const PluginModule &module() const { return library; }
    // Creates a further instance through the given entry point name.
    AEffect *createInstance(const char *entryName = "VSTPluginMain");

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void *ptr = nullptr, float opt = 0.0f);
    void setParameter(VstInt32 index, float value);
    float getParameter(VstInt32 index);
    // Closes the instance now (effClose) and answers what it answered; the
    // destructor then does nothing.
    VstIntPtr close();

    // Requests the plug-in sent to the host, oldest first.
    std::vector<HostRequest> requests() const;
    std::vector<HostRequest> requestsWith(VstInt32 opcode) const;
    void clearRequests();

    // MIDI: queued here, handed over in one effProcessEvents by sendEvents
    // or at the start of the next render.
    void midi(unsigned char status, unsigned char data1, unsigned char data2, VstInt32 deltaFrames = 0);
    void noteOn(int note, int velocity = 100, VstInt32 deltaFrames = 0, int channel = 0);
    void noteOff(int note, VstInt32 deltaFrames = 0, int channel = 0);
    void controller(int number, int value, int channel = 0);
    void pitchBend(int value, int channel = 0);
    VstIntPtr sendEvents();

    // Renders frames in blocks of blockSize through processReplacing,
    // sending queued events before the first block.
    StereoBuffer render(int frames, int blockSize = 512);
    void processBlock(float *left, float *right, VstInt32 frames);

    void setSampleRate(float rate);
    float sampleRate() const { return rate; }

private:
    static VstIntPtr VSTCALLBACK hostCallback(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                              void *ptr, float opt);
    VstIntPtr answer(const HostRequest &request);

    PluginModule library;
    AEffect *effectRecord = nullptr;
    VstIntPtr versionAnswer;
    float rate = 44100.0f;
    mutable std::mutex requestLock;
    std::vector<HostRequest> recorded;
    std::vector<VstMidiEvent> pendingEvents;
};

} // namespace testhost
