/*
 * Builds Standard MIDI File bytes. Each MidiTrackWriter appends delta-timed events to its own
 * buffer, and midiFileBytes wraps the finished buffers in an MThd header and MTrk chunks. Events
 * are added with absolute ticks in non-decreasing order; the writer turns them into deltas and,
 * when running status is on, leaves out repeated channel status bytes.
 */
#include "tools/midi_writer.h"

#include <cmath>
#include <stdexcept>

#include "common/byte_order.h"

namespace k77s {

namespace {

void putVlq(std::vector<uint8_t> &out, uint32_t value)
{
    uint8_t groups[5];
    int count = 0;
    do {
        // Seven-bit groups are collected lowest first and written highest first, every one but the
        // last with bit 7 set: 200 gives 0x81 0x48.
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
}

} // namespace

void MidiTrackWriter::delta(uint64_t tick)
{
    if (tick < lastTick) throw std::logic_error("MIDI events out of time order");
    putVlq(data, uint32_t(tick - lastTick));
    lastTick = tick;
}

void MidiTrackWriter::channelMessage(uint64_t tick, uint8_t status, uint8_t data1, uint8_t data2)
{
    delta(tick);
    // The status byte is left out only when running status is on and it matches the previous
    // status; meta events set lastStatus to 0, so the next channel message always writes its
    // status.
    if (!runningStatus || status != lastStatus) data.push_back(status);
    lastStatus = status;
    data.push_back(data1 & 0x7F);
    // Masking with 0xE0 matches both 0xC0 and 0xD0, which take one data byte; every other status
    // takes two.
    if ((status & 0xE0) != 0xC0) data.push_back(data2 & 0x7F);
}

void MidiTrackWriter::noteOn(uint64_t tick, int channel, int note, int velocity)
{
    channelMessage(tick, uint8_t(0x90 | (channel & 15)), uint8_t(note), uint8_t(velocity));
}

void MidiTrackWriter::noteOff(uint64_t tick, int channel, int note)
{
    // A note on of velocity 0 keeps the running status going.
    if (runningStatus)
        channelMessage(tick, uint8_t(0x90 | (channel & 15)), uint8_t(note), 0);
    else
        channelMessage(tick, uint8_t(0x80 | (channel & 15)), uint8_t(note), 64);
}

void MidiTrackWriter::tempoMicros(uint64_t tick, uint32_t micros)
{
    delta(tick);
    lastStatus = 0;
    data.insert(data.end(), {0xFF, 0x51, 0x03, uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)});
}

void MidiTrackWriter::tempo(uint64_t tick, double quartersPerMinute)
{
    // 120 quarters a minute gives lround(60e6 / 120) = 500000 microseconds.
    tempoMicros(tick, uint32_t(std::lround(60e6 / quartersPerMinute)));
}

void MidiTrackWriter::meta(uint64_t tick, uint8_t type, const std::string &text)
{
    delta(tick);
    lastStatus = 0;
    data.push_back(0xFF);
    data.push_back(type);
    putVlq(data, uint32_t(text.size()));
    data.insert(data.end(), text.begin(), text.end());
}

void MidiTrackWriter::endOfTrack(uint64_t tick)
{
    delta(tick);
    lastStatus = 0;
    data.insert(data.end(), {0xFF, 0x2F, 0x00});
}

std::vector<uint8_t> midiFileBytes(int format, uint16_t ticksPerQuarter, const std::vector<MidiTrackWriter> &tracks)
{
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    appendBigEndian32(out, 6);
    appendBigEndian16(out, uint16_t(format));
    appendBigEndian16(out, uint16_t(tracks.size()));
    appendBigEndian16(out, ticksPerQuarter);
    for (const MidiTrackWriter &track : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        appendBigEndian32(out, uint32_t(track.bytes().size()));
        out.insert(out.end(), track.bytes().begin(), track.bytes().end());
    }
    return out;
}

} // namespace k77s
