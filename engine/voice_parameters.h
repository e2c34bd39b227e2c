// The key-class parameters one voice step uses, read from the block at the
// start of every sample, so each sample hears the values of that moment.
// Reading them together lets the compiler keep the voice's state in
// registers: it treats every atomic load as a barrier.
#pragma once

#include <cstdint>

#include "plugin/parameter_block.h"
#include "plugin/parameter_table.h"

struct VoiceParameters {
    float type1, mode1, pitch1, detune1;
    float type2, mode2, pitch2, detune2;
    float balance, master, pan;
    float attack, decay, sustain, release, edge, reverbRatio;
    float port, portTime;
    float lfoType, lfoDelay, lfoSpeed;
    float modDetune, detuneDepth, modLevel, levelDepth, modPan, panDepth;
    float modPitch, repeat, repeatStep, sequenceSpeed, currentStep;
};

inline VoiceParameters readVoiceParameters(const ParameterBlock &block, int32_t sequenceStep)
{
    VoiceParameters p;
    p.type1 = block.get(kType1);
    p.mode1 = block.get(kMode1);
    p.pitch1 = block.get(kPitch1);
    p.detune1 = block.get(kDetune1);
    p.type2 = block.get(kType2);
    p.mode2 = block.get(kMode2);
    p.pitch2 = block.get(kPitch2);
    p.detune2 = block.get(kDetune2);
    p.balance = block.get(kBalance);
    p.master = block.get(kMaster);
    p.pan = block.get(kPan);
    p.attack = block.get(kAttack);
    p.decay = block.get(kDecay);
    p.sustain = block.get(kSustain);
    p.release = block.get(kRelease);
    p.edge = block.get(kEdge);
    p.reverbRatio = block.get(kReverbRatio);
    p.port = block.get(kPort);
    p.portTime = block.get(kPortTime);
    p.lfoType = block.get(kLfoType);
    p.lfoDelay = block.get(kLfoDelay);
    p.lfoSpeed = block.get(kLfoSpeed);
    p.modDetune = block.get(kModDetune);
    p.detuneDepth = block.get(kDetuneDepth);
    p.modLevel = block.get(kModLevel);
    p.levelDepth = block.get(kLevelDepth);
    p.modPan = block.get(kModPan);
    p.panDepth = block.get(kPanDepth);
    p.modPitch = block.get(kModPitch);
    p.repeat = block.get(kRepeat);
    p.repeatStep = block.get(kRepeatStep);
    p.sequenceSpeed = block.get(kSequenceSpeed);
    p.currentStep = block.get(kFirstNoteStep + (sequenceStep & (kNumNoteSteps - 1)));
    return p;
}
