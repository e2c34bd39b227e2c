#include "engine/voice_track.h"

#include <emmintrin.h>

namespace {

void runSequence(const SequencePlan &plan, Voice &voice, float *__restrict ratios, int32_t steps)
{
    if (!plan.on) {
        // Off: no transposition, and the sequence keeps its place.
        for (int32_t step = 0; step < steps; ++step)
            ratios[step] = 1.0f;
        if (steps > 0) voice.seqRatio = 1.0f;
        return;
    }
    // The sequence's place, in locals for the stretch.
    Voice moving;
    moving.seqClock = voice.seqClock;
    moving.seqStep = voice.seqStep;
    moving.seqRatio = voice.seqRatio;
    for (int32_t step = 0; step < steps; ++step) {
        stepSequence(plan, moving);
        ratios[step] = moving.seqRatio;
    }
    voice.seqClock = moving.seqClock;
    voice.seqStep = moving.seqStep;
    voice.seqRatio = moving.seqRatio;
}

__m128 loadMask(const uint32_t *lanes)
{
    return _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i *>(lanes)));
}

// What the LFO and the envelope make of the pitch of steps 0..steps-1 (from
// entries 0..steps-1) and of their level and pan (entries 1..steps), four
// entries at a time; the entries past the last are worked out and not used.
void deriveModulation(const ModulationPlan &plan, VoiceTrack &track, int32_t steps)
{
    if (plan.detuneSource != kDetuneOff)
        for (int32_t entry = 0; entry < steps; entry += 4) {
            __m128 factors, divides;
            detuneShifts(plan, _mm_load_ps(track.lfoValue + entry), loadMask(track.lfoRunning + entry),
                         _mm_load_ps(track.envLevel + entry), factors, divides);
            _mm_store_ps(track.detuneFactor + entry, factors);
            _mm_store_si128(reinterpret_cast<__m128i *>(track.detuneDivides + entry), _mm_castps_si128(divides));
        }
    // Entry 0 is never read for level and pan; starting there keeps the
    // groups aligned.
    for (int32_t entry = 0; entry <= steps; entry += 4) {
        const __m128 values = _mm_load_ps(track.lfoValue + entry);
        const __m128 running = loadMask(track.lfoRunning + entry);
        _mm_store_ps(track.level + entry, levelFactors(plan, values, running));
        _mm_store_ps(track.pan + entry, panPositions(plan, values, running));
    }
}

} // namespace

int32_t runVoiceTrack(const VoicePlan &plan, Voice &voice, int32_t frames, VoiceTrack &track)
{
    track.envLevel[0] = voice.envLevel;
    track.lfoValue[0] = voice.lfoValue;
    track.lfoRunning[0] = voice.lfoState == kLfoRunning ? ~0u : 0u;
    track.seqRatio[0] = voice.seqRatio;
    const int32_t steps = runEnvelope(plan.envelope, voice, track.envLevel + 1, frames);
    runLfo(plan.lfo, voice, track.lfoValue + 1, track.lfoRunning + 1, steps);
    runSequence(plan.sequence, voice, track.seqRatio + 1, steps);
    deriveModulation(plan.modulation, track, steps);
    return steps;
}
