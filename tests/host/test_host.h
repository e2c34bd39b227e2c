// A small VST 2.4 host for tests: loads the built plug-in file the way a
// host does, creates an instance through its entry point, records every
// request the plug-in sends, and drives it only through its effect record.
#pragma once

#include <string>
#include <vector>

#include "host/effect_calls.h"
#include "host/host_callback.h"
#include "host/plugin_module.h"
#include "host/request_log.h"
#include "vst/aeffect.h"
#include "vst/midi_event.h"

namespace testhost {

using vsthost::HostRequest;
using vsthost::nativePath;
using vsthost::PluginModule;

// Path of the plug-in under test: $K77S_PLUGIN, else the path compiled in.
std::string pluginPath();

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
};

class TestHost final : public vsthost::EffectCalls, private vsthost::HostAnswers {
public:
    // Loads the plug-in and creates one instance through the entry point
    // entryName; versionAnswer is what the host answers to audioMasterVersion.
    explicit TestHost(const std::string &path = pluginPath(), VstIntPtr versionAnswer = vsthost::kHostVstVersion,
                      const char *entryName = "VSTPluginMain");
    ~TestHost();
    TestHost(const TestHost &) = delete;
    TestHost &operator=(const TestHost &) = delete;

    AEffect *effect() const { return effectRecord; }
    const PluginModule &module() const { return library; }
    // Creates a further instance through the given entry point name.
    AEffect *createInstance(const char *entryName = "VSTPluginMain");

    // Closes the instance now (effClose) and answers what it answered; the
    // destructor then does nothing.
    VstIntPtr close();

    // Requests the plug-in sent to the host, oldest first.
    std::vector<HostRequest> requests() const { return log.all(); }
    std::vector<HostRequest> requestsWith(VstInt32 opcode) const { return log.with(opcode); }
    void clearRequests() { log.clear(); }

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
    VstIntPtr answer(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt) override;

    PluginModule library;
    VstIntPtr versionAnswer;
    float rate = 44100.0f;
    vsthost::RequestLog log;
    std::vector<VstMidiEvent> pendingEvents;
    MidiEventList eventList;
};

} // namespace testhost
