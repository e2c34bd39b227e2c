// The sound engine: two voices, their oscillators, envelopes, LFOs and note
// sequences, the MIDI handler and the render loop. It reads the key-class
// blocks live at every use and reports the level meters through the
// effect's own setParameter.
#pragma once

#include "plugin/parameter_block.h"
#include "vst/aeffect.h"

class AudioEffect;

class SoundEngine {
public:
    SoundEngine(AudioEffect& effect, const ParameterBlock& currentBlock, const ParameterBlock* keyClassBlocks);

    void initEngine();
    void setSampleRate(float rate);
    VstInt32 processEvents(const VstEvents* events);
    void processReplacing(float** outputs, VstInt32 sampleFrames);

private:
    AudioEffect& effect;
    const ParameterBlock& currentBlock;
    const ParameterBlock* keyClassBlocks;
};
