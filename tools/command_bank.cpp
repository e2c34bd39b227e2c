// k77s bank build / dump: bank and program files to and from their text form.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/bank_text.h"
#include "tools/commands.h"
#include "tools/file_io.h"
#include "tools/fx_files.h"

namespace k77s {

namespace {

struct BankOptions {
    std::string input;
    std::string output;
};

// Reads the sheet, picks the output form, and writes the bytes. The output is opened only after
// parsing and encoding succeed, so a bad sheet throws before anything is written. For a program
// sheet only programs[0] is encoded, with the bank's fxId and fxVersion, so the parsed sheet must
// hold at least one program.
void buildBank(const BankOptions &options)
{
    // The cap is 16 << 20 bytes, which is 16 MiB.
    std::vector<uint8_t> text = readWholeFile(options.input, size_t(16) << 20);
    BankText sheet = bankFromText(std::string(text.begin(), text.end()), options.input);
    std::vector<uint8_t> bytes = sheet.programFile
                                     ? fxProgramBytes(sheet.bank.fxId, sheet.bank.fxVersion, sheet.bank.programs[0])
                                     : fxBankBytes(sheet.bank);
    PendingOutput output(options.output);
    output.write(bytes);
    output.commit();
}

// Parses the bank or program file and writes its text form; the sheet records whether the input
// was a program file.
void dumpBank(const BankOptions &options)
{
    FxFile file = readFxValues(options.input);
    std::string text = bankToText(file.bank, file.programFile, options.input);
    // With no --output the text goes unchanged to standard output.
    if (options.output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return;
    }
    PendingOutput output(options.output);
    output.write(std::vector<uint8_t>(text.begin(), text.end()));
    output.commit();
}

} // namespace

// Exactly one subcommand is required. The chosen one's callback stores its work in the shared
// action slot, and the returned function runs it after parsing. The options live in shared
// pointers because the parser keeps references to their fields beyond this call.
std::function<void()> setupBank(CLI::App &command)
{
    auto action = std::make_shared<std::function<void()>>();
    auto build = std::make_shared<BankOptions>();
    auto dump = std::make_shared<BankOptions>();
    command.require_subcommand(1);

    CLI::App *buildCommand = command.add_subcommand("build", "Compile a bank (or program) sheet to .fxb (.fxp)");
    buildCommand->add_option("sheet", build->input, "bank in text form (TOML)")->required();
    buildCommand->add_option("-o,--output", build->output, "bank or program file to write")->required();
    buildCommand->callback([action, build] { *action = [build] { buildBank(*build); }; });

    CLI::App *dumpCommand = command.add_subcommand("dump", "Print a bank or program file in text form");
    dumpCommand->add_option("file", dump->input, "bank (.fxb) or program (.fxp) file")->required();
    dumpCommand->add_option("-o,--output", dump->output, "write the text here instead of to standard output");
    dumpCommand->callback([action, dump] { *action = [dump] { dumpBank(*dump); }; });

    // If no subcommand callback ran, the slot is empty and nothing happens.
    return [action] {
        if (*action) (*action)();
    };
}

} // namespace k77s
