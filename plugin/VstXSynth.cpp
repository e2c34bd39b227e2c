#include "plugin/VstXSynth.h"

#include <new>

#include "editor/sd_editor.h"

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
        setUniqueID(fourCharCode('C', 'K', '7', '7'));
    }
    // Last: the editor registers itself as the effect's editor as it is built.
    new (std::nothrow) SDEditor(this);
}

VstXSynth::~VstXSynth() = default;

void VstXSynth::setSampleRate(float rate)
{
    if (engine.setSampleRate(rate)) AudioEffectX::setSampleRate(rate);
}

VstInt32 VstXSynth::processEvents(VstEvents *events)
{
    return engine.processEvents(events);
}

void VstXSynth::processReplacing(float **, float **outputs, VstInt32 sampleFrames)
{
    engine.processReplacing(outputs, sampleFrames);
}

void VstXSynth::notifyEditor(VstInt32 index, float value)
{
    // The only editor this effect ever has is its SDEditor.
    if (editor) static_cast<SDEditor *>(editor)->setParameter(index, value);
}
