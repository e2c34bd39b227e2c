/*
 * Drives two TestHost instances in lockstep, one on the shipped plug-in and one on the reference
 * plug-in, forwarding each dispatch, parameter, MIDI and event call to the shipped one first and
 * then to the reference one. Nothing is compared while the calls happen; only the results are
 * compared afterwards. renderBlock prefills both sides' buffers with the same filler a margin past
 * the block, renders, then reports the first frame whose bits differ, while keeping running counts
 * of compared and sounding frames. compareParameters reads indices one beyond each end of the
 * parameter range, and comparePrograms selects each program through the shared dispatch before
 * reusing compareParameters.
 */
#include "tests/equality/plugin_pair.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace equality {

namespace {

// Frames past each block that are prefilled and compared, so a write beyond the block's end shows
// up as a difference.
constexpr int kMargin = 16;
// The buffers are sized once to this, and renderBlock fills frames + kMargin of them, so blocks
// must stay at or below 4096 frames.
constexpr int kMostFrames = 4096 + kMargin;
constexpr int kNumPrograms = 128;
constexpr int kNumParams = 100;

// Compares representations, not values: 0.0f and -0.0f differ here although operator== calls them
// equal, and a NaN matches a NaN of the same bits although operator== never does.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

std::string referencePluginPath()
{
    if (const char *fromEnvironment = std::getenv("K77S_REFERENCE_PLUGIN")) return fromEnvironment;
    return "";
}

int countFromEnvironment(const char *name, int fallback)
{
    const char *text = std::getenv(name);
    // An empty variable counts as unset; atoi turns non-numeric text into 0, so "abc" gives 0
    // rather than fallback.
    return text && *text ? std::atoi(text) : fallback;
}

// Both plug-ins are loaded and instantiated here; loaded() reports whether both effect records
// exist.
PluginPair::PluginPair() : shipped(testhost::pluginPath()), reference(referencePluginPath())
{
    for (int side = 0; side < 2; ++side) {
        shippedOut[side].resize(kMostFrames);
        referenceOut[side].resize(kMostFrames);
    }
}

void PluginPair::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt)
{
    shipped.dispatch(opcode, index, value, ptr, opt);
    reference.dispatch(opcode, index, value, ptr, opt);
}

void PluginPair::setParameter(VstInt32 index, float value)
{
    shipped.setParameter(index, value);
    reference.setParameter(index, value);
}

void PluginPair::midi(unsigned char status, unsigned char data1, unsigned char data2, VstInt32 deltaFrames)
{
    shipped.midi(status, data1, data2, deltaFrames);
    reference.midi(status, data1, data2, deltaFrames);
}

void PluginPair::sendEvents()
{
    shipped.sendEvents();
    reference.sendEvents();
}

std::string PluginPair::renderBlock(VstInt32 frames)
{
    // The same junk on both sides, also a little beyond the block: a write
    // past its end shows as a difference.
    const size_t touched = static_cast<size_t>(frames > 0 ? frames : 0) + kMargin;
    for (int side = 0; side < 2; ++side) {
        std::fill(shippedOut[side].begin(), shippedOut[side].begin() + touched, 1234.5f);
        std::fill(referenceOut[side].begin(), referenceOut[side].begin() + touched, 1234.5f);
    }
    shipped.processBlock(shippedOut[0].data(), shippedOut[1].data(), frames);
    reference.processBlock(referenceOut[0].data(), referenceOut[1].data(), frames);
    // A zero or negative count adds nothing to the counters, but the margin frames are still
    // compared: frames -5 gives written 0 and compares frames 0..15, which must both still hold
    // the filler.
    const int written = frames > 0 ? frames : 0;
    compared += written;
    for (int frame = 0; frame < written; ++frame)
        sounding += referenceOut[0][frame] != 0.0f || referenceOut[1][frame] != 0.0f;
    // Frames are scanned in order with left before right, so the message names the earliest
    // differing frame.
    for (int frame = 0; frame < written + kMargin; ++frame)
        for (int side = 0; side < 2; ++side)
            if (!sameBits(shippedOut[side][frame], referenceOut[side][frame])) {
                std::ostringstream where;
                where.precision(9);
                where << (side == 0 ? "left" : "right") << " frame " << frame << " of " << frames << ": "
                      << shippedOut[side][frame] << " instead of " << referenceOut[side][frame];
                return where.str();
            }
    return "";
}

std::string PluginPair::compareParameters()
{
    // -1 and kNumParams (100) lie one past each end, so the answers to out-of-range indices must
    // match too; 102 indices in all.
    for (VstInt32 index = -1; index <= kNumParams; ++index) {
        const float shippedValue = shipped.getParameter(index);
        const float referenceValue = reference.getParameter(index);
        if (!sameBits(shippedValue, referenceValue)) {
            std::ostringstream where;
            where.precision(9);
            where << "getParameter(" << index << "): " << shippedValue << " instead of " << referenceValue;
            return where.str();
        }
    }
    return "";
}

std::string PluginPair::comparePrograms()
{
    for (VstInt32 program = 0; program < kNumPrograms; ++program) {
        // Leaves the last program checked current: 127 when all match, else the one that differed.
        dispatch(effSetProgram, 0, program);
        const std::string difference = compareParameters();
        if (!difference.empty()) return "program " + std::to_string(program) + ", " + difference;
    }
    return "";
}

} // namespace equality
