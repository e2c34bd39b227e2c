// The state of one voice and the glide that both voices share.
#pragma once

#include <cstdint>

enum EnvelopeState : int32_t {
    kEnvAttack = 0,
    kEnvDecay = 1,
    kEnvSustain = 2,
    kEnvRelease = 3,
    kEnvTailApproach = 4,
    kEnvTailHold = 5,
    kEnvFade = 6,
};

enum LfoState : int32_t {
    kLfoWaiting = 0,
    kLfoRunning = 1,
};

enum GlideDirection : int32_t {
    kGlideNone = 0,
    kGlideUp = 1,
    kGlideDown = 2,
};

struct Voice {
    // Oscillators: phases in steps of the 32-step wave, noise phases and the
    // held values of the per-step random noise.
    float osc1Phase = 0.0f;
    float osc2Phase = 0.0f;
    float noise1Phase = 0.0f;
    float noise2Phase = 0.0f;
    float noise1Value = 0.0f;
    float noise2Value = 0.0f;

    // Envelope.
    float envCount = 0.0f;
    float envLevel = 0.0f;
    float releaseLevel = 0.0f;
    int32_t envState = kEnvAttack;

    // LFO: while waiting, lfoPhase counts samples; while running it is the
    // table position.
    float lfoPhase = 0.0f;
    float lfoValue = 0.0f;
    int32_t lfoState = kLfoWaiting;

    // Note sequence.
    float seqClock = 0.0f;
    float seqRatio = 1.0f;
    int32_t seqStep = 0;

    int32_t voiceNote = 0; // kept after the voice ends
    int32_t voiceVelocity = 0;
    bool voiceActive = false;
};

struct Glide {
    float portCount = 0.0f;
    float portFactor = 1.0f;
    float portSpan = 1.0f;
    float portStartRatio = 1.0f;
    int32_t portDirection = kGlideNone;
};
