// The render loop: steps the sounding voices sample by sample, mixes them
// into the stereo pair with a linear pan law and keeps the level meters.
// What each voice's key-class block, note and velocity mean is worked out
// once per block into the voice's plan; the meters are kept in a register
// through the block and stored once at its end. Three paths give the same
// samples: a lone steady voice on its own path, stretches of a block on
// the block path, and the last few frames (or a short block) a step at a
// time.
#include "engine/level_meters.h"
#include "engine/sound_engine.h"
#include "engine/steady_voice.h"
#include "params/parameter_table.h"

namespace {

constexpr int32_t kFewestSteadyFrames = 8;
// Fewer frames than this are not worth running ahead.
constexpr int32_t kFewestStretchFrames = 16;

} // namespace

// One sample of one voice. Pitch inputs come from the previous sample (glide,
// sequence ratio, and the LFO value and envelope level used for detune);
// level inputs from this one.
[[gnu::always_inline]] inline void SoundEngine::stepVoice(Voice &voice, const VoicePlan &plan, __m128 &sums)
{
    const float base = modulateDetune(plan.modulation, voice, baseIncrement(plan));
    const float increment1 = oscillatorIncrement(plan.osc[0], base, voice.seqRatio);
    const float increment2 = oscillatorIncrement(plan.osc[1], base, voice.seqRatio);

    updateGlide(plan.glide, glide);
    stepEnvelope(plan.envelope, voice);
    stepLfo(plan.lfo, voice);
    stepSequence(plan.sequence, voice);

    const float sample1 =
        oscillatorSample(plan.osc[0], voice.osc1Phase, voice.noise1Phase, voice.noise1Value) * plan.oneMinusBalance;
    const float sample2 =
        oscillatorSample(plan.osc[1], voice.osc2Phase, voice.noise2Phase, voice.noise2Value) * plan.balance;
    float signal = plan.amplitude * (sample1 + sample2);
    signal = signal * voice.envLevel;
    signal = signal * levelFactor(plan.modulation, voice);

    // left += (1 - pan) x signal, right += pan x signal, side by side.
    const float pan = panPosition(plan.modulation, voice);
    sums = _mm_add_ps(sums, _mm_mul_ps(stereoPair(1.0f - pan, pan), _mm_set1_ps(signal)));

    advanceOscillator(noiseRandom, plan.osc[0], increment1, voice.osc1Phase, voice.noise1Phase, voice.noise1Value);
    advanceOscillator(noiseRandom, plan.osc[1], increment2, voice.osc2Phase, voice.noise2Phase, voice.noise2Value);
}

float SoundEngine::baseIncrement(const VoicePlan &plan) const
{
    return plan.octaveFrequency * glide.portFactor * pitchBendFactor * oscillatorPhaseScale;
}

// Rebuilds the plan of each sounding voice whose inputs changed since it was
// built: its key-class block's values, note, velocity or the rate. Plans are
// built in the render's own floating-point mode, which never changes.
[[gnu::always_inline]] inline void SoundEngine::updatePlans()
{
    const ParameterBlock *takenBlock = nullptr;
    bool takenChange = false;
    for (int index = 0; index < kNumVoices; ++index) {
        const Voice &voice = voices[index];
        if (!voice.voiceActive) {
            // Another voice may take its block's changes meanwhile.
            planInputs[index].block = nullptr;
            continue;
        }
        const int32_t note = voice.voiceNote & 0x7F;
        const ParameterBlock *block = &keyClassBlocks[tables.keyClassOfNote[note]];
        // Both voices hear a change of a block they share.
        const bool changed = block == takenBlock ? takenChange : block->takeChange();
        takenBlock = block;
        takenChange = changed;
        const PlanInputs inputs{block, voice.voiceNote, voice.voiceVelocity, rate};
        if (!changed && inputs == planInputs[index]) continue;
        buildVoicePlan(plans[index], tables, *block, tables.octaveFreqTable[note], voice.voiceVelocity,
                       EngineRates{rate, lfoScale, sequencePhaseScale});
        planInputs[index] = inputs;
    }
}

// The lone sounding voice, when it is steady; -1 otherwise.
int SoundEngine::steadyVoice() const
{
    if (voices[0].voiceActive == voices[1].voiceActive) return -1;
    const int index = voices[0].voiceActive ? 0 : 1;
    return isSteady(voices[index], plans[index], glide) ? index : -1;
}

void SoundEngine::renderFrames(float *left, float *right, int32_t frames)
{
    updatePlans();
    // Whether a voice of this block can become steady at all; if not, the
    // loop never asks. A few frames are not worth setting the steady path up.
    const bool mayTurnSteady =
        frames >= kFewestSteadyFrames && ((voices[0].voiceActive && allowsSteadiness(plans[0])) ||
                                          (voices[1].voiceActive && allowsSteadiness(plans[1])));

    __m128 meters = stereoPair(currentBlock.get(kLeftLevelMonitor), currentBlock.get(kRightLevelMonitor));
    const __m128 fall = _mm_set1_ps(meterFall);
    bool metersMoved = false;
    int32_t frame = 0;
    while (frame < frames) {
        if (mayTurnSteady) {
            const int steady = steadyVoice();
            if (steady >= 0) {
                const VoicePlan &plan = plans[steady];
                const float base = baseIncrement(plan);
                renderSteadyVoice(plan, oscillatorIncrement(plan.osc[0], base, voices[steady].seqRatio),
                                  oscillatorIncrement(plan.osc[1], base, voices[steady].seqRatio), voices[steady],
                                  noiseRandom, SteadyOutput{left, right, frame, frames}, meters, meterFall);
                activeVoices = 1;
                metersMoved = true;
                break;
            }
        }
        if (frames - frame >= kFewestStretchFrames) {
            // The block path, a stretch at a time.
            const int32_t stretch = frames - frame < kTrackFrames ? frames - frame : kTrackFrames;
            metersMoved = metersMoved || voices[0].voiceActive || voices[1].voiceActive;
            meters = renderStretch(left + frame, right + frame, stretch, meters, fall);
            frame += stretch;
        } else {
            // A few frames: a step at a time.
            __m128 sums = _mm_setzero_ps(); // left, right
            for (int index = 0; index < kNumVoices; ++index) {
                Voice &voice = voices[index];
                if (!voice.voiceActive) continue;
                stepVoice(voice, plans[index], sums);
                // Settings far outside 0..1 can multiply past the float
                // range; what no number describes is heard as silence.
                sums = finiteOrZeroPair(sums);
                // The meters from the sums as they stand after this voice.
                meters = nextMeterPair(meters, sums, fall);
                metersMoved = true;
            }
            left[frame] = leftOf(sums);
            right[frame] = rightOf(sums);
            ++frame;
        }

        activeVoices = static_cast<int32_t>(voices[0].voiceActive) + static_cast<int32_t>(voices[1].voiceActive);
        if (activeVoices == 0) {
            // Silent from here on; the meters drop to 0 at once.
            sounding = false;
            meters = _mm_setzero_ps();
            metersMoved = true;
            for (; frame < frames; ++frame)
                left[frame] = right[frame] = 0.0f;
            break;
        }
    }
    // Stored once, where the monitors are kept.
    if (metersMoved) {
        meterSink.storeLevelMeters(leftOf(meters), rightOf(meters));
    }
}
