// A stretch of a block on the block path: each sounding voice's envelope,
// LFO and sequence run ahead on its own; then the glide both voices share,
// their increments four steps at a time, the oscillators with the noise
// source's draws in the order the steps make them, and the mix and the
// meters four frames at a time. Every value is the one the voice step
// computes, by the same expression; only the order of independent work
// differs.
#include <emmintrin.h>

#include "engine/level_meters.h"
#include "engine/sound_engine.h"

namespace {

__m128 loadMask(const uint32_t *lanes)
{
    return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes)));
}

// Lanes of the frames first..first+3 that a voice taking steps steps plays.
__m128 playedLanes(int32_t first, int32_t steps)
{
    return _mm_castsi128_ps(
        _mm_cmplt_epi32(_mm_setr_epi32(first, first + 1, first + 2, first + 3), _mm_set1_epi32(steps)));
}

// The levels of frames first..first+3, left and right side by side.
void storeLevelPairs(float *pairs, __m128 leftSums, __m128 rightSums)
{
    const __m128 leftLevels = meterLevels(leftSums);
    const __m128 rightLevels = meterLevels(rightSums);
    _mm_storeu_ps(pairs, _mm_unpacklo_ps(leftLevels, rightLevels));
    _mm_storeu_ps(pairs + 4, _mm_unpackhi_ps(leftLevels, rightLevels));
}

__m128 levelPair(const float *pairs, int32_t frame)
{
    return _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double *>(pairs + 2 * frame)));
}

struct StretchOutput {
    float *left;
    float *right;
    int32_t frames;
};

// The mix: 0 + voice 0, then + voice 1, each sum that is not finite heard
// as silence; a voice that does not play a frame adds +0, which leaves
// every sum as it is. Also the meters' levels of both sums of each frame.
void mixStretch(const VoicePlan *plans, const VoiceTrack *tracks, const int32_t *steps, const StretchOutput &output,
                float *firstLevels, float *secondLevels)
{
    const __m128 one = _mm_set1_ps(1.0f);
    for (int32_t frame = 0; frame < output.frames; frame += 4) {
        __m128 leftSums = _mm_setzero_ps();
        __m128 rightSums = _mm_setzero_ps();
        for (int index = 0; index < kNumVoices; ++index) {
            const VoicePlan &plan = plans[index];
            const VoiceTrack &track = tracks[index];
            const __m128 samples =
                _mm_add_ps(_mm_mul_ps(_mm_load_ps(track.sample1 + frame), _mm_set1_ps(plan.oneMinusBalance)),
                           _mm_mul_ps(_mm_load_ps(track.sample2 + frame), _mm_set1_ps(plan.balance)));
            __m128 signal = _mm_mul_ps(_mm_set1_ps(plan.amplitude), samples);
            signal = _mm_mul_ps(signal, _mm_loadu_ps(track.envLevel + frame + 1));
            signal = _mm_mul_ps(signal, _mm_loadu_ps(track.level + frame + 1));
            const __m128 pan = _mm_loadu_ps(track.pan + frame + 1);
            const __m128 played = playedLanes(frame, steps[index]);
            leftSums =
                finiteOrZeroPair(_mm_add_ps(leftSums, _mm_and_ps(played, _mm_mul_ps(_mm_sub_ps(one, pan), signal))));
            rightSums = finiteOrZeroPair(_mm_add_ps(rightSums, _mm_and_ps(played, _mm_mul_ps(pan, signal))));
            storeLevelPairs((index == 0 ? firstLevels : secondLevels) + 2 * frame, leftSums, rightSums);
        }
        if (output.frames - frame >= 4) {
            _mm_storeu_ps(output.left + frame, leftSums);
            _mm_storeu_ps(output.right + frame, rightSums);
        } else {
            alignas(16) float lastLeft[4], lastRight[4];
            _mm_store_ps(lastLeft, leftSums);
            _mm_store_ps(lastRight, rightSums);
            for (int32_t lane = 0; frame + lane < output.frames; ++lane) {
                output.left[frame + lane] = lastLeft[lane];
                output.right[frame + lane] = lastRight[lane];
            }
        }
    }
}

} // namespace

// Step i's increments from its glide factor, its detune and its sequence
// ratio (both from entry i, the sample before).
void SoundEngine::planIncrements(const VoicePlan &plan, VoiceTrack &track, int32_t steps) const
{
    const __m128 octave = _mm_set1_ps(plan.octaveFrequency);
    const __m128 bend = _mm_set1_ps(pitchBendFactor);
    const __m128 scale = _mm_set1_ps(oscillatorPhaseScale);
    const bool detuned = plan.modulation.detuneSource != kDetuneOff;
    for (int32_t step = 0; step < steps; step += 4) {
        __m128 base = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(octave, _mm_load_ps(track.portFactor + step)), bend), scale);
        if (detuned) {
            const __m128 factors = _mm_load_ps(track.detuneFactor + step);
            base =
                selectLanes(loadMask(track.detuneDivides + step), _mm_div_ps(base, factors), _mm_mul_ps(base, factors));
        }
        const __m128 ratios = _mm_load_ps(track.seqRatio + step);
        _mm_store_ps(track.increment1 + step,
                     _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(base, _mm_set1_ps(plan.osc[0].transposition)),
                                           _mm_set1_ps(plan.osc[0].detune)),
                                ratios));
        _mm_store_ps(track.increment2 + step,
                     _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(base, _mm_set1_ps(plan.osc[1].transposition)),
                                           _mm_set1_ps(plan.osc[1].detune)),
                                ratios));
    }
}

// The glide moves once per step, voice 0's first in every frame.
void SoundEngine::runGlide(const int32_t *steps, int32_t both, int32_t longest)
{
    Glide moving = glide;
    const GlidePlan &plan0 = plans[0].glide;
    const GlidePlan &plan1 = plans[1].glide;
    float *factors0 = tracks[0].portFactor;
    float *factors1 = tracks[1].portFactor;
    for (int32_t step = 0; step < both; ++step) {
        factors0[step] = moving.portFactor;
        updateGlide(plan0, moving);
        factors1[step] = moving.portFactor;
        updateGlide(plan1, moving);
    }
    const int lone = steps[0] > both ? 0 : 1;
    const GlidePlan &plan = plans[lone].glide;
    float *factors = tracks[lone].portFactor;
    for (int32_t step = both; step < longest; ++step) {
        factors[step] = moving.portFactor;
        updateGlide(plan, moving);
    }
    glide = moving;
}

namespace {

// A voice's two oscillators, kept in locals through a stretch.
struct MovingOscillators {
    explicit MovingOscillators(const Voice &voice)
        : phase1(voice.osc1Phase), phase2(voice.osc2Phase), noisePhase1(voice.noise1Phase),
          noisePhase2(voice.noise2Phase), noiseValue1(voice.noise1Value), noiseValue2(voice.noise2Value)
    {
    }
    void leave(Voice &voice) const
    {
        voice.osc1Phase = phase1, voice.osc2Phase = phase2;
        voice.noise1Phase = noisePhase1, voice.noise2Phase = noisePhase2;
        voice.noise1Value = noiseValue1, voice.noise2Value = noiseValue2;
    }
    // Reads both, then moves both.
    [[gnu::always_inline]] void step(const VoicePlan &plan, VoiceTrack &track, int32_t index, RandomSource &random)
    {
        track.sample1[index] = oscillatorSample(plan.osc[0], phase1, noisePhase1, noiseValue1);
        track.sample2[index] = oscillatorSample(plan.osc[1], phase2, noisePhase2, noiseValue2);
        advanceOscillator(random, plan.osc[0], track.increment1[index], phase1, noisePhase1, noiseValue1);
        advanceOscillator(random, plan.osc[1], track.increment2[index], phase2, noisePhase2, noiseValue2);
    }

    float phase1, phase2, noisePhase1, noisePhase2, noiseValue1, noiseValue2;
};

} // namespace

// The oscillators read, then move; per-step noise draws in step order,
// voice 0's before voice 1's in every frame.
void SoundEngine::runOscillators(const int32_t *steps, int32_t both, int32_t longest)
{
    RandomSource random = noiseRandom;
    MovingOscillators moving0(voices[0]);
    MovingOscillators moving1(voices[1]);
    for (int32_t step = 0; step < both; ++step) {
        moving0.step(plans[0], tracks[0], step, random);
        moving1.step(plans[1], tracks[1], step, random);
    }
    const int lone = steps[0] > both ? 0 : 1;
    MovingOscillators &moving = lone == 0 ? moving0 : moving1;
    for (int32_t step = both; step < longest; ++step)
        moving.step(plans[lone], tracks[lone], step, random);
    if (steps[0] > 0) moving0.leave(voices[0]);
    if (steps[1] > 0) moving1.leave(voices[1]);
    noiseRandom = random;
}

__m128 SoundEngine::renderStretch(float *left, float *right, int32_t frames, __m128 meters, __m128 fall)
{
    int32_t steps[kNumVoices];
    for (int index = 0; index < kNumVoices; ++index)
        steps[index] =
            voices[index].voiceActive ? runVoiceTrack(plans[index], voices[index], frames, tracks[index]) : 0;
    const int32_t longest = steps[0] > steps[1] ? steps[0] : steps[1];
    const int32_t both = steps[0] < steps[1] ? steps[0] : steps[1];

    runGlide(steps, both, longest);
    for (int index = 0; index < kNumVoices; ++index)
        planIncrements(plans[index], tracks[index], steps[index]);
    runOscillators(steps, both, longest);

    alignas(16) float firstLevels[2 * kTrackEntries];
    alignas(16) float secondLevels[2 * kTrackEntries];
    mixStretch(plans, tracks, steps, StretchOutput{left, right, frames}, firstLevels, secondLevels);
    // The meters after each voice of each frame, in order.
    for (int32_t frame = 0; frame < both; ++frame) {
        meters = nextMeterLevels(meters, levelPair(firstLevels, frame), fall);
        meters = nextMeterLevels(meters, levelPair(secondLevels, frame), fall);
    }
    for (int32_t frame = both; frame < steps[0]; ++frame)
        meters = nextMeterLevels(meters, levelPair(firstLevels, frame), fall);
    for (int32_t frame = both; frame < steps[1]; ++frame)
        meters = nextMeterLevels(meters, levelPair(secondLevels, frame), fall);
    return meters;
}
