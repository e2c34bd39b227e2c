/*
 * Reads and applies the plug-in state a command asks for. readPluginSetup reads the bank and
 * program files and parses the --set texts before any plug-in is loaded. applyPluginSetup then
 * loads the bank, selects the program, loads the program file and sets each parameter, in that
 * order, because each later step works on the program the earlier one selected. Bank and program
 * files are checked against the plug-in's unique ID and parameter count, and chunk files against
 * its ID and chunk flag; every failure is a ToolError naming the file or option.
 */
#include "tools/plugin_setup.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "tools/file_io.h"
#include "tools/lower_case.h"
#include "tools/tool_error.h"

namespace k77s {

namespace {

std::string trimmed(const std::string &text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    // Strips spaces and tabs from both ends: "  cutoff \t" gives "cutoff", and text of only blanks
    // gives an empty string.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void checkFits(Plugin &plugin, const FxBank &bank, const std::string &fileName)
{
    const AEffect &effect = plugin.effect();
    if (bank.fxId != effect.uniqueID)
        throw ToolError(fileName, "is for plug-in '" + fourCharText(bank.fxId) + "', but " + plugin.path() + " is '" +
                                      fourCharText(effect.uniqueID) + "'");
    // The first program's count stands for the whole bank; a bank with no programs counts as zero
    // parameters.
    size_t params = bank.programs.empty() ? 0 : bank.programs[0].params.size();
    if (params != size_t(effect.numParams))
        throw ToolError(fileName, "has " + std::to_string(params) + " parameters per program, the plug-in has " +
                                      std::to_string(effect.numParams));
}

void storeProgram(Plugin &plugin, const FxProgram &program)
{
    plugin.setProgramName(program.name);
    for (size_t i = 0; i < program.params.size(); ++i)
        plugin.setParameter(int(i), program.params[i]);
}

} // namespace

ParameterSetting parseParameterSetting(const std::string &text)
{
    size_t equals = text.find('=');
    // Rejects text without '=' and text starting with it.
    if (equals == std::string::npos || equals == 0) throw ToolError("--set " + text, "expected NAME_OR_INDEX=VALUE");
    ParameterSetting setting;
    setting.target = trimmed(text.substr(0, equals));
    std::string value = trimmed(text.substr(equals + 1));
    char *end = nullptr;
    errno = 0;
    setting.value = std::strtof(value.c_str(), &end);
    // The whole value must parse: "0.5x" leaves end on 'x' and "1e50" sets ERANGE, and both are
    // refused like an empty value.
    if (value.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(setting.value))
        throw ToolError("--set " + text, "'" + value + "' is not a number");
    return setting;
}

int resolveParameter(Plugin &plugin, const std::string &target)
{
    const int count = plugin.effect().numParams;
    bool allDigits = !target.empty() && target.find_first_not_of("0123456789") == std::string::npos;
    // A target of digits only is always taken as an index, so a parameter whose name is all digits
    // can be set only by its index.
    if (allDigits) {
        // Six digits cover every count the host accepts (at most 100000), so longer digit strings
        // fail as out of range without calling strtol.
        long index = target.size() > 6 ? -1 : std::strtol(target.c_str(), nullptr, 10);
        if (index < 0 || index >= count)
            throw ToolError("--set " + target, "parameter index out of range 0.." + std::to_string(count - 1));
        return int(index);
    }
    // Hosts see names cut to 8 characters; the full name finds them too.
    std::string wanted = lowerCase(target);
    std::vector<int> matches;
    for (int index = 0; index < count; ++index) {
        std::string name = lowerCase(plugin.parameterName(index));
        // A plug-in name of exactly 8 characters also matches a longer wanted name that begins
        // with it: "filtercutoff" finds "FilterCu".
        bool cutMatch = name.size() == 8 && wanted.size() > 8 && wanted.compare(0, 8, name) == 0;
        if (name == wanted || cutMatch) matches.push_back(index);
    }
    if (matches.empty()) throw ToolError("--set " + target, "the plug-in has no parameter of that name");
    if (matches.size() > 1) {
        std::string list;
        // At most eight indices are listed, then ", ..." marks the rest.
        for (size_t i = 0; i < matches.size() && i < 8; ++i)
            list += (i ? ", " : "") + std::to_string(matches[i]);
        if (matches.size() > 8) list += ", ...";
        throw ToolError("--set " + target, "the name is shared by parameters " + list + "; give the index instead");
    }
    return matches.front();
}

void loadBank(Plugin &plugin, const FxBank &bank, const std::string &fileName)
{
    checkFits(plugin, bank, fileName);
    // A bank may hold fewer programs than the plug-in; the programs past it are left untouched.
    if (bank.programs.size() > size_t(plugin.effect().numPrograms))
        throw ToolError(fileName, "has " + std::to_string(bank.programs.size()) + " programs, the plug-in has " +
                                      std::to_string(plugin.effect().numPrograms));
    for (size_t number = 0; number < bank.programs.size(); ++number) {
        plugin.setProgram(int(number));
        storeProgram(plugin, bank.programs[number]);
    }
    // Below format version 2 the bank's current program is not used, and program 0 is selected.
    plugin.setProgram(bank.formatVersion >= 2 ? bank.currentProgram : 0);
}

void loadProgram(Plugin &plugin, const FxBank &programFile, const std::string &fileName)
{
    checkFits(plugin, programFile, fileName);
    storeProgram(plugin, programFile.programs.front());
}

void loadChunk(Plugin &plugin, const FxChunkFile &file, const std::string &fileName)
{
    const AEffect &effect = plugin.effect();
    if (file.fxId != effect.uniqueID)
        throw ToolError(fileName, "is for plug-in '" + fourCharText(file.fxId) + "', but " + plugin.path() + " is '" +
                                      fourCharText(effect.uniqueID) + "'");
    if (!(effect.flags & effFlagsProgramChunks))
        throw ToolError(fileName, "holds a chunk, but " + plugin.path() + " takes no chunks");
    // Copied because the dispatcher takes a non-const pointer.
    std::vector<uint8_t> chunk = file.chunk;
    // The index tells a program chunk (1) from a bank chunk (0); any answer but 1 counts as a
    // refusal.
    if (plugin.dispatch(effSetChunk, file.programFile ? 1 : 0, VstIntPtr(chunk.size()), chunk.data()) != 1)
        throw ToolError(fileName, "the plug-in refused its chunk");
}

PluginSetup readPluginSetup(const SetupRequest &request, BankOption bankOption)
{
    PluginSetup setup;
    if (!request.bankPath.empty()) {
        FxFile file = parseFxFile(readWholeFile(request.bankPath, kMaxFxFileBytes), request.bankPath);
        if (file.programFile && bankOption == BankOption::bankOnly)
            throw ToolError(request.bankPath, "is a program file, not a bank");
        (file.programFile ? setup.presetPath : setup.bankPath) = request.bankPath;
        (file.programFile ? setup.preset : setup.bank) = std::move(file);
    }
    if (!request.presetPath.empty()) {
        FxFile file = parseFxFile(readWholeFile(request.presetPath, kMaxFxFileBytes), request.presetPath);
        if (!file.programFile) throw ToolError(request.presetPath, "is a bank file, not a program");
        // A separate preset replaces one that came in through the bank path.
        setup.preset = std::move(file);
        setup.presetPath = request.presetPath;
    }
    setup.program = request.program;
    for (const std::string &text : request.settings)
        setup.settings.push_back(parseParameterSetting(text));
    return setup;
}

void applyPluginSetup(Plugin &plugin, const PluginSetup &setup)
{
    if (!setup.bankPath.empty()) {
        if (setup.bank.chunkFile)
            loadChunk(plugin, setup.bank.chunk, setup.bankPath);
        else
            loadBank(plugin, setup.bank.bank, setup.bankPath);
    }
    // Checked here against the loaded plug-in, since readPluginSetup never sees one.
    if (setup.program >= 0) {
        if (setup.program >= plugin.effect().numPrograms)
            throw ToolError("--program " + std::to_string(setup.program),
                            "the plug-in has programs 0.." + std::to_string(plugin.effect().numPrograms - 1));
        plugin.setProgram(setup.program);
    }
    // The program file loads into the program selected above, so --program chooses where it lands.
    if (!setup.presetPath.empty()) {
        if (setup.preset.chunkFile)
            loadChunk(plugin, setup.preset.chunk, setup.presetPath);
        else
            loadProgram(plugin, setup.preset.bank, setup.presetPath);
    }
    for (const ParameterSetting &setting : setup.settings)
        plugin.setParameter(resolveParameter(plugin, setting.target), setting.value);
}

} // namespace k77s
