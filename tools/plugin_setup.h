// Putting a freshly loaded plug-in into the state the command line asks
// for: a bank or program file, a program, single parameter values.
#pragma once

#include <string>
#include <vector>

#include "tools/fx_files.h"
#include "tools/plugin_host.h"

namespace k77s {

struct ParameterSetting {
    std::string target; // a parameter name as the host sees it, or an index
    float value = 0.0f;
};

// Parses NAME_OR_INDEX=VALUE; the value must be a finite number.
ParameterSetting parseParameterSetting(const std::string &text);

// Finds a parameter by index or by its host name (case-insensitive); a
// name shared by several parameters is an error that lists their indices.
int resolveParameter(Plugin &plugin, const std::string &target);

// Loads every program the way a host restores a bank: select it, name it,
// set each parameter. Ends on the bank's current program.
void loadBank(Plugin &plugin, const FxBank &bank, const std::string &fileName);
// Loads one program into the current program.
void loadProgram(Plugin &plugin, const FxBank &programFile, const std::string &fileName);
// Hands a host-saved chunk to the plug-in, as the host that saved it would.
void loadChunk(Plugin &plugin, const FxChunkFile &file, const std::string &fileName);

// The plug-in state options as given on the command line.
struct SetupRequest {
    std::string bankPath;
    std::string presetPath;
    int program = -1; // -1: keep the plug-in's choice
    std::vector<std::string> settings;
};

// Whether --bank takes a program file too (loaded like a preset).
enum class BankOption { bankOnly, bankOrProgram };

// The request with its files read and its settings parsed, before any
// plug-in is loaded, so bad input never costs a load.
struct PluginSetup {
    std::string bankPath;   // empty: no bank
    FxFile bank;            // a bank or a bank chunk
    std::string presetPath; // empty: no program file
    FxFile preset;          // a program or a program chunk
    int program = -1;
    std::vector<ParameterSetting> settings;
};

PluginSetup readPluginSetup(const SetupRequest &request, BankOption bankOption);
// Bank, program, program file, then each setting in the order given.
void applyPluginSetup(Plugin &plugin, const PluginSetup &setup);

} // namespace k77s
