/*
 * Implements the test host's side of the conversation. The constructor loads the library and
 * creates one instance whose record later calls act on. The callback logs every request before
 * answering a fixed set of them. The MIDI helpers only queue events, which sendEvents hands over
 * in a single effProcessEvents. render and processBlock drive audio through processReplacing with
 * output buffers only, and setSampleRate keeps the rate that the callback reports in step with the
 * one sent to the plug-in.
 */
#include "tests/host/test_host.h"

#include <cstdlib>

namespace testhost {

std::string pluginPath()
{
    if (const char *fromEnvironment = std::getenv("K77S_PLUGIN")) return fromEnvironment;
    return K77S_PLUGIN_FILE;
}

TestHost::TestHost(const std::string &path, VstIntPtr versionAnswer, const char *entryName)
    : library(path), versionAnswer(versionAnswer)
{
    // Stays null when the library lacks the entry point, which leaves effect() null for the test
    // to check.
    effectRecord = createInstance(entryName);
}

TestHost::~TestHost()
{
    close();
}

AEffect *TestHost::createInstance(const char *entryName)
{
    VstPluginMainProc entry = library.entry(entryName);
    // Only the constructor stores its result; later instances belong to the caller.
    return entry ? vsthost::createEffect(entry, *this) : nullptr;
}

VstIntPtr TestHost::close()
{
    if (!effectRecord) return 0;
    // The record is cleared after effClose, so a second close or the destructor returns 0 without
    // dispatching again.
    const VstIntPtr answer = dispatch(effClose);
    effectRecord = nullptr;
    return answer;
}

VstIntPtr TestHost::answer(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *, float opt)
{
    // Every request is logged before it is answered, including those that arrive without an effect
    // record, for example during creation.
    log.record(HostRequest{effect != nullptr, opcode, index, value, opt});
    switch (opcode) {
    case audioMasterVersion: return versionAnswer;
    // Truncated to an integer: 44100.5 is answered as 44100.
    case audioMasterGetSampleRate: return static_cast<VstIntPtr>(rate);
    case audioMasterGetBlockSize: return 512;
    case audioMasterBeginEdit:
    case audioMasterEndEdit: return 1;
    default: return 0;
    }
}

void TestHost::midi(unsigned char status, unsigned char data1, unsigned char data2, VstInt32 deltaFrames)
{
    pendingEvents.push_back(makeMidiEvent(status, data1, data2, deltaFrames));
}

void TestHost::noteOn(int note, int velocity, VstInt32 deltaFrames, int channel)
{
    // Channel is masked to 0..15, so channel 17 sends on channel 1.
    midi(static_cast<unsigned char>(0x90 | (channel & 15)), static_cast<unsigned char>(note),
         static_cast<unsigned char>(velocity), deltaFrames);
}

void TestHost::noteOff(int note, VstInt32 deltaFrames, int channel)
{
    midi(static_cast<unsigned char>(0x80 | (channel & 15)), static_cast<unsigned char>(note), 0, deltaFrames);
}

void TestHost::controller(int number, int value, int channel)
{
    midi(static_cast<unsigned char>(0xB0 | (channel & 15)), static_cast<unsigned char>(number),
         static_cast<unsigned char>(value));
}

void TestHost::pitchBend(int value, int channel)
{
    // The 14-bit value is split low 7 bits then high 7 bits: 8192 becomes 0x00, 0x40.
    midi(static_cast<unsigned char>(0xE0 | (channel & 15)), static_cast<unsigned char>(value & 0x7f),
         static_cast<unsigned char>((value >> 7) & 0x7f));
}

VstIntPtr TestHost::sendEvents()
{
    // Nothing is dispatched for an empty queue, and the call returns 0.
    if (pendingEvents.empty()) return 0;
    const VstIntPtr result = dispatch(effProcessEvents, 0, 0, eventList.fill(pendingEvents));
    pendingEvents.clear();
    return result;
}

void TestHost::processBlock(float *left, float *right, VstInt32 frames)
{
    float *outputs[2] = {left, right};
    // No input buffers are passed; only the two outputs.
    processReplacing(nullptr, outputs, frames);
}

StereoBuffer TestHost::render(int frames, int blockSize)
{
    StereoBuffer out;
    out.left.assign(static_cast<size_t>(frames), 0.0f);
    out.right.assign(static_cast<size_t>(frames), 0.0f);
    sendEvents();
    for (int done = 0; done < frames; done += blockSize) {
        // The last block takes what remains: 1000 frames at 512 render as 512 then 488.
        const int count = frames - done < blockSize ? frames - done : blockSize;
        processBlock(out.left.data() + done, out.right.data() + done, count);
    }
    return out;
}

void TestHost::setSampleRate(float newRate)
{
    rate = newRate;
    // The rate is stored first, so an audioMasterGetSampleRate asked during this call already gets
    // the new value.
    dispatch(effSetSampleRate, 0, 0, nullptr, newRate);
}

} // namespace testhost
