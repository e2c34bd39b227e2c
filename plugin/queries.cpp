// What the instrument tells a host about itself.
#include <cstdio>
#include <cstring>

#include "plugin/VstXSynth.h"

namespace {

const char kEffectName[] = "Chiptopia K-77S";
const char kVendorName[] = "Lantern Works";
const char kProductName[] = "Chiptopia K-77S";
const char kOutputLabelPrefix[] = "Vstx ";
constexpr int kNumOutputs = 2;
constexpr int kOutputLabelBound = 63;

// canDo answers 1 only for an exact, case-sensitive match with one of these; anything else, a null
// pointer included, gets -1.
const char *const kAffirmedCapabilities[] = {
    "receiveVstEvents",
    "receiveVstMidiEvent",
    "midiProgramNames",
};

} // namespace

bool VstXSynth::getEffectName(char *name)
{
    copyBoundedString(name, kEffectName, kVstMaxEffectNameLen);
    return true;
}

bool VstXSynth::getVendorString(char *text)
{
    copyBoundedString(text, kVendorName, kVstMaxVendorStrLen);
    return true;
}

bool VstXSynth::getProductString(char *text)
{
    copyBoundedString(text, kProductName, kVstMaxProductStrLen);
    return true;
}

VstInt32 VstXSynth::getVendorVersion()
{
    return 1000;
}

VstInt32 VstXSynth::canDo(const char *text)
{
    if (!text) return -1;
    for (const char *capability : kAffirmedCapabilities)
        if (std::strcmp(text, capability) == 0) return 1;
    return -1;
}

bool VstXSynth::getOutputProperties(VstInt32 index, VstPinProperties *properties)
{
    // Only indices below 2 get a label: the prefix followed by the index plus one, so index 1
    // gives Vstx 2.
    if (index >= kNumOutputs) return false;
    copyBoundedString(properties->label, kOutputLabelPrefix, kOutputLabelBound);
    // Hosts only ever ask for outputs 0 and 1; a negative index numbers from 0.
    const long long number = static_cast<long long>(index) + 1;
    const size_t used = std::strlen(properties->label);
    // The number goes after the prefix, bounded by the room left in the label; index -3 gives
    // number -2, written as 2.
    std::snprintf(properties->label + used, sizeof(properties->label) - used, "%lld", number < 0 ? -number : number);
    // Both outputs are reported as active and stereo.
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

VstInt32 VstXSynth::getNumMidiInputChannels()
{
    // One MIDI input channel and no MIDI output.
    return 1;
}

VstInt32 VstXSynth::getNumMidiOutputChannels()
{
    return 0;
}

VstInt32 VstXSynth::getMidiKeyName(VstInt32, MidiKeyName *keyName)
{
    // No key has a name: the fields are cleared and the call answers 0.
    keyName->keyName[0] = 0;
    keyName->reserved = 0;
    keyName->flags = 0;
    return 0;
}
