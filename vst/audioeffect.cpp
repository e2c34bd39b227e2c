/*
 * Bridges the host's C-style effect record to the virtual methods of an AudioEffect object. The
 * constructor fills cEffect with the file-local entry functions and stores this in its object
 * field. Each entry recovers the object from that field and forwards the call, doing nothing or
 * answering 0 when record or object is null. AudioEffectX's dispatcher answers VST 2 requests and
 * passes the rest to AudioEffect's, while every request to the host goes through callHost.
 * effClose must be the last call on an instance, since its entry deletes the object.
 */
#include "vst/audioeffect.h"

#include <cstring>

namespace {

// A null record, or one whose object field was never set, gives null; every entry checks for that.
AudioEffect *effectOf(AEffect *record)
{
    return record ? static_cast<AudioEffect *>(record->object) : nullptr;
}

VstIntPtr VSTCALLBACK dispatchEntry(AEffect *record, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr,
                                    float opt)
{
    AudioEffect *effect = effectOf(record);
    if (!effect) return 0;
    // The record is the cEffect member of the object, so after the delete it is gone; close is
    // dispatched first, and 1 is answered regardless.
    if (opcode == effClose) {
        effect->dispatcher(opcode, index, value, ptr, opt);
        delete effect;
        return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
}

void VSTCALLBACK processEntry(AEffect *record, float **inputs, float **outputs, VstInt32 frames)
{
    if (AudioEffect *effect = effectOf(record)) effect->process(inputs, outputs, frames);
}

void VSTCALLBACK processReplacingEntry(AEffect *record, float **inputs, float **outputs, VstInt32 frames)
{
    if (AudioEffect *effect = effectOf(record)) effect->processReplacing(inputs, outputs, frames);
}

void VSTCALLBACK processDoubleReplacingEntry(AEffect *record, double **inputs, double **outputs, VstInt32 frames)
{
    if (AudioEffect *effect = effectOf(record)) effect->processDoubleReplacing(inputs, outputs, frames);
}

void VSTCALLBACK setParameterEntry(AEffect *record, VstInt32 index, float value)
{
    if (AudioEffect *effect = effectOf(record)) effect->setParameter(index, value);
}

float VSTCALLBACK getParameterEntry(AEffect *record, VstInt32 index)
{
    AudioEffect *effect = effectOf(record);
    return effect ? effect->getParameter(index) : 0.0f;
}

} // namespace

void copyBoundedString(char *destination, const char *text, int bound)
{
    int length = 0;
    // Stops at bound characters even without a NUL, so text longer than bound is cut off.
    while (length < bound && text[length] != 0)
        ++length;
    std::memcpy(destination, text, static_cast<size_t>(length));
    // Pads through index bound, so bound + 1 bytes are always written: text "ab" with bound 8
    // gives two characters and seven NULs.
    std::memset(destination + length, 0, static_cast<size_t>(bound - length + 1));
}

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams)
{
    // Zeroing first leaves every field not set below, including the reserved tail, at 0.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
    cEffect.processDoubleReplacing = processDoubleReplacingEntry;
    // Only the replacing flag is set at first; the editor, synth and chunk flags are added later
    // through setFlag.
    cEffect.flags = effFlagsCanReplacing;
}

AudioEffect::~AudioEffect()
{
    // Whatever editor was last passed to setEditor is owned here and deleted with the effect.
    delete editor;
    editor = nullptr;
}

void AudioEffect::setFlag(VstInt32 flag, bool state)
{
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

void AudioEffect::setEditor(AEffEditor *newEditor)
{
    // The editor flag follows the pointer, so passing null also tells the host there is no editor.
    editor = newEditor;
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt)
{
    // With no callback every host request answers 0, so callers read 0 as a refusal.
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    setParameter(index, value);
    // The new value is applied before the host is told, and it reaches the host in opt, not value.
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

bool AudioEffect::beginEdit(VstInt32 index)
{
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffect::endEdit(VstInt32 index)
{
    return callHost(audioMasterEndEdit, index) != 0;
}

void AudioEffect::masterIdle()
{
    callHost(audioMasterIdle);
}

// Requests of the VST 1 generation. A null ptr for a request that writes a
// string or a record answers 0 and touches nothing.
VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt)
{
    char *text = static_cast<char *>(ptr);
    switch (opcode) {
    case effOpen: open(); return 0;
    case effClose: close(); return 1;
    case effSetProgram:
        // A value at or above numPrograms is ignored; any negative value becomes -1, so -5 calls
        // setProgram(-1).
        if (value < numPrograms) setProgram(value < 0 ? -1 : static_cast<VstInt32>(value));
        return 0;
    case effGetProgram: return getProgram();
    case effSetProgramName:
        if (text) setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text) getProgramName(text);
        return 0;
    case effGetParamLabel:
        if (text) getParameterLabel(index, text);
        return 0;
    case effGetParamDisplay:
        if (text) getParameterDisplay(index, text);
        return 0;
    case effGetParamName:
        if (text) getParameterName(index, text);
        return 0;
    case effSetSampleRate: setSampleRate(opt); return 0;
    case effSetBlockSize: setBlockSize(static_cast<VstInt32>(value)); return 0;
    case effMainsChanged:
        // Zero means suspend; any other value resumes.
        if (value == 0)
            suspend();
        else
            resume();
        return 0;
    case effEditGetRect:
        // ptr is where the editor writes a pointer to its rectangle.
        if (editor && ptr) return editor->getRect(static_cast<ERect **>(ptr)) ? 1 : 0;
        return 0;
    // Answers 1 only when an editor exists and its open reports success.
    case effEditOpen: return editor && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor) editor->close();
        return 0;
    case effEditIdle:
        if (editor) editor->idle();
        return 0;
    case effIdentify: return fourCharCode('N', 'v', 'E', 'f');
    // Index 0 is the whole bank, 1 the current program; there is no other.
    case effGetChunk:
        if (!ptr || (index != 0 && index != 1)) return 0;
        return getChunk(static_cast<void **>(ptr), index == 1);
    case effSetChunk:
        // Sizes are accepted only from 1 to 0x7fffffff, so the narrowing to VstInt32 cannot change
        // the value.
        if (!ptr || (index != 0 && index != 1) || value <= 0 || value > 0x7fffffff) return 0;
        return setChunk(ptr, static_cast<VstInt32>(value), index == 1);
    default: return 0;
    }
}

// Requests of VST 2: one case per request the instrument answers; every
// other request falls through to the first generation's table.
VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt)
{
    char *text = static_cast<char *>(ptr);
    switch (opcode) {
    case effProcessEvents: return processEvents(static_cast<VstEvents *>(ptr));
    case effCanBeAutomated: return 1;
    case effGetProgramNameIndexed:
        // The host's value is passed as the first argument and index as the second.
        return text && getProgramNameIndexed(static_cast<VstInt32>(value), index, text) ? 1 : 0;
    case effGetOutputProperties: return ptr && getOutputProperties(index, static_cast<VstPinProperties *>(ptr)) ? 1 : 0;
    case effGetPlugCategory: return getPlugCategory();
    case effGetEffectName: return text && getEffectName(text) ? 1 : 0;
    case effGetVendorString: return text && getVendorString(text) ? 1 : 0;
    case effGetProductString: return text && getProductString(text) ? 1 : 0;
    case effGetVendorVersion: return getVendorVersion();
    case effCanDo: return text ? canDo(text) : 0;
    // Reports interface version 2400, VST 2.4.
    case effGetVstVersion: return 2400;
    case effEditKeyDown:
    case effEditKeyUp: {
        if (!editor) return 0;
        VstKeyCode key{};
        key.character = index;
        key.virt = static_cast<unsigned char>(value & 0xff);
        // Modifiers arrive in opt; out-of-range or NaN values mean none.
        const bool modifiersValid = opt == opt && opt > -2147483648.0f && opt < 2147483648.0f;
        key.modifier = static_cast<unsigned char>(modifiersValid ? static_cast<VstInt32>(opt) & 0xff : 0);
        const bool used = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
        return used ? 1 : 0;
    }
    case effSetEditKnobMode: return editor && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
    case effGetMidiKeyName:
        if (ptr) getMidiKeyName(index, static_cast<MidiKeyName *>(ptr));
        return 0;
    case effGetSpeakerArrangement:
        // Both value and ptr are taken as addresses of pointers; each non-null one gets a null
        // pointer, meaning no arrangement is offered.
        if (value) *reinterpret_cast<void **>(value) = nullptr;
        if (ptr) *static_cast<void **>(ptr) = nullptr;
        return 0;
    // The total is not stored, only echoed back to the host.
    case effSetTotalSampleToProcess: return value;
    case effGetNumMidiInputChannels: return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels: return getNumMidiOutputChannels();
    // Opcodes not listed above, including effOpen, effClose and the chunk requests, reach the VST
    // 1 table.
    default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume()
{
    // MIDI is requested on each resume, judged by the flags and canDo answer at that moment.
    if ((cEffect.flags & effFlagsIsSynth) || canDo("receiveVstMidiEvent") == 1) callHost(audioMasterWantMidi, 0, 1);
}

VstPlugCategory AudioEffectX::getPlugCategory()
{
    // Only the synth flag is consulted; an effect without it reports an unknown category.
    return (cEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}
