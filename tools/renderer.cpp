#include "tools/renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vst/midi_event.h"

namespace k77s {

uint64_t renderLength(const MidiSong &song, const TempoMap &tempo, const RenderSettings &settings)
{
    return tempo.frameAt(song.endTick) + uint64_t(std::llround(settings.tailSeconds * settings.sampleRate));
}

void renderSong(Plugin &plugin, const MidiSong &song, const RenderSettings &settings, const AudioSink &sink,
                const ProgressReport &progress)
{
    TempoMap tempo(song, settings.sampleRate);
    const uint64_t total = renderLength(song, tempo, settings);
    const int channelCount = plugin.effect().numOutputs;
    const size_t block = size_t(settings.blockSize);

    std::vector<uint64_t> frames(song.messages.size());
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = tempo.frameAt(song.messages[i].tick);

    std::vector<std::vector<float>> buffers(size_t(channelCount), std::vector<float>(block, 0.0f));
    std::vector<float *> outputs;
    for (auto &buffer : buffers)
        outputs.push_back(buffer.data());
    std::vector<VstMidiEvent> events;
    events.reserve(256);

    plugin.resume();
    size_t next = 0;
    for (uint64_t position = 0; position < total;) {
        uint64_t end = position + std::min<uint64_t>(block, total - position);
        if (settings.splitAtEvents) {
            // The block ends where the first event after its start falls.
            size_t later = next;
            while (later < frames.size() && frames[later] <= position)
                ++later;
            if (later < frames.size() && frames[later] < end) end = frames[later];
        }
        const int32_t count = int32_t(end - position);
        events.clear();
        for (; next < frames.size() && frames[next] < position + uint64_t(count); ++next) {
            // The reader leaves the bytes a message does not use at 0.
            const MidiMessage &m = song.messages[next];
            events.push_back(makeMidiEvent(m.bytes[0], m.bytes[1], m.bytes[2], VstInt32(frames[next] - position)));
        }
        double seconds = double(position) / settings.sampleRate;
        plugin.transport.samplePosition = double(position);
        plugin.transport.quarterPosition = tempo.quarterAtSeconds(seconds);
        plugin.transport.tempo = tempo.tempoAtSeconds(seconds);
        plugin.sendMidi(events);
        for (auto &buffer : buffers)
            std::fill(buffer.begin(), buffer.begin() + count, 0.0f);
        plugin.process(outputs.data(), count);
        sink(outputs.data(), channelCount, count);
        position += uint64_t(count);
        if (progress) progress(position, total);
    }
    plugin.suspend();
}

} // namespace k77s
