// k77s info: what a host sees of a plug-in.
#include <cstdio>
#include <memory>

#include "tools/commands.h"
#include "tools/fx_files.h"
#include "tools/plugin_host.h"

namespace k77s {

namespace {

// Joins the names of the set bits in table order, comma separated; for example editor and synth
// give "editor, synth". It returns "none" when none of the six listed bits is set. Bits outside
// the table are left out of the names, but the caller prints the raw value in hex beside them.
std::string flagNames(VstInt32 flags)
{
    struct Row {
        VstInt32 flag;
        const char *name;
    };
    static const Row rows[] = {{effFlagsHasEditor, "editor"},
                               {effFlagsCanReplacing, "replacing"},
                               {effFlagsProgramChunks, "chunks"},
                               {effFlagsIsSynth, "synth"},
                               {effFlagsNoSoundInStop, "no-sound-in-stop"},
                               {effFlagsCanDoubleReplacing, "double-replacing"}};
    std::string names;
    for (const Row &row : rows)
        if (flags & row.flag) names += (names.empty() ? "" : ", ") + std::string(row.name);
    return names.empty() ? "none" : names;
}

// Each byte outside 0x20..0x7E becomes '?'. The check is per byte, so a multibyte UTF-8 character
// turns into several '?'.
std::string printable(const std::string &text)
{
    std::string out;
    for (unsigned char c : text)
        out += (c >= 0x20 && c < 0x7F) ? char(c) : '?';
    return out;
}

// Loads the plug-in at 44100 Hz with 512-frame blocks, then prints its names, identity, flags and
// channel counts. Each parameter gets a line with its name and current value, and each program a
// line with its name.
void runInfo(const std::string &pluginPath)
{
    Plugin plugin(pluginPath, 44100.0f, 512);
    const AEffect &effect = plugin.effect();
    std::printf("file:        %s\n", pluginPath.c_str());
    std::printf("effect:      %s\n", printable(plugin.effectName()).c_str());
    std::printf("vendor:      %s\n", printable(plugin.vendorName()).c_str());
    std::printf("product:     %s\n", printable(plugin.productName()).c_str());
    // The unique ID is shown both as four characters and as hex.
    std::printf("unique ID:   %s (0x%08X)\n", printable(fourCharText(effect.uniqueID)).c_str(),
                unsigned(effect.uniqueID));
    std::printf("version:     %d (vendor version %ld)\n", effect.version, long(plugin.dispatch(effGetVendorVersion)));
    std::printf("VST version: %ld\n", long(plugin.dispatch(effGetVstVersion)));
    std::printf("flags:       %s (0x%X)\n", flagNames(effect.flags).c_str(), unsigned(effect.flags));
    std::printf("inputs:      %d\n", effect.numInputs);
    std::printf("outputs:     %d\n", effect.numOutputs);
    std::printf("parameters:  %d\n", effect.numParams);
    // Each parameter line holds the index, the name padded to 8 columns and the value with up to
    // six significant digits.
    for (int index = 0; index < effect.numParams; ++index)
        std::printf("  %4d  %-8s  %.6g\n", index, printable(plugin.parameterName(index)).c_str(),
                    double(plugin.getParameter(index)));
    std::printf("programs:    %d (current %d)\n", effect.numPrograms, plugin.currentProgram());
    for (int index = 0; index < effect.numPrograms; ++index)
        std::printf("  %4d  %s\n", index, printable(plugin.programName(index)).c_str());
}

} // namespace

// The path lives in a shared string because the option writes into it during parsing and the
// returned function reads it afterwards.
std::function<void()> setupInfo(CLI::App &command)
{
    auto pluginPath = std::make_shared<std::string>(defaultPluginPath());
    command.add_option("--plugin", *pluginPath, "VST 2.4 plug-in (default: ChiptopiaK77S.so beside k77s)");
    return [pluginPath] { runInfo(*pluginPath); };
}

} // namespace k77s
