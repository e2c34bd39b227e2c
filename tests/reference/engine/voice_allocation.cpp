// Strictly alternating allocation: each note on fades the voice the previous
// note started and plays on the other, so one note sounds at a time and the
// old one's fade overlaps the new one's attack.
#include "engine/sound_engine.h"
#include "params/parameter_table.h"

void SoundEngine::allocateVoice(int32_t note, int32_t velocity, int32_t deltaFrames)
{
    // Notes 120..127 have no octave: they would hold a DC level. They start
    // nothing and leave the sounding note alone.
    if (note >= kNumPlayableNotes) return;
    Voice &previous = voices[newestVoice];
    if (previous.voiceActive) fadeVoice(previous);
    newestVoice = 1 - newestVoice;
    noteOn(newestVoice, note, velocity, deltaFrames);
}

void SoundEngine::noteOn(int voiceIndex, int32_t note, int32_t velocity, int32_t deltaFrames)
{
    Voice &voice = voices[voiceIndex];
    voice.envCount = 0.0f;
    voice.envLevel = 0.0f;
    voice.envState = kEnvAttack;
    voice.lfoPhase = 0.0f;
    voice.lfoState = kLfoWaiting;
    voice.lfoValue = 0.0f;

    pendingDelay = deltaFrames;

    voice.osc2Phase = 0.0f;
    voice.osc1Phase = 0.0f;
    voice.noise2Phase = 0.0f;
    voice.noise1Phase = 0.0f;

    voice.seqStep = 0;
    voice.seqClock = 0.0f;
    voice.seqRatio = 1.0f;

    voice.voiceVelocity = velocity;

    // The glide covers the octave step from the previous note to this one.
    const float target = tables.octaveFreqTable[note & 0x7F];
    const float from = tables.octaveFreqTable[previousNote & 0x7F];
    glide.portStartRatio = from / target;
    if (from <= target) {
        glide.portDirection = kGlideUp;
        glide.portSpan = 1.0f - glide.portStartRatio;
    } else {
        glide.portDirection = kGlideDown;
        glide.portSpan = glide.portStartRatio - 1.0f;
    }
    previousNote = note;
    glide.portCount = 0.0f;
    glide.portFactor = glide.portStartRatio;

    voice.voiceNote = note;

    sounding = true;
    voice.voiceActive = true;
    ++activeVoices;
}

void SoundEngine::noteOff(int voiceIndex)
{
    Voice &voice = voices[voiceIndex];
    if (!voice.voiceActive) return;
    const ParameterBlock &params = keyClassBlocks[tables.keyClassOfNote[voice.voiceNote & 0x7F]];
    voice.envCount = 0.0f;
    voice.releaseLevel = voice.envLevel;
    voice.envState = params.get(kReverb) > 0.0f ? kEnvTailApproach : kEnvRelease;
}

void SoundEngine::fadeVoice(Voice &target)
{
    target.envCount = 0.0f;
    target.releaseLevel = target.envLevel;
    target.envState = kEnvFade;
}

void SoundEngine::fadeAllVoices()
{
    for (Voice &voice : voices) {
        voice.envCount = 0.0f; // idle voices too
        if (voice.voiceActive) fadeVoice(voice);
    }
}
