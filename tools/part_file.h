// The part file: how each MIDI channel of a song is played. A TOML list of
// [[part]] tables, each naming a channel (1..16) and optionally a bank or
// program file, a program, parameter values, a gain in dB and a pan.
#pragma once

#include <string>
#include <vector>

#include "tools/plugin_setup.h"

namespace k77s {

struct PartEntry {
    int channel = 0;                        // 1..16, as musicians count them
    std::string place;                      // "file:line" of the entry, for messages about it
    std::string bankPath;                   // resolved against the part file's folder; empty: the command's
    std::string presetPath;                 // likewise
    int program = -1;                       // -1: the command's
    std::vector<ParameterSetting> settings; // applied after the command's
    double gainDb = 0.0;
    double pan = 0.0; // -1 left .. 1 right
};

std::vector<PartEntry> readPartFile(const std::string &path);
std::vector<PartEntry> parsePartFile(const std::string &text, const std::string &fileName);

// The command's request with a part's own choices laid over it.
SetupRequest partRequest(const SetupRequest &command, const PartEntry &part);

} // namespace k77s
