/*
 * Turns a parsed song into plug-in audio. SongPlayer converts each message's tick to a frame once
 * through TempoMap. Each playBlock then picks a block length, hands over the messages before the
 * block's end, sets the transport and runs the plug-in on zeroed buffers. The plug-in is resumed
 * in the constructor and suspended in the destructor, so blocks are played while a player lives.
 * renderSong loops until the length from renderLength is reached.
 */
#include "tools/renderer.h"

#include <algorithm>
#include <cmath>

#include "vst/midi_event.h"

namespace k77s {

uint64_t renderLength(const MidiSong &song, const TempoMap &tempo, const RenderSettings &settings)
{
    // Example: a last tick at frame 88200 with the default 2.0 s tail at 44100 Hz gives 88200 +
    // 88200 = 176400 frames.
    return tempo.frameAt(song.endTick) + uint64_t(std::llround(settings.tailSeconds * settings.sampleRate));
}

SongPlayer::SongPlayer(Plugin &plugin, const MidiSong &song, const RenderSettings &settings)
    : plugin(plugin), song(song), settings(settings), tempo(song, settings.sampleRate),
      total(renderLength(song, tempo, settings)), frames(song.messages.size()),
      buffers(size_t(plugin.effect().numOutputs), std::vector<float>(size_t(settings.blockSize), 0.0f))
{
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = tempo.frameAt(song.messages[i].tick);
    for (auto &buffer : buffers)
        outputs.push_back(buffer.data());
    events.reserve(256);
    plugin.resume();
}

SongPlayer::~SongPlayer()
{
    plugin.suspend();
}

void SongPlayer::playBlock(const AudioSink &sink)
{
    if (finished()) return;
    // The last block is cut to the frames left, so position stops exactly at total.
    uint64_t end = position + std::min<uint64_t>(uint64_t(settings.blockSize), total - position);
    if (settings.splitAtEvents) {
        // The block ends where the first event after its start falls.
        size_t later = next;
        // Messages at or before the block start go into this block anyway, so they cannot cut it.
        // With messages at frames 0 and 300 and a 512-frame block from 0, the block ends at 300.
        while (later < frames.size() && frames[later] <= position)
            ++later;
        if (later < frames.size() && frames[later] < end) end = frames[later];
    }
    const int32_t count = int32_t(end - position);
    events.clear();
    for (; next < frames.size() && frames[next] < position + uint64_t(count); ++next) {
        // The reader leaves the bytes a message does not use at 0.
        const MidiMessage &m = song.messages[next];
        // deltaFrames is the message's offset from the block start.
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
    sink(outputs.data(), int(outputs.size()), count);
    position += uint64_t(count);
}

void renderSong(Plugin &plugin, const MidiSong &song, const RenderSettings &settings, const AudioSink &sink,
                const ProgressReport &progress)
{
    SongPlayer player(plugin, song, settings);
    while (!player.finished()) {
        player.playBlock(sink);
        if (progress) progress(player.framesDone(), player.totalFrames());
    }
}

} // namespace k77s
