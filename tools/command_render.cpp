// k77s render: a MIDI song through the plug-in into a WAV file.
#include <chrono>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "tools/commands.h"
#include "tools/fx_files.h"
#include "tools/midi_file.h"
#include "tools/plugin_setup.h"
#include "tools/renderer.h"
#include "tools/tool_error.h"
#include "tools/wav_output.h"

namespace k77s {

namespace {

struct RenderOptions {
    std::string songPath;
    std::string outputPath;
    std::string pluginPath = defaultPluginPath();
    SetupRequest setup;
    uint32_t sampleRate = 44100;
    int32_t blockSize = 512;
    double tailSeconds = 2.0;
    std::string formatName = "pcm16";
    bool fixedBlocks = false;
};

class ProgressBar {
public:
    explicit ProgressBar(uint32_t rate) : sampleRate(rate), visible(isatty(STDERR_FILENO) == 1) {}

    void update(uint64_t done, uint64_t total)
    {
        if (!visible) return;
        int percent = total ? int(done * 100 / total) : 100;
        if (percent == lastPercent) return;
        lastPercent = percent;
        const int width = 32;
        std::string bar(size_t(percent * width / 100), '#');
        bar.resize(width, '.');
        std::fprintf(stderr, "\r[%s] %3d%%  %.1f / %.1f s", bar.c_str(), percent, double(done) / sampleRate,
                     double(total) / sampleRate);
        std::fflush(stderr);
    }
    void close()
    {
        if (visible && lastPercent >= 0) std::fprintf(stderr, "\r\033[K");
    }

private:
    uint32_t sampleRate;
    bool visible;
    int lastPercent = -1;
};

void runRender(const RenderOptions &options)
{
    SampleFormat format;
    if (!sampleFormatFromName(options.formatName, format))
        throw ToolError("--format " + options.formatName, "expected pcm16, pcm24 or float");
    // Every input is read and checked before the plug-in is loaded or anything is written.
    MidiSong song = readMidiFile(options.songPath);
    const PluginSetup setup = readPluginSetup(options.setup, BankOption::bankOnly);

    RenderSettings render;
    render.sampleRate = options.sampleRate;
    render.blockSize = options.blockSize;
    render.tailSeconds = options.tailSeconds;
    render.splitAtEvents = !options.fixedBlocks;
    TempoMap tempo(song, render.sampleRate);
    const uint64_t totalFrames = renderLength(song, tempo, render);
    if (double(totalFrames) / render.sampleRate > kMaxRenderSeconds)
        throw ToolError(options.songPath, "the song lasts " +
                                              std::to_string(int(totalFrames / render.sampleRate / 3600)) +
                                              " hours; longer than this tool renders");

    Plugin plugin(options.pluginPath, float(render.sampleRate), render.blockSize);
    applyPluginSetup(plugin, setup);

    WavOutput wav(options.outputPath, render.sampleRate, plugin.effect().numOutputs, format);
    ProgressBar bar(render.sampleRate);
    auto started = std::chrono::steady_clock::now();
    renderSong(
        plugin, song, render,
        [&](float *const *channels, int count, int32_t frames) { wav.write(channels, count, frames); },
        [&](uint64_t done, uint64_t total) { bar.update(done, total); });
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    wav.finish();
    bar.close();

    double audioSeconds = double(wav.framesWritten()) / render.sampleRate;
    std::string clipping =
        wav.clippedSamples() ? ", " + std::to_string(wav.clippedSamples()) + " samples clipped" : std::string();
    std::fprintf(stderr, "k77s: rendered %.2f s to %s in %.2f s, %.0fx real time (peak %.2f%s)\n", audioSeconds,
                 options.outputPath.c_str(), wallSeconds, wallSeconds > 0 ? audioSeconds / wallSeconds : 0.0,
                 double(wav.peak()), clipping.c_str());
}

} // namespace

std::function<void()> setupRender(CLI::App &command)
{
    auto options = std::make_shared<RenderOptions>();
    command.add_option("song", options->songPath, "Standard MIDI File (format 0 or 1)")->required();
    command.add_option("-o,--output", options->outputPath, "WAV file to write")->required();
    command.add_option("--plugin", options->pluginPath, "VST 2.4 instrument (default: ChiptopiaK77S.so beside k77s)");
    auto *bank = command.add_option("--bank", options->setup.bankPath, "bank file (.fxb) to load first");
    command.add_option("--preset", options->setup.presetPath, "program file (.fxp) to load into the current program")
        ->excludes(bank);
    command.add_option("--program", options->setup.program, "program to select")->check(CLI::Range(0, 1 << 20));
    command.add_option("--set", options->setup.settings, "NAME_OR_INDEX=VALUE: set a parameter (repeatable)")
        ->allow_extra_args(false);
    command.add_option("--rate", options->sampleRate, "sample rate in Hz")->check(CLI::Range(8000, 384000));
    command.add_option("--block", options->blockSize, "block size in frames")->check(CLI::Range(1, 8192));
    command.add_option("--tail", options->tailSeconds, "seconds rendered after the song ends")
        ->check(CLI::Range(0.0, 600.0));
    command.add_option("--format", options->formatName, "pcm16, pcm24 or float");
    command.add_flag("--fixed-blocks", options->fixedBlocks,
                     "hand events over in whole blocks with their deltaFrames, as most hosts do, instead of "
                     "cutting blocks where events fall");
    return [options] { runRender(*options); };
}

} // namespace k77s
