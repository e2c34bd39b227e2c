// k77s render: a MIDI song through the plug-in into a WAV file. Each MIDI
// channel that carries notes is a part with its own plug-in instance; the
// parts are mixed, and may be written as stems beside the mix.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "tools/commands.h"
#include "tools/midi_file.h"
#include "tools/part_file.h"
#include "tools/part_mixer.h"
#include "tools/plugin_setup.h"
#include "tools/progress_line.h"
#include "tools/renderer.h"
#include "tools/song_parts.h"
#include "tools/tool_error.h"
#include "tools/wav_output.h"

namespace k77s {

namespace {

struct RenderOptions {
    std::string songPath;
    std::string outputPath;
    std::string pluginPath = defaultPluginPath();
    SetupRequest setup;
    std::string partsPath;
    // 0 renders every channel that carries notes; 1..16 renders that channel alone.
    int channel = 0; // 0: every channel
    std::string stemsFolder;
    // hardware_concurrency may report 0, so the default is at least 1.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    double normalizeDb = 0.0;
    // Set only by the --normalize option's callback; normalizeDb is ignored while this stays
    // false.
    bool normalize = false;
    uint32_t sampleRate = 44100;
    int32_t blockSize = 512;
    double tailSeconds = 2.0;
    std::string formatName = "pcm16";
    // When true, events are handed over in whole blocks instead of splitting blocks at event
    // times.
    bool fixedBlocks = false;
};

// One part as planned from the inputs, before any plug-in is loaded.
struct PartPlan {
    int channel = 1;
    std::string stemName;
    MidiSong song;
    PluginSetup setup;
    // When several part-file entries name this channel, the last one wins.
    PartEntry entry; // the part file's entry, or the defaults
};

// First every part-file entry and any --channel are checked against the channels that carry notes,
// so a mistake throws before any plug-in loads. Then one plan is made for each such channel, kept
// in channel order. For example, with notes on 2 and 10 and --channel 10, the result is one plan,
// for channel 10. Each plan's setup merges the command line with its entry and allows banks only.
std::vector<PartPlan> planParts(const RenderOptions &options, const MidiSong &song)
{
    std::vector<PartEntry> entries;
    if (!options.partsPath.empty()) entries = readPartFile(options.partsPath);
    const std::vector<int> channels = channelsWithNotes(song);
    auto carriesNotes = [&](int channel) {
        return std::find(channels.begin(), channels.end(), channel) != channels.end();
    };
    for (const PartEntry &entry : entries)
        if (!carriesNotes(entry.channel))
            throw ToolError(entry.place,
                            "channel " + std::to_string(entry.channel) + " carries no notes in " + options.songPath);
    if (options.channel != 0 && !carriesNotes(options.channel))
        throw ToolError(options.songPath, "channel " + std::to_string(options.channel) + " carries no notes");

    std::vector<PartPlan> plans;
    auto addPart = [&](int channel, MidiSong partSong) {
        PartPlan plan;
        plan.channel = channel;
        plan.stemName = stemFileName(channel, channelTrackName(song, channel));
        plan.song = std::move(partSong);
        for (const PartEntry &entry : entries)
            if (entry.channel == channel) plan.entry = entry;
        plan.setup = readPluginSetup(partRequest(options.setup, plan.entry), BankOption::bankOnly);
        plans.push_back(std::move(plan));
    };
    // Any part entry or --channel would already have thrown here, since no channel carries notes,
    // so this part uses the defaults.
    if (channels.empty()) {
        // A song without notes still renders, as silence of its length.
        addPart(1, song);
    } else {
        for (int channel : channels)
            if (options.channel == 0 || options.channel == channel) addPart(channel, channelPart(song, channel));
    }
    return plans;
}

// Makes one fresh plug-in instance per plan, in plan order. Each gets its setup first and then its
// entry's parameter settings, so those settings override the bank or program. The output gains
// come from the entry's gain and pan, sized to the plug-in's output count.
std::vector<MixPart> loadParts(const RenderOptions &options, const std::vector<PartPlan> &plans,
                               const RenderSettings &render)
{
    std::vector<MixPart> parts;
    for (const PartPlan &plan : plans) {
        MixPart part;
        part.plugin = std::make_unique<Plugin>(options.pluginPath, float(render.sampleRate), render.blockSize);
        applyPluginSetup(*part.plugin, plan.setup);
        for (const ParameterSetting &setting : plan.entry.settings) {
            int index;
            try {
                index = resolveParameter(*part.plugin, setting.target);
            } catch (const ToolError &error) {
                throw ToolError(plan.entry.place, error.what());
            }
            part.plugin->setParameter(index, setting.value);
        }
        part.song = plan.song;
        part.outputGains = partOutputGains(plan.entry.gainDb, plan.entry.pan, part.plugin->effect().numOutputs);
        parts.push_back(std::move(part));
    }
    return parts;
}

// Uses 20·log10. For example 0.5 gives "-6.0 dBFS" and 1.0 gives "+0.0 dBFS"; zero or negative
// levels give "-inf dBFS".
std::string decibels(float level)
{
    if (level <= 0.0f) return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dBFS", 20.0 * std::log10(double(level)));
    return text;
}

void warnIfClipped(const WavOutput &wav, const std::string &path)
{
    if (wav.clippedSamples() == 0) return;
    std::fprintf(stderr,
                 "k77s: warning: %s clips: %llu samples over full scale (peak %s); lower the gains or use "
                 "--normalize\n",
                 path.c_str(), static_cast<unsigned long long>(wav.clippedSamples()), decibels(wav.peak()).c_str());
}

// The peak of the mix, found by playing it without writing anything.
float peakOfMix(std::vector<MixPart> &parts, const RenderSettings &render, unsigned jobs)
{
    float peak = 0.0f;
    ProgressLine progress("measuring", render.sampleRate);
    mixParts(
        parts, render, jobs, 1.0f,
        [&](const MixStretch &stretch) {
            for (float *channel : stretch.mix)
                for (int32_t i = 0; i < stretch.frames; ++i)
                    peak = std::max(peak, std::fabs(channel[i]));
        },
        [&](uint64_t done, uint64_t total) { progress.update(done, total); });
    return peak;
}

// Creates the folder and any missing parents. It refuses a stem path that resolves to the mix
// file, so a stem never overwrites the mix. Every stem uses the mix's rate, channel count and
// format.
std::vector<std::unique_ptr<WavOutput>> openStems(const RenderOptions &options, const std::vector<std::string> &paths,
                                                  uint32_t sampleRate, int channelCount, SampleFormat format)
{
    std::error_code failed;
    std::filesystem::create_directories(options.stemsFolder, failed);
    if (failed) throw ToolError(options.stemsFolder, "cannot create the folder: " + failed.message());
    std::vector<std::unique_ptr<WavOutput>> files;
    for (const std::string &path : paths) {
        if (std::filesystem::weakly_canonical(options.outputPath, failed) ==
            std::filesystem::weakly_canonical(path, failed))
            throw ToolError(path, "is the mix's own file name");
        files.push_back(std::make_unique<WavOutput>(path, sampleRate, channelCount, format));
    }
    return files;
}

void runRender(const RenderOptions &options)
{
    SampleFormat format;
    // The format name is checked before the song is read.
    if (!sampleFormatFromName(options.formatName, format))
        throw ToolError("--format " + options.formatName, "expected pcm16, pcm24 or float");
    // Every input is read and checked before the plug-in is loaded or anything is written.
    MidiSong song = readMidiFile(options.songPath);
    const std::vector<PartPlan> plans = planParts(options, song);

    RenderSettings render;
    render.sampleRate = options.sampleRate;
    render.blockSize = options.blockSize;
    render.tailSeconds = options.tailSeconds;
    render.splitAtEvents = !options.fixedBlocks;
    TempoMap tempo(song, render.sampleRate);
    const uint64_t totalFrames = renderLength(song, tempo, render);
    // The hour count in the message uses whole-number division, so it rounds down.
    if (double(totalFrames) / render.sampleRate > kMaxRenderSeconds)
        throw ToolError(options.songPath, "the song lasts " +
                                              std::to_string(int(totalFrames / render.sampleRate / 3600)) +
                                              " hours; longer than this tool renders");

    std::vector<MixPart> parts = loadParts(options, plans, render);
    const unsigned jobs = std::max(1u, options.jobs);
    auto started = std::chrono::steady_clock::now();

    // The target peak is turned into a factor, divided by the measured peak. For example -1 dBFS
    // gives 10^(-0.05) ≈ 0.891, and a peak of 0.5 gives a scale of about 1.78. A silent mix keeps
    // scale 1.
    float scale = 1.0f;
    if (options.normalize) {
        const float peak = peakOfMix(parts, render, jobs);
        // The measuring pass has moved the first instances on, so the real pass needs new ones.
        parts = loadParts(options, plans, render); // fresh instances play it again
        if (peak > 0.0f) scale = float(std::pow(10.0, options.normalizeDb / 20.0) / double(peak));
    }

    // planParts always yields at least one plan, so front() exists. The first part's output count
    // sets the channel count for the mix and for every stem.
    const int channelCount = parts.front().plugin->effect().numOutputs;
    WavOutput mixFile(options.outputPath, render.sampleRate, channelCount, format);
    std::vector<std::string> stemPaths;
    std::vector<std::unique_ptr<WavOutput>> stemFiles;
    if (!options.stemsFolder.empty()) {
        // Stem paths follow plan order, which is also the order of the parts and of stretch.parts,
        // so index part selects the matching file.
        for (const PartPlan &plan : plans)
            stemPaths.push_back(options.stemsFolder + "/" + plan.stemName);
        stemFiles = openStems(options, stemPaths, render.sampleRate, channelCount, format);
    }
    {
        ProgressLine progress("rendering", render.sampleRate);
        mixParts(
            parts, render, jobs, scale,
            [&](const MixStretch &stretch) {
                mixFile.write(stretch.mix.data(), stretch.channelCount, stretch.frames);
                for (size_t part = 0; part < stemFiles.size(); ++part)
                    stemFiles[part]->write(stretch.parts[part].data(), stretch.channelCount, stretch.frames);
            },
            [&](uint64_t done, uint64_t total) { progress.update(done, total); });
    }
    // The clock started before any measuring pass, so with --normalize the time covers both
    // passes.
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (auto &stem : stemFiles)
        stem->finish();
    mixFile.finish();

    // The speed factor falls back to 0 when no wall time was measured, which avoids a division by
    // zero.
    double audioSeconds = double(mixFile.framesWritten()) / render.sampleRate;
    std::string partCount = plans.size() == 1 ? "1 part" : std::to_string(plans.size()) + " parts";
    std::string scaled = options.normalize ? ", normalized" : "";
    std::fprintf(stderr, "k77s: rendered %.2f s to %s in %.2f s, %.0fx real time, %s (peak %.3f, %s%s)\n", audioSeconds,
                 options.outputPath.c_str(), wallSeconds, wallSeconds > 0 ? audioSeconds / wallSeconds : 0.0,
                 partCount.c_str(), double(mixFile.peak()), decibels(mixFile.peak()).c_str(), scaled.c_str());
    if (!stemPaths.empty())
        std::fprintf(stderr, "k77s: stems in %s: %zu files\n", options.stemsFolder.c_str(), stemPaths.size());
    // Clipping warnings follow the summary: first the mix, then each stem in order.
    warnIfClipped(mixFile, options.outputPath);
    for (size_t part = 0; part < stemFiles.size(); ++part)
        warnIfClipped(*stemFiles[part], stemPaths[part]);
}

} // namespace

// All options write into one shared RenderOptions, which the returned function reads after
// parsing.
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
    // Each --set takes exactly one value; repeat the option to set more parameters.
    command.add_option("--set", options->setup.settings, "NAME_OR_INDEX=VALUE: set a parameter (repeatable)")
        ->allow_extra_args(false);
    command.add_option("--parts", options->partsPath,
                       "part file (TOML): bank, program, settings, gain and pan per MIDI channel");
    command.add_option("--channel", options->channel, "render this MIDI channel (1..16) alone")
        ->check(CLI::Range(1, 16));
    command.add_option("--stems", options->stemsFolder, "also write each part to its own file in this folder");
    command.add_option("--jobs", options->jobs, "threads that render parts (default: every core)")
        ->check(CLI::Range(1u, 256u));
    command.add_option("--normalize", options->normalizeDb, "scale the mix (and stems) to this peak in dBFS")
        ->check(CLI::Range(-120.0, 0.0))
        ->each([options](const std::string &) { options->normalize = true; });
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
