/*
 * Splits a song into per-channel parts for separate rendering. It finds the channels that carry
 * note-ons, copies the song keeping only one channel's messages, and looks up a track name for the
 * channel to turn into a stem file name. Channels are numbered 1..16 throughout.
 */
#include "tools/song_parts.h"

#include <cctype>

namespace k77s {

namespace {

bool isNoteOn(const MidiMessage &message)
{
    // A note on with velocity 0 acts as a note off, so it does not count.
    return (message.bytes[0] & 0xF0) == 0x90 && message.bytes[2] != 0;
}

int channelOf(const MidiMessage &message)
{
    return (message.bytes[0] & 0x0F) + 1;
}

constexpr size_t kLongestStemName = 40;

} // namespace

std::vector<int> channelsWithNotes(const MidiSong &song)
{
    // Index 0 stays unused, so channels 1..16 index the array directly.
    bool used[17] = {};
    for (const MidiMessage &message : song.messages)
        if (isNoteOn(message)) used[channelOf(message)] = true;
    std::vector<int> channels;
    for (int channel = 1; channel <= 16; ++channel)
        if (used[channel]) channels.push_back(channel);
    return channels;
}

MidiSong channelPart(const MidiSong &song, int channel)
{
    // The copy keeps every field of the song; only the message list is rebuilt.
    MidiSong part = song;
    part.messages.clear();
    for (const MidiMessage &message : song.messages)
        if (channelOf(message) == channel) part.messages.push_back(message);
    return part;
}

std::string channelTrackName(const MidiSong &song, int channel)
{
    for (const MidiMessage &message : song.messages)
        if (isNoteOn(message) && channelOf(message) == channel)
            return message.track < song.trackNames.size() ? song.trackNames[message.track] : std::string();
    return "";
}

std::string stemFileName(int channel, const std::string &trackName)
{
    // Single digits are zero-padded so stems sort by channel: 2 gives ch02.
    std::string name = channel < 10 ? "ch0" : "ch";
    name += std::to_string(channel);
    std::string words;
    for (char c : trackName) {
        unsigned char byte = static_cast<unsigned char>(c);
        // Each run of characters other than ASCII letters and digits becomes one hyphen, never a
        // leading one. "Bass Line!" gives "bass-line-", trimmed below to ch02-bass-line.wav.
        if (std::isalnum(byte) && byte < 0x80)
            words += char(std::tolower(byte));
        else if (!words.empty() && words.back() != '-')
            words += '-';
        // The cut at 40 characters can leave a trailing hyphen, which the loop below removes.
        if (words.size() >= kLongestStemName) break;
    }
    while (!words.empty() && words.back() == '-')
        words.pop_back();
    if (!words.empty()) name += "-" + words;
    return name + ".wav";
}

} // namespace k77s
