// k77s: the instrument's command-line host. Renders MIDI songs through the
// plug-in, shows what a host sees of it, and converts banks to and from
// their text form.
#include <cstdio>
#include <exception>

#include "tools/commands.h"
#include "tools/file_io.h"
#include "tools/tool_error.h"

namespace {

constexpr int kExitBadInput = 2;

} // namespace

int main(int argc, char **argv)
{
    k77s::removePendingOutputsOnSignals();
    CLI::App app{"k77s - command-line host of the Chiptopia K-77S instrument"};
    app.require_subcommand(1);
    std::function<void()> action;
    for (const k77s::Command &command : k77s::commandTable()) {
        CLI::App *sub = app.add_subcommand(command.name, command.summary);
        auto run = command.setup(*sub);
        sub->callback([&action, run] { action = run; });
    }
    try {
        app.parse(argc, argv);
        if (action) action();
    } catch (const CLI::CallForHelp &help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp &help) {
        return app.exit(help);
    } catch (const CLI::ParseError &error) {
        std::fprintf(stderr, "k77s: %s\n", error.what());
        return kExitBadInput;
    } catch (const k77s::ToolError &error) {
        std::fprintf(stderr, "k77s: %s\n", error.what());
        return kExitBadInput;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "k77s: %s\n", error.what());
        return 1;
    }
    return 0;
}
