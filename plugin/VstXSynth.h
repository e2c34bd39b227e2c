// The instrument as one effect object: parameter storage, program bank,
// host queries, and the sound engine it owns.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound_engine.h"
#include "params/parameter_block.h"
#include "params/program_record.h"
#include "vst/audioeffect.h"

static_assert(kProgramNameLength == kVstMaxProgNameLen, "hosts hold program names of 24 characters");

class VstXSynth : public AudioEffectX, private LevelMeterSink {
public:
    explicit VstXSynth(audioMasterCallback audioMaster);
    ~VstXSynth() override;

    // Parameters and monitors.
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterName(VstInt32 index, char *text) override;
    void getParameterLabel(VstInt32 index, char *text) override;
    void getParameterDisplay(VstInt32 index, char *text) override;

    // Program bank.
    void setProgram(VstInt32 program) override;
    void setProgramName(char *name) override;
    void getProgramName(char *name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char *text) override;

    // The whole state as a bank file (or the current program as a program
    // file), saved with the song and restored value for value.
    VstInt32 getChunk(void **data, bool isPreset) override;
    VstInt32 setChunk(void *data, VstInt32 byteSize, bool isPreset) override;

    // Host queries.
    bool getOutputProperties(VstInt32 index, VstPinProperties *properties) override;
    bool getEffectName(char *name) override;
    bool getVendorString(char *text) override;
    bool getProductString(char *text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 canDo(const char *text) override;
    VstInt32 getNumMidiInputChannels() override;
    VstInt32 getNumMidiOutputChannels() override;
    VstInt32 getMidiKeyName(VstInt32 channel, MidiKeyName *keyName) override;

    // Sound.
    void setSampleRate(float rate) override;
    VstInt32 processEvents(VstEvents *events) override;
    void processReplacing(float **inputs, float **outputs, VstInt32 sampleFrames) override;

    bool hasProgramBank() const { return programs != nullptr; }

private:
    void initProgramBank();
    // Fills the key-class blocks from programs 0..11 and the current block
    // from the given program, each value as the records hold it.
    void reloadBlocksAsStored(VstInt32 program);
    // Stores a value as setParameter does, into program's record and, for
    // programs 0..11, that program's key-class block, and into the current
    // block.
    void storeParameter(int program, int index, float value);
    // The same without the current block; answers the value as stored.
    float storeInProgram(int program, int index, float value);
    // Each of programs 0..11 stored again as its own current program:
    // quantised, with its monitors, into its record and its key class.
    void restoreKeyClasses();
    void storeLevelMeters(float left, float right) override;

    std::unique_ptr<ProgramRecord[]> programs;
    ParameterBlock currentBlock;
    ParameterBlock keyClassBlocks[kNumKeyClasses];
    SoundEngine engine;
    // The last chunk handed to the host, valid until the next getChunk.
    std::vector<uint8_t> chunkBytes;
};
