/*
 * Renders several parts of a song, each with its own plug-in and SongPlayer, in stretches of up to
 * kStretchFrames frames and sums them into one mix. For each stretch, forEachInParallel has every
 * PartRun fill its pending buffers. The calling thread then adds the parts channel by channel in
 * part order and passes pointers to the mix and to each part's samples to the sink. Afterwards
 * each PartRun drops the frames just delivered and keeps any overshoot for the next stretch.
 */
#include "tools/part_mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

#include "tools/tool_error.h"

namespace k77s {

namespace {

// Parts are rendered this far ahead of the mix at a time: long enough that
// starting the threads costs nothing, short enough to keep memory small.
constexpr uint64_t kStretchFrames = 131072;

// One part being played: what its plug-in has rendered beyond the mix so far.
class PartRun {
public:
    PartRun(MixPart &part, const RenderSettings &settings, float scale)
        : player(*part.plugin, part.song, settings), gains(part.outputGains), scale(scale),
          pending(size_t(player.channelCount()))
    {
        // The extra block leaves room for fill's overshoot, since its last block can run past the
        // frames asked for, so the buffers need not reallocate.
        for (auto &channel : pending)
            channel.reserve(size_t(kStretchFrames + uint64_t(settings.blockSize)));
    }

    const SongPlayer &song() const { return player; }
    float *channel(int c) { return pending[size_t(c)].data(); }

    // Plays blocks until the part holds at least frames frames.
    void fill(uint64_t frames)
    {
        // Only channel 0 is measured, since each block appends the same number of samples to every
        // channel.
        while (pending[0].size() < frames && !player.finished())
            player.playBlock([&](float *const *channels, int count, int32_t blockFrames) {
                for (int c = 0; c < count; ++c) {
                    // outputGains must hold at least one gain for each channel the player hands
                    // over.
                    const float gain = gains[size_t(c)];
                    std::vector<float> &out = pending[size_t(c)];
                    for (int32_t i = 0; i < blockFrames; ++i)
                        out.push_back(channels[c][i] * gain * scale);
                }
            });
    }

    void consume(uint64_t frames)
    {
        for (auto &channel : pending)
            channel.erase(channel.begin(), channel.begin() + std::ptrdiff_t(frames));
    }

private:
    SongPlayer player;
    std::vector<float> gains;
    float scale;
    std::vector<std::vector<float>> pending;
};

// Runs work(0..count) on up to jobs threads, this one included.
void forEachInParallel(size_t count, unsigned jobs, const std::function<void(size_t)> &work)
{
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
        try {
            // The shared counter gives each index to exactly one thread; work for one index must
            // not touch data another index uses.
            for (size_t i; (i = next++) < count;)
                work(i);
        } catch (...) {
            std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) failure = std::current_exception();
            // Setting next to count stops every thread from taking more indices after the first
            // failure; only that first exception is kept and rethrown once all threads are joined.
            next = count;
        }
    };
    std::vector<std::thread> helpers;
    // With jobs 0 or 1, or a single item, no helper starts and all work runs on the calling
    // thread.
    for (size_t t = 1; t < std::min<size_t>(jobs, count); ++t)
        helpers.emplace_back(worker);
    worker();
    for (std::thread &helper : helpers)
        helper.join();
    if (failure) std::rethrow_exception(failure);
}

} // namespace

std::vector<float> partOutputGains(double gainDb, double pan, int channelCount)
{
    const double gain = std::pow(10.0, gainDb / 20.0);
    std::vector<float> gains(static_cast<size_t>(channelCount), static_cast<float>(gain));
    if (channelCount >= 2) {
        // With pan 0.5 the left channel gets gain * 0.5 and the right the full gain; at -6 dB the
        // gain itself is about 0.501.
        gains[0] = float(gain * std::min(1.0, 1.0 - pan));
        gains[1] = float(gain * std::min(1.0, 1.0 + pan));
    }
    return gains;
}

void mixParts(std::vector<MixPart> &parts, const RenderSettings &settings, unsigned jobs, float scale,
              const MixSink &sink, const ProgressReport &progress)
{
    // With no parts the sink and progress are never called.
    if (parts.empty()) return;
    std::vector<std::unique_ptr<PartRun>> runs;
    for (MixPart &part : parts)
        runs.push_back(std::make_unique<PartRun>(part, settings, scale));
    const int channelCount = runs[0]->song().channelCount();
    const uint64_t total = runs[0]->song().totalFrames();
    // Summing needs equal shapes, so each part is compared with the first.
    for (const auto &run : runs)
        if (run->song().channelCount() != channelCount || run->song().totalFrames() != total)
            throw ToolError("", "the parts differ in their outputs or their length");

    std::vector<std::vector<float>> mix(static_cast<size_t>(channelCount), std::vector<float>(kStretchFrames));
    MixStretch stretch;
    stretch.channelCount = channelCount;
    for (auto &channel : mix)
        stretch.mix.push_back(channel.data());
    stretch.parts.resize(runs.size());
    for (uint64_t done = 0; done < total;) {
        // The last stretch is shorter: a total of 300000 frames gives 131072, 131072 and 37856.
        const uint64_t frames = std::min(kStretchFrames, total - done);
        // Only rendering runs in parallel; the sum below runs on this thread in fixed order, so
        // float rounding is the same whatever jobs is.
        forEachInParallel(runs.size(), jobs, [&](size_t part) { runs[part]->fill(frames); });
        for (int c = 0; c < channelCount; ++c) {
            float *sum = mix[size_t(c)].data();
            // The first part is copied, not added to zero, so that a part
            // alone comes out bit for bit, negative zeros included.
            std::copy_n(runs[0]->channel(c), frames, sum);
            for (size_t part = 1; part < runs.size(); ++part) {
                const float *samples = runs[part]->channel(c);
                for (uint64_t i = 0; i < frames; ++i)
                    sum[i] += samples[i];
            }
        }
        for (size_t part = 0; part < runs.size(); ++part) {
            // The part pointers lead into each PartRun's pending buffers and are valid only until
            // consume below, so the sink must copy what it keeps.
            stretch.parts[part].clear();
            for (int c = 0; c < channelCount; ++c)
                stretch.parts[part].push_back(runs[part]->channel(c));
        }
        stretch.frames = int32_t(frames);
        sink(stretch);
        for (auto &run : runs)
            run->consume(frames);
        done += frames;
        if (progress) progress(done, total);
    }
}

} // namespace k77s
