// The subcommands of k77s. Each lives in its own file and is listed once in
// the table in commands.cpp: a new subcommand is one file and one row.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace k77s {

// Declares a subcommand's options on its CLI11 app and returns what runs
// once the command line has been parsed.
using CommandSetup = std::function<void()> (*)(CLI::App &command);

struct Command {
    const char *name;
    const char *summary;
    CommandSetup setup;
};

const std::vector<Command> &commandTable();

std::function<void()> setupRender(CLI::App &command);
std::function<void()> setupInfo(CLI::App &command);
std::function<void()> setupBank(CLI::App &command);
std::function<void()> setupShot(CLI::App &command);

// The plug-in beside the k77s executable.
std::string defaultPluginPath();

} // namespace k77s
