// Two plug-in files played side by side by one deterministic host: the
// shipped instrument and the reference one. Every call goes to both, and
// everything a host can observe is compared bit for bit.
#pragma once

#include <string>
#include <vector>

#include "tests/host/test_host.h"

namespace equality {

// $K77S_REFERENCE_PLUGIN, else the path compiled in.
std::string referencePluginPath();

// How many random hosts, sweep values, ...: $name when set, else fallback.
int countFromEnvironment(const char *name, int fallback);

class PluginPair {
public:
    PluginPair();
    bool loaded() const { return shipped.effect() && reference.effect(); }

    void dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void *ptr = nullptr, float opt = 0.0f);
    void setParameter(VstInt32 index, float value);
    void midi(unsigned char status, unsigned char data1, unsigned char data2, VstInt32 deltaFrames = 0);
    void sendEvents();

    // Renders one block of frames (0 and negative counts are passed on as
    // they are) into buffers prefilled with junk; an empty string when both
    // wrote the same bits, else where they differ.
    std::string renderBlock(VstInt32 frames);
    // getParameter of -1..100 on both; an empty string when all are equal.
    std::string compareParameters();
    // Every program's 100 values, as a host saving the bank reads them.
    std::string comparePrograms();

    // Frames compared so far, and how many of them sounded.
    long framesCompared() const { return compared; }
    long framesSounding() const { return sounding; }

private:
    testhost::TestHost shipped;
    testhost::TestHost reference;
    std::vector<float> shippedOut[2];
    std::vector<float> referenceOut[2];
    long compared = 0;
    long sounding = 0;
};

} // namespace equality
