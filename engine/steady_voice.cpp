#include "engine/steady_voice.h"

#include <cmath>

#include "engine/engine_math.h"
#include "engine/level_meters.h"

bool isSteady(const Voice &voice, const VoicePlan &plan, const Glide &glide)
{
    if (!voice.voiceActive || voice.envState != kEnvSustain || !allowsSteadiness(plan)) return false;
    if (!(voice.seqRatio == 1.0f) || !(glide.portFactor == 1.0f)) return false;
    // Off, or on with no glide under way: the factor stays exactly 1.
    return !plan.glide.on || glide.portDirection == kGlideNone;
}

namespace {

// How many further additions of step to x surely stay below limit, at most
// most: a bound on each addition's rounding in any rounding mode (less than
// one unit in the last place of the sum). 0 when nothing can be promised.
int framesBelowLimit(float x, float step, float limit, int most)
{
    if (!(step > 1.0e-20f && step < 1.0e30f && x < limit && limit < 1.0e30f && x > -1.0e30f)) return 0;
    const double room = static_cast<double>(limit) - static_cast<double>(x);
    const double reach = std::fabs(static_cast<double>(x)) + std::fabs(static_cast<double>(limit)) + step;
    const double perStep = static_cast<double>(step) * (1.0 + 0x1p-20) + reach * 0x1p-20;
    const double count = room / perStep - 1.0; // n x perStep < room for every n <= count
    if (!(count > 0.0)) return 0;
    return count < most ? static_cast<int>(count) : most;
}

constexpr float kLfoCycle = static_cast<float>(kLfoTableLength);

// The moving state of a steady voice, in locals for the block.
class SteadyRun {
public:
    SteadyRun(const VoicePlan &plan, float increment1, float increment2, const Voice &voice, const RandomSource &random,
              __m128 meters, float meterFall)
        : steps1(plan.balancedSteps[0]), steps2(plan.balancedSteps[1]), increment1(increment1), increment2(increment2),
          draws1(plan.osc[0].mode == 0), draws2(plan.osc[1].mode == 0), limit1(draws1 ? 1.0f : plan.osc[0].noisePeriod),
          limit2(draws2 ? 1.0f : plan.osc[1].noisePeriod), amplitude(plan.amplitude), level(plan.envelope.sustain),
          panPair(_mm_setr_ps(1.0f - plan.modulation.panCentre, plan.modulation.panCentre, 0.0f, 0.0f)),
          fall(_mm_set1_ps(meterFall)), lfoIncrement(plan.lfo.increment), lfoDelayLimit(plan.lfo.delayLimit),
          phase1(voice.osc1Phase), noisePhase1(voice.noise1Phase), noiseValue1(voice.noise1Value),
          phase2(voice.osc2Phase), noisePhase2(voice.noise2Phase), noiseValue2(voice.noise2Value),
          lfoPhase(voice.lfoPhase), lfoState(voice.lfoState), meters(meters), random(random)
    {
    }

    void leave(Voice &voice, RandomSource &randomOut, __m128 &metersOut) const
    {
        voice.osc1Phase = phase1, voice.noise1Phase = noisePhase1, voice.noise1Value = noiseValue1;
        voice.osc2Phase = phase2, voice.noise2Phase = noisePhase2, voice.noise2Value = noiseValue2;
        voice.lfoPhase = lfoPhase;
        voice.lfoState = lfoState;
        voice.envLevel = level;
        randomOut = random;
        metersOut = meters;
    }

    // One frame. Lfo: the LFO's state all through the frame (nothing reads
    // its value here). Checked false: no accumulator can reach its limit.
    // Clamp false: no sum reaches 1 in magnitude.
    template <int32_t Lfo, bool Checked, bool Clamp>
    [[gnu::always_inline]] void frame(float *__restrict left, float *__restrict right)
    {
        if (Lfo == kLfoRunning) {
            lfoPhase += lfoIncrement;
            if (Checked && lfoPhase >= kLfoCycle) lfoPhase -= kLfoCycle;
        } else {
            lfoPhase += 1.0f;
            if (lfoPhase > lfoDelayLimit) {
                lfoPhase = 0.0f;
                lfoState = kLfoRunning;
            }
        }
        const float sample1 = steps1[maskedIndex(phase1, kNumWaveSteps - 1)];
        const float sample2 = steps2[maskedIndex(phase2, kNumWaveSteps - 1)];
        float signal = amplitude * (sample1 + sample2);
        signal = signal * level;
        // The sums start at +0 each frame: 0 + (1 - pan) x signal, 0 + pan x signal;
        // one that is not finite is silence (not when Clamp says they are below 1).
        __m128 sums = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(panPair, _mm_set1_ps(signal)));
        if (Clamp) sums = finiteOrZeroPair(sums);
        meters = nextMeterPair<Clamp>(meters, sums, fall);
        _mm_store_ss(left, sums);
        _mm_store_ss(right, _mm_shuffle_ps(sums, sums, _MM_SHUFFLE(1, 1, 1, 1)));

        advance<Checked>(increment1, limit1, draws1, phase1, noisePhase1, noiseValue1);
        advance<Checked>(increment2, limit2, draws2, phase2, noisePhase2, noiseValue2);
    }

    // One oscillator's phase advance, as the voice step makes it; a noise
    // phase's limit is 1 for per-step noise (which then draws) or its period.
    template <bool Checked>
    [[gnu::always_inline]] void advance(float increment, float limit, bool draws, float &phase, float &noisePhase,
                                        float &noiseValue)
    {
        phase += increment;
        if (Checked && phase >= kWaveCycle) phase -= kWaveCycle;
        noisePhase += increment;
        if (Checked && noisePhase >= limit) {
            noisePhase -= limit;
            if (draws) noiseValue = random.nextTernary();
        }
    }

    // Frames first..last-1 while the LFO waits, until it starts.
    template <bool Clamp> void waitingFrames(float *left, float *right, int32_t &frame, int32_t last)
    {
        for (; frame < last && lfoState == kLfoWaiting; ++frame)
            this->frame<kLfoWaiting, true, Clamp>(left + frame, right + frame);
    }

    // Frames first..last-1 of a running LFO, in chunks where no wrap test
    // can fire: the noise phases and the LFO once, the wave phases, which
    // wrap every cycle, chunk by chunk.
    template <bool Clamp> void runningFrames(float *left, float *right, int32_t &frame, int32_t last)
    {
        while (frame < last) {
            const int slow = last - frame < 16 ? 0 : slowUncheckedFrames(last - frame);
            if (slow < 16) {
                // An accumulator that wraps often (per-step noise): test every frame for a while.
                const int32_t end = last - frame < 32 ? last : frame + 32;
                for (; frame < end; ++frame)
                    this->frame<kLfoRunning, true, Clamp>(left + frame, right + frame);
                continue;
            }
            const int32_t slowEnd = frame + slow;
            while (frame < slowEnd) {
                const int unchecked = fastUncheckedFrames(slowEnd - frame);
                if (unchecked > 0) {
                    const int32_t end = frame + unchecked;
                    for (; frame < end; ++frame)
                        this->frame<kLfoRunning, false, Clamp>(left + frame, right + frame);
                } else {
                    this->frame<kLfoRunning, true, Clamp>(left + frame, right + frame);
                    ++frame;
                }
            }
        }
    }

    // The last frame of the block, which also leaves the LFO's value: read
    // from the phase before this frame moves it, as the step reads it.
    template <bool Clamp> void lastFrame(float *left, float *right, const VoicePlan &plan, Voice &voice)
    {
        const float phaseBefore = lfoPhase;
        if (lfoState == kLfoRunning) {
            frame<kLfoRunning, true, Clamp>(left, right);
            voice.lfoValue = plan.lfo.shape[maskedIndex(phaseBefore, kLfoPhaseMask)];
        } else if (lfoState == kLfoWaiting) {
            frame<kLfoWaiting, true, Clamp>(left, right);
            voice.lfoValue = 1.0f;
        }
    }

    int32_t lfoStateNow() const { return lfoState; }

    // An LFO in neither state stands still.
    template <bool Clamp> void stillLfoFrames(float *left, float *right, int32_t &frame, int32_t frames)
    {
        for (; frame < frames; ++frame) {
            const float keep = lfoPhase;
            this->frame<kLfoRunning, true, Clamp>(left + frame, right + frame);
            lfoPhase = keep;
        }
    }

private:
    int slowUncheckedFrames(int most) const
    {
        int count = framesBelowLimit(noisePhase1, increment1, limit1, most);
        count = framesBelowLimit(noisePhase2, increment2, limit2, count);
        return framesBelowLimit(lfoPhase, lfoIncrement, kLfoCycle, count);
    }
    int fastUncheckedFrames(int most) const
    {
        return framesBelowLimit(phase2, increment2, kWaveCycle, framesBelowLimit(phase1, increment1, kWaveCycle, most));
    }

    const float *steps1;
    const float *steps2;
    float increment1, increment2;
    bool draws1, draws2;
    float limit1, limit2;
    float amplitude, level;
    __m128 panPair; // 1 - pan, pan
    __m128 fall;
    float lfoIncrement, lfoDelayLimit;

    float phase1, noisePhase1, noiseValue1;
    float phase2, noisePhase2, noiseValue2;
    float lfoPhase;
    int32_t lfoState;
    __m128 meters;
    RandomSource random;
};

template <bool Clamp>
void renderSteadyRun(SteadyRun &run, const VoicePlan &plan, Voice &voice, const SteadyOutput &output)
{
    int32_t frame = output.first;
    const int32_t last = output.frames - 1;
    if (run.lfoStateNow() != kLfoWaiting && run.lfoStateNow() != kLfoRunning) {
        run.stillLfoFrames<Clamp>(output.left, output.right, frame, output.frames);
        return;
    }
    run.waitingFrames<Clamp>(output.left, output.right, frame, last);
    if (run.lfoStateNow() == kLfoRunning) run.runningFrames<Clamp>(output.left, output.right, frame, last);
    run.lastFrame<Clamp>(output.left + last, output.right + last, plan, voice);
}

} // namespace

void renderSteadyVoice(const VoicePlan &plan, float increment1, float increment2, Voice &voice, RandomSource &random,
                       const SteadyOutput &output, __m128 &meters, float meterFall)
{
    SteadyRun run(plan, increment1, increment2, voice, random, meters, meterFall);
    if (plan.mayExceedOne)
        renderSteadyRun<true>(run, plan, voice, output);
    else
        renderSteadyRun<false>(run, plan, voice, output);
    run.leave(voice, random, meters);
}
