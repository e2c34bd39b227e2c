// A song split by MIDI channel: each channel that carries notes is a part,
// played by its own instance of the plug-in.
#pragma once

#include <string>
#include <vector>

#include "tools/midi_file.h"

namespace k77s {

// Channels 1..16 that have at least one note on, in ascending order.
std::vector<int> channelsWithNotes(const MidiSong &song);

// The song with only the messages of one channel (1..16); tempo and length
// stay those of the whole song, so every part lasts as long.
MidiSong channelPart(const MidiSong &song, int channel);

// The name of the first track that plays notes on the channel; empty when
// that track has none.
std::string channelTrackName(const MidiSong &song, int channel);

// "ch02-bass-line.wav": the channel and the track name made safe as a file name.
std::string stemFileName(int channel, const std::string &trackName);

} // namespace k77s
