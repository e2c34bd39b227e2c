// The workloads the speed report measures, played through the test host on
// any VST 2.4 plug-in file: ours, an older build of ours, or a peer.
#pragma once

#include <string>

#include "tests/host/test_host.h"

namespace bench {

constexpr float kBenchRate = 44100.0f;
constexpr int kBenchBlock = 512;

enum class Workload {
    heldNote,     // one note at the defaults, struck again every second
    everyFeature, // LFO on detune, level and pan, the sequence, glide, noise, two voices cross-fading
    singleFrames, // the held note in blocks of one frame
};

// Parses "held", "features" or "frames"; false for anything else.
bool parseWorkload(const std::string &name, Workload &workload);

// Opens the instance the way a host starts playing: open, rate, block size, on.
void startInstance(testhost::TestHost &host);

// Plays the workload for the given number of frames (after a short run-in
// that is not counted) and returns a checksum of the audio, so that no
// render can be left out.
double playWorkload(testhost::TestHost &host, Workload workload, long frames);
// The frames playWorkload renders after its run-in: whole blocks only.
long countedFrames(Workload workload, long frames);

} // namespace bench
