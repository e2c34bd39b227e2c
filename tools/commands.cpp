/*
 * Holds the one table of subcommands that main registers with CLI11, and finds the plug-in library
 * beside the running executable.
 */
#include "tools/commands.h"

#include <climits>
#include <unistd.h>

namespace k77s {

const std::vector<Command> &commandTable()
{
    static const std::vector<Command> table = {
        {"render", "Render a MIDI song through the plug-in to a WAV file", setupRender},
        {"info", "Show what a host sees of the plug-in", setupInfo},
        {"bank", "Build a bank file from its text form, or print a bank as text", setupBank},
        {"shot", "Draw the editor window as a PNG picture", setupShot},
    };
    return table;
}

std::string defaultPluginPath()
{
    char self[PATH_MAX];
    // readlink adds no terminating null, so the path is built from the returned length; one byte
    // of the buffer is kept back.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "ChiptopiaK77S.so";
    std::string path(self, size_t(length));
    return path.substr(0, path.rfind('/') + 1) + "ChiptopiaK77S.so";
}

} // namespace k77s
