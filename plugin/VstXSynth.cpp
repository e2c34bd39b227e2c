#include "plugin/VstXSynth.h"

#include <cstdint>
#include <new>

#include "editor/sd_editor.h"
#include "params/instrument_identity.h"

VstXSynth::VstXSynth(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams), engine(*this, currentBlock, keyClassBlocks)
{
    programs.reset(new (std::nothrow) ProgramRecord[kNumPrograms]);
    if (programs) {
        initProgramBank();
        setProgram(0);
    }
    if (audioMaster) {
        setNumInputs(0);
        setNumOutputs(2);
        isSynth();
        canProcessReplacing();
        // Songs keep the whole bank, not just the current program's values.
        programsAreChunks();
        setUniqueID(fourCharCode(kUniqueId[0], kUniqueId[1], kUniqueId[2], kUniqueId[3]));
    }
    // Last: the editor, which the effect owns from here on (it also registers
    // itself as it is built; without memory the effect simply has none).
    setEditor(new (std::nothrow) SDEditor(this));
}

VstXSynth::~VstXSynth() = default;

void VstXSynth::setSampleRate(float rate)
{
    if (engine.setSampleRate(rate)) AudioEffectX::setSampleRate(rate);
}

VstInt32 VstXSynth::processEvents(VstEvents *events)
{
    if (!events) return 1;
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent *event = events->events[i]; // as many as numEvents says
        if (!event || event->type != kVstMidiType) continue;
        const auto *midi = reinterpret_cast<const VstMidiEvent *>(event);
        engine.processMidi({static_cast<uint8_t>(midi->midiData[0]), static_cast<uint8_t>(midi->midiData[1]),
                            static_cast<uint8_t>(midi->midiData[2]), midi->deltaFrames});
    }
    return 1;
}

void VstXSynth::processReplacing(float **, float **outputs, VstInt32 sampleFrames)
{
    engine.processReplacing(outputs, sampleFrames);
}
