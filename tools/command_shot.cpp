// k77s shot: the editor window as a PNG picture. The plug-in beside k77s is
// set up as the command line asks (bank, program, parameters) exactly as the
// other commands do; its current values are then shown in the editor, built
// in this process and drawn offscreen. Only that editor can be drawn, so
// another plug-in file is refused.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/png_file.h"
#include "editor/sd_editor.h"
#include "host/host_callback.h"
#include "params/parameter_table.h"
#include "plugin/VstXSynth.h"
#include "toolkit/offscreen_window.h"
#include "tools/commands.h"
#include "tools/file_io.h"
#include "tools/plugin_setup.h"
#include "tools/tool_error.h"

namespace k77s {

namespace {

struct ShotOptions {
    std::string outputPath;
    std::string otherPluginPath; // refused
    SetupRequest setup;          // no preset: --bank takes program files too
};

// Shows the values in a fresh instance's editor and copies the window.
PixelImage drawEditor(int program, const std::vector<float> &values)
{
    setOffscreenWindowsOnly(true);
    auto *effect = new VstXSynth(vsthost::quietHost);
    AEffect *record = effect->getAeffect();
    record->dispatcher(record, effSetProgram, 0, program, nullptr, 0.0f);
    inRestoreOrder(int(values.size()), [&](int index) { record->setParameter(record, index, values[size_t(index)]); });

    static int parentWindow;
    record->dispatcher(record, effEditOpen, 0, 0, &parentWindow, 0.0f);
    record->dispatcher(record, effEditIdle, 0, 0, nullptr, 0.0f);
    auto *editor = dynamic_cast<SDEditor *>(effect->getEditor());
    PixelImage pixels;
    if (editor && editor->getFrame())
        pixels = dynamic_cast<OffscreenWindow &>(editor->getFrame()->getPlatformWindow()).pixels();
    record->dispatcher(record, effEditClose, 0, 0, nullptr, 0.0f);
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    return pixels;
}

// The window's pixels as a PNG file.
std::vector<uint8_t> pngBytes(const PixelImage &pixels, const std::string &outputPath)
{
    PngEncoding png = encodePng(pixels.width(), pixels.height(), [&](int y, uint8_t *rgb) {
        const uint32_t *source = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x, rgb += 3) {
            rgb[0] = uint8_t(source[x] >> 16);
            rgb[1] = uint8_t(source[x] >> 8);
            rgb[2] = uint8_t(source[x]);
        }
    });
    if (!png.problem.empty()) throw ToolError(outputPath, png.problem);
    return std::move(png.bytes);
}

void runShot(const ShotOptions &options)
{
    if (!options.otherPluginPath.empty())
        throw ToolError("--plugin", "shot draws only the editor built into k77s, not that of another plug-in file");
    // Every input is read and checked before anything is written.
    const PluginSetup setup = readPluginSetup(options.setup, BankOption::bankOrProgram);

    Plugin plugin(defaultPluginPath(), 44100.0f, 512);
    applyPluginSetup(plugin, setup);

    std::vector<float> values(size_t(plugin.effect().numParams));
    for (int index = 0; index < int(values.size()); ++index)
        values[size_t(index)] = plugin.getParameter(index);
    const PixelImage pixels = drawEditor(plugin.currentProgram(), values);
    if (pixels.width() == 0) throw ToolError(options.outputPath, "the editor drew no picture");

    PendingOutput output(options.outputPath);
    output.write(pngBytes(pixels, options.outputPath));
    output.commit();
    std::fprintf(stderr, "k77s: wrote the %dx%d editor window to %s\n", pixels.width(), pixels.height(),
                 options.outputPath.c_str());
}

} // namespace

std::function<void()> setupShot(CLI::App &command)
{
    auto options = std::make_shared<ShotOptions>();
    command.add_option("-o,--output", options->outputPath, "PNG file to write")->required();
    // Taken only to say why it cannot be honoured; not shown in the help.
    command.add_option("--plugin", options->otherPluginPath)->group("");
    command.add_option("--bank", options->setup.bankPath, "bank (.fxb) or program (.fxp) file to load first");
    command.add_option("--program", options->setup.program, "program to show")->check(CLI::Range(0, 1 << 20));
    command.add_option("--set", options->setup.settings, "NAME_OR_INDEX=VALUE: set a parameter (repeatable)");
    return [options] { runShot(*options); };
}

} // namespace k77s
