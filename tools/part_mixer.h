// Plays the parts of a song side by side, each through its own plug-in
// instance, on several threads, and hands out each part's audio and their
// sum stretch by stretch. The sum is formed in part order, so the result
// does not depend on the number of threads.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tools/midi_file.h"
#include "tools/plugin_host.h"
#include "tools/renderer.h"

namespace k77s {

// Gain factors per output channel of a part with a gain in dB and a pan:
// the pan is a balance, -1 keeps only the left channel, 1 only the right,
// 0 leaves both as they are; channels past the first two get the gain alone.
std::vector<float> partOutputGains(double gainDb, double pan, int channelCount);

struct MixPart {
    std::unique_ptr<Plugin> plugin;
    MidiSong song;
    std::vector<float> outputGains; // per output channel
};

// channels[c][0..frames): the mix, and each part as it went into it.
struct MixStretch {
    int32_t frames = 0;
    int channelCount = 0;
    std::vector<float *> mix;
    std::vector<std::vector<float *>> parts;
};
using MixSink = std::function<void(const MixStretch &stretch)>;

// Every part's audio is multiplied by its output gains and then by scale.
void mixParts(std::vector<MixPart> &parts, const RenderSettings &settings, unsigned jobs, float scale,
              const MixSink &sink, const ProgressReport &progress = nullptr);

} // namespace k77s
