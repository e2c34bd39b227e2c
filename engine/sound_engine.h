// The sound engine: two voices, their oscillators, envelopes, LFOs and note
// sequences, the MIDI handler and the render loop. It reads the key-class
// blocks between blocks of audio, into each sounding voice's plan, and leaves
// the level meters with its sink once per block.
#pragma once

#include <cstdint>
#include <xmmintrin.h>

#include "engine/engine_tables.h"
#include "engine/level_meter_sink.h"
#include "engine/midi_message.h"
#include "engine/random_source.h"
#include "engine/voice_plan.h"
#include "engine/voice_state.h"
#include "engine/voice_track.h"
#include "params/parameter_block.h"

constexpr int kNumVoices = 2;

class SoundEngine {
public:
    SoundEngine(LevelMeterSink &meterSink, const ParameterBlock &currentBlock, const ParameterBlock *keyClassBlocks);

    // Puts the voices and the engine back to their state at start-up; a new
    // engine starts there already.
    void initEngine();
    // False, keeping the previous rate, for anything but a positive rate up
    // to 1e9 Hz: a rate of 0, NaN or infinity would wreck every length.
    bool setSampleRate(float rate);
    // Notes, the two channel-mode controllers that fade all voices, and pitch
    // bend; every other message is ignored. Channels are not told apart.
    void processMidi(const MidiMessage &message);
    void processReplacing(float **outputs, int32_t sampleFrames);

    // Read-only views for tests and tools.
    const Voice &voice(int index) const { return voices[index & 1]; }
    const Glide &glideState() const { return glide; }
    float bendFactor() const { return pitchBendFactor; }
    float sampleRate() const { return rate; }
    float oscPhaseScale() const { return oscillatorPhaseScale; }
    float lfoPhaseScale() const { return lfoScale; }
    float seqPhaseScale() const { return sequencePhaseScale; }
    int32_t startDelay() const { return pendingDelay; }
    int32_t activeVoiceCount() const { return activeVoices; }
    int32_t nextVoice() const { return newestVoice; }
    int32_t lastNote() const { return previousNote; }
    bool soundOn() const { return sounding; }

private:
    void allocateVoice(int32_t note, int32_t velocity, int32_t deltaFrames);
    void noteOn(int voiceIndex, int32_t note, int32_t velocity, int32_t deltaFrames);
    void noteOff(int voiceIndex);
    void fadeVoice(Voice &target);
    void fadeAllVoices();
    void setPitchBend(int32_t bend);

    void renderFrames(float *left, float *right, int32_t frames);
    void updatePlans();
    int steadyVoice() const;
    float baseIncrement(const VoicePlan &plan) const;
    void stepVoice(Voice &target, const VoicePlan &plan, __m128 &sums);
    void planIncrements(const VoicePlan &plan, VoiceTrack &track, int32_t steps) const;
    void runGlide(const int32_t *steps, int32_t both, int32_t longest);
    void runOscillators(const int32_t *steps, int32_t both, int32_t longest);
    __m128 renderStretch(float *left, float *right, int32_t frames, __m128 meters, __m128 fall);

    LevelMeterSink &meterSink;
    const ParameterBlock &currentBlock;
    const ParameterBlock *keyClassBlocks;
    const EngineTables &tables;

    Voice voices[kNumVoices];
    // Each voice's plan, kept while the inputs it was built from stay.
    VoicePlan plans[kNumVoices];
    PlanInputs planInputs[kNumVoices];
    // What each voice's steps of a stretch on the block path work from.
    VoiceTrack tracks[kNumVoices]{};
    Glide glide;
    RandomSource noiseRandom; // the held values of per-step noise

    float rate = 44100.0f;
    float oscillatorPhaseScale = 0.0f;
    float lfoScale = 0.0f;
    float sequencePhaseScale = 0.0f;
    float meterFall = 0.0f; // per meter update

    float pitchBendFactor = 1.0f;
    int32_t previousNote = 0;
    int32_t pendingDelay = 0;
    int32_t activeVoices = 0;
    int32_t newestVoice = 0;
    bool sounding = false;
};
