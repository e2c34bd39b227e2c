/*
 * Writes rendered audio as a WAV file through libsndfile, on the descriptor taken from
 * PendingOutput. write takes channel-major blocks like those a SongPlayer sink receives,
 * interleaves them, and tracks the peak level and the count of samples beyond full scale for
 * integer formats. finish closes the file and commits the output only when the close succeeds; the
 * destructor alone just closes.
 */
#include "tools/wav_output.h"

#include <cmath>
#include <sndfile.h>

#include "tools/tool_error.h"

namespace k77s {

// Unknown names return false and leave format unchanged.
bool sampleFormatFromName(const std::string &name, SampleFormat &format)
{
    struct Row {
        const char *name;
        SampleFormat format;
    };
    static const Row rows[] = {
        {"pcm16", SampleFormat::pcm16}, {"pcm24", SampleFormat::pcm24}, {"float", SampleFormat::float32}};
    for (const Row &row : rows)
        if (name == row.name) {
            format = row.format;
            return true;
        }
    return false;
}

WavOutput::WavOutput(const std::string &path, uint32_t sampleRate, int channels, SampleFormat format)
    : pending(path), integerFormat(format != SampleFormat::float32)
{
    SF_INFO info{};
    info.samplerate = int(sampleRate);
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (format == SampleFormat::pcm16   ? SF_FORMAT_PCM_16
                                   : format == SampleFormat::pcm24 ? SF_FORMAT_PCM_24
                                                                   : SF_FORMAT_FLOAT);
    // SF_TRUE makes libsndfile close the descriptor itself in sf_close.
    file = sf_open_fd(pending.releaseFd(), SFM_WRITE, &info, SF_TRUE);
    // sf_strerror(nullptr) reports the error of the last failed open.
    if (!file) throw ToolError(path, std::string("cannot write WAV: ") + sf_strerror(nullptr));
    // The peak chunk of float files carries the time of writing: without it
    // the same song gives the same bytes every time.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    // Integer files saturate instead of wrapping around when the mix goes over full scale.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Float samples in -1..1 map to full scale of the integer formats.
    sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
}

WavOutput::~WavOutput()
{
    if (file) sf_close(file);
}

void WavOutput::write(float *const *channels, int channelCount, int32_t frames)
{
    // The buffer is reused across calls, so a steady block size does not reallocate.
    interleaved.resize(size_t(frames) * size_t(channelCount));
    for (int32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channelCount; ++c) {
            float value = channels[c][i];
            float level = std::fabs(value);
            if (level > peakLevel) peakLevel = level;
            // Counts individual samples, not frames, above 1.0. Float files store such samples as
            // they are, so they are not counted there.
            if (integerFormat && level > 1.0f) ++clipped;
            // Frame i, channel c goes to i × channelCount + c.
            interleaved[size_t(i) * size_t(channelCount) + size_t(c)] = value;
        }
    if (sf_writef_float(file, interleaved.data(), frames) != frames)
        throw ToolError(pending.target(), std::string("write error: ") + sf_strerror(file));
    frameCount += uint64_t(frames);
}

void WavOutput::finish()
{
    int result = sf_close(file);
    // Cleared before any throw so the destructor does not close the file a second time.
    file = nullptr;
    if (result != 0) throw ToolError(pending.target(), std::string("write error: ") + sf_error_number(result));
    pending.commit();
}

} // namespace k77s
