// Loads a VST 2.4 plug-in file the way a DAW does and drives one instance
// through its effect record: dispatcher requests, parameters, MIDI events
// and processReplacing. The host callback answers the requests a plug-in
// may send while rendering offline.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/effect_calls.h"
#include "host/plugin_module.h"
#include "vst/aeffect.h"
#include "vst/midi_event.h"

namespace k77s {

// The song position the host reports to a plug-in that asks for it.
struct Transport {
    double samplePosition = 0;
    double quarterPosition = 0;
    double tempo = 120;
};

struct HostState;

// One instance of the plug-in file; several may live side by side, each
// used by one thread at a time.
class Plugin final : public vsthost::EffectCalls {
public:
    // Loads the file, creates an instance and opens it at the given rate
    // and block size; every failure is a ToolError naming the file.
    Plugin(const std::string &path, float sampleRate, int32_t blockSize);
    ~Plugin();
    Plugin(const Plugin &) = delete;
    Plugin &operator=(const Plugin &) = delete;

    const std::string &path() const { return filePath; }
    AEffect &effect() const { return *effectRecord; }

    std::string effectName();
    std::string vendorName();
    std::string productName();
    std::string parameterName(int index);
    std::string programName(int index); // without selecting it, where the plug-in allows
    int currentProgram();

    void setProgram(int index);
    void setProgramName(const std::string &name);

    void resume();  // effMainsChanged on, effStartProcess
    void suspend(); // effStopProcess, effMainsChanged off

    // Hands over MIDI messages (deltaFrames within the coming block).
    void sendMidi(const std::vector<VstMidiEvent> &events);
    void process(float **outputs, int32_t frames);

    Transport transport;

private:
    std::string filePath;
    std::unique_ptr<HostState> hostState;
    vsthost::PluginModule library;
    bool resumed = false;
    std::vector<std::vector<float>> inputBuffers;
    std::vector<float *> inputPointers;
    MidiEventList eventList;
};

} // namespace k77s
