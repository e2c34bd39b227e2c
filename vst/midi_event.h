// MIDI event records as a host hands them over, for our own host code
// (the command-line tool, tests and benchmarks).
#pragma once

#include <cstddef>
#include <vector>

#include "vst/aeffect.h"

inline VstMidiEvent makeMidiEvent(unsigned char status, unsigned char data1, unsigned char data2,
                                  VstInt32 deltaFrames = 0)
{
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.deltaFrames = deltaFrames;
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(data1);
    event.midiData[2] = static_cast<char>(data2);
    return event;
}

// One event handed over on its own.
struct SingleEventList {
    explicit SingleEventList(const VstMidiEvent &midiEvent) : event(midiEvent)
    {
        list.numEvents = 1;
        list.events[0] = reinterpret_cast<VstEvent *>(&event);
    }
    SingleEventList(const SingleEventList &) = delete;
    SingleEventList &operator=(const SingleEventList &) = delete;

    VstMidiEvent event;
    VstEvents list{};
};

// Several events handed over together. The list points into the events it
// was filled from, and keeps its storage from one block to the next.
class MidiEventList {
public:
    VstEvents *fill(const std::vector<VstMidiEvent> &events)
    {
        // VstEvents declares room for two pointers; make room for all of them.
        storage.assign(sizeof(VstEvents) + events.size() * sizeof(VstEvent *), 0);
        auto *list = reinterpret_cast<VstEvents *>(storage.data());
        list->numEvents = static_cast<VstInt32>(events.size());
        for (size_t i = 0; i < events.size(); ++i)
            list->events[i] = reinterpret_cast<VstEvent *>(const_cast<VstMidiEvent *>(&events[i]));
        return list;
    }

private:
    std::vector<unsigned char> storage;
};
