// Plays a song through a plug-in: each MIDI message goes to the plug-in in
// the block where its frame falls, with its offset in the block as
// deltaFrames, and the audio goes block by block to the sink.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/midi_file.h"
#include "tools/plugin_host.h"
#include "tools/tempo_map.h"

namespace k77s {

struct RenderSettings {
    uint32_t sampleRate = 44100;
    int32_t blockSize = 512;
    double tailSeconds = 2.0;
    // Cut blocks where events fall so that each reaches the plug-in at the
    // start of a block (deltaFrames 0): exact timing even for plug-ins that
    // only honour deltaFrames for some events. Off, events go over in whole
    // blocks with their deltaFrames, as most hosts hand them over.
    bool splitAtEvents = true;
};

// Longest render accepted; a longer song is taken as a damaged file.
constexpr double kMaxRenderSeconds = 6 * 3600.0;

// Receives channel-major blocks: channels[c][0..frames).
using AudioSink = std::function<void(float *const *channels, int channelCount, int32_t frames)>;
using ProgressReport = std::function<void(uint64_t framesDone, uint64_t framesTotal)>;

// Frames the song occupies, its tail included.
uint64_t renderLength(const MidiSong &song, const TempoMap &tempo, const RenderSettings &settings);

// Plays a song through a plug-in one block at a time, so that several
// plug-ins can play side by side. The blocks are the same however the
// playing is paced.
class SongPlayer {
public:
    SongPlayer(Plugin &plugin, const MidiSong &song, const RenderSettings &settings);
    ~SongPlayer();
    SongPlayer(const SongPlayer &) = delete;
    SongPlayer &operator=(const SongPlayer &) = delete;

    uint64_t totalFrames() const { return total; }
    uint64_t framesDone() const { return position; }
    bool finished() const { return position >= total; }
    int channelCount() const { return int(outputs.size()); }

    // Renders the next block (nothing once finished) and hands it to the sink.
    void playBlock(const AudioSink &sink);

private:
    Plugin &plugin;
    const MidiSong &song;
    RenderSettings settings;
    TempoMap tempo;
    uint64_t total;
    std::vector<uint64_t> frames; // the frame of each message
    std::vector<std::vector<float>> buffers;
    std::vector<float *> outputs;
    std::vector<VstMidiEvent> events;
    uint64_t position = 0;
    size_t next = 0; // the first message not yet handed over
};

void renderSong(Plugin &plugin, const MidiSong &song, const RenderSettings &settings, const AudioSink &sink,
                const ProgressReport &progress = nullptr);

} // namespace k77s
