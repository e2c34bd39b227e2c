// Our adapter between the effect record a host holds and an effect object:
// the dispatcher, the record's function entries and the requests to the host.
#pragma once

#include <atomic>

#include "vst/aeffect.h"
#include "vst/aeffeditor.h"

class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect &) = delete;
    AudioEffect &operator=(const AudioEffect &) = delete;

    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgramName(char *) {}
    virtual void getProgramName(char *name) { name[0] = 0; }

    // State chunks: the host saves and restores the opaque bytes in place of
    // parameter values when the effect sets effFlagsProgramChunks. getChunk
    // answers the size and points data at memory the effect keeps.
    virtual VstInt32 getChunk(void **, bool /*isPreset*/) { return 0; }
    virtual VstInt32 setChunk(void *, VstInt32, bool /*isPreset*/) { return 0; }

    virtual void setParameter(VstInt32, float) {}
    virtual float getParameter(VstInt32) { return 0.0f; }
    virtual void setParameterAutomated(VstInt32 index, float value);
    virtual void getParameterLabel(VstInt32, char *label) { label[0] = 0; }
    virtual void getParameterDisplay(VstInt32, char *text) { text[0] = 0; }
    virtual void getParameterName(VstInt32, char *text) { text[0] = 0; }

    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize = size; }

    virtual void process(float **, float **, VstInt32) {}
    virtual void processReplacing(float **, float **, VstInt32) {}
    virtual void processDoubleReplacing(double **, double **, VstInt32) {}

    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);
    virtual void masterIdle();

    AEffect *getAeffect() { return &cEffect; }
    AEffEditor *getEditor() const { return editor; }
    virtual void setEditor(AEffEditor *newEditor);

    void setNumInputs(VstInt32 count) { cEffect.numInputs = count; }
    void setNumOutputs(VstInt32 count) { cEffect.numOutputs = count; }
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }

    // Every request to the host goes through here: none when it gave no callback.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void *ptr = nullptr, float opt = 0.0f);

protected:
    void setFlag(VstInt32 flag, bool state);

    audioMasterCallback audioMaster;
    AEffEditor *editor = nullptr;
    float sampleRate = 44100.0f;
    VstInt32 blockSize = 1024;
    VstInt32 numPrograms;
    VstInt32 numParams;
    // Read by the audio thread's parameter changes while a program change
    // on the user-interface thread writes it.
    std::atomic<VstInt32> curProgram{0};
    AEffect cEffect;
};

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt) override;
    void resume() override;

    virtual VstInt32 processEvents(VstEvents *) { return 0; }
    virtual bool getProgramNameIndexed(VstInt32, VstInt32, char *) { return false; }
    virtual bool getOutputProperties(VstInt32, VstPinProperties *) { return false; }
    virtual bool getEffectName(char *) { return false; }
    virtual bool getVendorString(char *) { return false; }
    virtual bool getProductString(char *) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstInt32 canDo(const char *) { return 0; }
    virtual VstInt32 getNumMidiInputChannels() { return 0; }
    virtual VstInt32 getNumMidiOutputChannels() { return 0; }
    virtual VstInt32 getMidiKeyName(VstInt32, MidiKeyName *) { return 0; }
    virtual VstPlugCategory getPlugCategory();
};

// Writes text into a host buffer the way hosts expect: at most bound
// characters, NUL bytes up to the bound, then one more NUL.
void copyBoundedString(char *destination, const char *text, int bound);
