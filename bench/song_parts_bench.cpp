// Speed of k77s playing the demo song in parts, one instance of the built
// plug-in per MIDI channel, on one thread and on several: "x_real_time" is
// seconds of song per second of rendering (the mix is formed, not written).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tools/file_io.h"
#include "tools/fx_files.h"
#include "tools/midi_file.h"
#include "tools/part_mixer.h"
#include "tools/plugin_setup.h"
#include "tools/song_parts.h"

namespace {

void DemoSongInParts(benchmark::State &state)
{
    const unsigned jobs = unsigned(state.range(0));
    const k77s::MidiSong song = k77s::readMidiFile(K77S_DEMO_SONG);
    const k77s::FxBank bank = k77s::parseFxBank(k77s::readWholeFile(K77S_DEMO_BANK), K77S_DEMO_BANK);
    k77s::RenderSettings settings;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<k77s::MixPart> parts;
        for (int channel : k77s::channelsWithNotes(song)) {
            k77s::MixPart part;
            part.plugin = std::make_unique<k77s::Plugin>(K77S_PLUGIN, float(settings.sampleRate), settings.blockSize);
            k77s::loadBank(*part.plugin, bank, K77S_DEMO_BANK);
            part.song = k77s::channelPart(song, channel);
            part.outputGains = k77s::partOutputGains(0.0, 0.0, part.plugin->effect().numOutputs);
            parts.push_back(std::move(part));
        }
        state.ResumeTiming();
        uint64_t frames = 0;
        k77s::mixParts(parts, settings, jobs, 1.0f,
                       [&](const k77s::MixStretch &stretch) { frames += uint64_t(stretch.frames); });
        seconds += double(frames) / settings.sampleRate;
    }
    state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(DemoSongInParts)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
