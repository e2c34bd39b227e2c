/*
 * Converts a bank of programs to and from a TOML text form. bankToText writes the header keys,
 * then a [[program]] table for each program that differs from a fresh one. Each table lists only
 * parameters whose bits differ from the table defaults, split between the program table and its
 * lfo and sequence subtables, with the note and unused ranges written as lists. bankFromText
 * checks every top-level key, fills the bank with fresh programs and overlays each [[program]] by
 * number. It rejects unknown, misplaced or repeated parameters with their position in the file.
 */
#include "tools/bank_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

#include "tools/k77s_parameters.h"
#include "tools/lower_case.h"
#include "tools/toml_reading.h"
#include "tools/tool_error.h"

namespace k77s {

namespace {

// Note names for programs 0 to 11, used only in the comment line that bankToText writes above each
// of them.
const char *const kKeyNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Compares bit patterns, so -0.0 differs from 0 and a NaN equals an identical NaN. A value counts
// as default only when its bits match the table's exactly.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Bare keys may hold only letters, digits, underscore and dash; any other character forces quotes.
bool needsQuotes(const char *key)
{
    for (const char *p = key; *p; ++p)
        if (!(std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '-')) return true;
    return false;
}

std::string keyText(const char *key)
{
    return needsQuotes(key) ? std::string("\"") + key + "\"" : std::string(key);
}

// Program names are bytes; anything outside printable ASCII is written as
// \u00XX so that the sheet stays valid UTF-8 and reads back byte for byte.
std::string quotedName(const std::string &name)
{
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            out += escape;
        }
    }
    return out + "\"";
}

// Decodes the parser's UTF-8 and keeps each code point as one byte. U+00E9, stored as bytes C3 A9,
// gives (0x03<<6)|0x29 = 0xE9; code points above 0xFF are refused.
std::string nameFromUtf8(const std::string &text, const std::string &where)
{
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code;
        size_t length;
        if (c < 0x80)
            code = c, length = 1;
        else if ((c & 0xE0) == 0xC0)
            code = c & 0x1F, length = 2;
        else if ((c & 0xF0) == 0xE0)
            code = c & 0x0F, length = 3;
        else
            code = c & 0x07, length = 4;
        // Continuation bytes contribute six bits each, and the bound on i + k stops the loop at
        // the end of the text.
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (text[i + k] & 0x3F);
        if (code > 0xFF) throw ToolError(where, "program name has a character the bank file cannot hold");
        bytes.push_back(char(code));
        i += length;
    }
    return bytes;
}

void appendValue(std::string &out, const char *key, float value)
{
    out += keyText(key) + " = " + floatText(value) + "\n";
}

void appendList(std::string &out, const char *key, const std::vector<float> &params, int first, int count)
{
    // The list is left out only when every entry keeps its default; otherwise all count values are
    // written.
    bool fresh = true;
    for (int i = 0; i < count; ++i)
        if (!sameBits(params[size_t(first + i)], kParameterTable[first + i].defaultValue)) fresh = false;
    if (fresh) return;
    out += std::string(key) + " = [";
    for (int i = 0; i < count; ++i) {
        // Eight values go on each indented line, and every value is followed by a comma. With
        // count 10, the first line holds values 1 to 8 and the second holds 9 and 10, followed by
        // the closing bracket.
        if (i % 8 == 0) out += "\n    ";
        out += floatText(params[size_t(first + i)]);
        if (i + 1 < count) out += i % 8 == 7 ? "," : ", ";
    }
    out += ",\n]\n";
}

// Writes one group's non-default parameters in table order, then the group's list, under header.
// When there is nothing to write the header is left out too. An empty header puts the keys
// directly on the program.
void appendGroup(std::string &out, const std::vector<float> &params, TextGroup group, const std::string &header)
{
    std::string body;
    for (int index = 0; index < kNumParams; ++index) {
        if (textGroup(index) == group && !sameBits(params[size_t(index)], kParameterTable[index].defaultValue))
            appendValue(body, kParameterTable[index].name, params[size_t(index)]);
    }
    if (group == TextGroup::sequence) appendList(body, "NOTE", params, kFirstNoteStep, kNumNoteSteps);
    if (group == TextGroup::program) appendList(body, "UNUSED", params, kFirstUnused, kUnusedCount);
    if (body.empty()) return;
    if (!header.empty()) out += "\n" + header + "\n";
    out += body;
}

// In a bank, a program is left out only if its name and every parameter bit match a fresh program.
bool isFresh(const FxProgram &program)
{
    if (program.name != kFreshProgramName) return false;
    for (int i = 0; i < kNumParams; ++i)
        if (!sameBits(program.params[size_t(i)], kParameterTable[i].defaultValue)) return false;
    return true;
}

void readList(const toml::node &node, const std::string &key, int first, int count, std::vector<float> &params,
              const std::string &where, const std::string &fileName)
{
    const toml::array *list = node.as_array();
    std::string place = placeOf(node, fileName);
    if (!list) throw ToolError(place, where + ": " + key + " must be a list of numbers");
    // Shorter lists are accepted; the entries they do not reach keep the values already in params.
    if (list->size() > size_t(count))
        throw ToolError(place, where + ": " + key + " has " + std::to_string(list->size()) + " values, at most " +
                                   std::to_string(count));
    for (size_t i = 0; i < list->size(); ++i)
        params[size_t(first) + i] = numberOf(*list->get(i), where + ": " + key + " value " + std::to_string(i + 1),
                                             placeOf(*list->get(i), fileName));
}

// Reads the keys of one table of a program (the program itself, its lfo or
// its sequence table) into params.
void readGroup(const toml::table &table, TextGroup group, std::vector<float> &params, const std::string &where,
               const std::string &fileName, std::set<int> &seen)
{
    for (const auto &[key, node] : table) {
        std::string name(key.str());
        std::string place = placeOf(node, fileName);
        // These keys are read by bankFromText itself, not as parameters.
        if (group == TextGroup::program && (name == "number" || name == "name" || name == "lfo" || name == "sequence"))
            continue;
        std::string wanted = lowerCase(name);
        if (group == TextGroup::sequence && wanted == "note") {
            readList(node, name, kFirstNoteStep, kNumNoteSteps, params, where, fileName);
            continue;
        }
        if (group == TextGroup::program && wanted == "unused") {
            readList(node, name, kFirstUnused, kUnusedCount, params, where, fileName);
            continue;
        }
        int found = -1;
        // Names match without regard to case. Only parameters of this group qualify, so an lfo
        // parameter given on the program table is unknown here.
        for (int index = 0; index < kNumParams; ++index) {
            if (textGroup(index) == group && lowerCase(kParameterTable[index].name) == wanted) found = index;
        }
        if (found < 0) {
            // The hint searches all groups for the name, to point at the table where it belongs.
            std::string hint;
            for (int index = 0; index < kNumParams; ++index)
                if (lowerCase(kParameterTable[index].name) == wanted) {
                    TextGroup home = textGroup(index);
                    hint = home == TextGroup::lfo        ? " (it belongs in [program.lfo])"
                           : home == TextGroup::sequence ? " (it belongs in [program.sequence])"
                                                         : " (it belongs on the program itself)";
                    break;
                }
            throw ToolError(place, where + ": unknown parameter '" + name + "'" + hint);
        }
        // seen is shared by a program's three tables and keyed by parameter index, so two
        // spellings that differ only in case count as a repeat.
        if (!seen.insert(found).second) throw ToolError(place, where + ": parameter '" + name + "' given twice");
        params[size_t(found)] = numberOf(node, where + ": " + name, place);
    }
}

} // namespace

std::string floatText(float value)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Zero is handled apart from to_chars so that negative zero is written as -0.0 and keeps its
    // sign.
    if (value == 0.0f) return std::signbit(value) ? "-0.0" : "0";
    char buffer[32];
    // Without a format, to_chars gives the shortest text that reads back to the same float.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string bankToText(const FxBank &bank, bool programFile, const std::string &fileName)
{
    // Each program must have exactly kNumParams values, since the parameter table drives both
    // writing and reading.
    for (const FxProgram &program : bank.programs)
        if (program.params.size() != size_t(kNumParams))
            throw ToolError(fileName, "has " + std::to_string(program.params.size()) +
                                          " parameters per program; the text form knows the K-77S's " +
                                          std::to_string(kNumParams));
    std::string out;
    out += programFile ? "# Chiptopia K-77S program file in text form.\n"
                       : "# Chiptopia K-77S bank in text form. Programs and values that are not listed\n"
                         "# keep the values of a fresh program (\"No Program\").\n";
    if (programFile) out += "file = \"program\"\n";
    out += "plugin = " + quotedName(fourCharText(bank.fxId)) + "\n";
    out += "plugin_version = " + std::to_string(bank.fxVersion) + "\n";
    // The program count is written even when trailing fresh programs are omitted, so reading
    // restores the bank's size.
    if (!programFile) out += "programs = " + std::to_string(bank.programs.size()) + "\n";
    // current_program is written only for format version 2 or later; reading it back sets the
    // version to 2.
    if (!programFile && bank.formatVersion >= 2)
        out += "current_program = " + std::to_string(bank.currentProgram) + "\n";
    for (size_t number = 0; number < bank.programs.size(); ++number) {
        const FxProgram &program = bank.programs[number];
        // Fresh programs are skipped in a bank, while a program file always writes its program.
        if (!programFile && isFresh(program)) continue;
        out += "\n";
        // Programs 0..11 are the sounds of the twelve keys; say which.
        if (!programFile && number < 12) out += std::string("# key ") + kKeyNames[number] + "\n";
        out += "[[program]]\n";
        out += "number = " + std::to_string(number) + "\n";
        out += "name = " + quotedName(program.name) + "\n";
        appendGroup(out, program.params, TextGroup::program, "");
        appendGroup(out, program.params, TextGroup::lfo, "[program.lfo]");
        appendGroup(out, program.params, TextGroup::sequence, "[program.sequence]");
    }
    return out;
}

BankText bankFromText(const std::string &text, const std::string &fileName)
{
    toml::table root = parseToml(text, fileName);
    BankText result;
    FxBank &bank = result.bank;
    // Defaults for keys the text leaves out: this plug-in's ID and version 1.
    bank.fxId = fourCharValue(kUniqueId);
    bank.fxVersion = 1;
    int64_t programCount = kNumPrograms;
    const toml::array *programs = nullptr;
    for (const auto &[key, node] : root) {
        std::string name(key.str());
        std::string place = placeOf(node, fileName);
        if (name == "file") {
            auto kind = node.value<std::string>();
            if (!kind || (*kind != "bank" && *kind != "program"))
                throw ToolError(place, "file must be \"bank\" or \"program\"");
            result.programFile = *kind == "program";
        } else if (name == "plugin") {
            auto id = node.value<std::string>();
            // The ID must decode to exactly four bytes; nameFromUtf8 throws first if any character
            // does not fit in a byte.
            if (!id || nameFromUtf8(*id, place).size() != 4)
                throw ToolError(place, "plugin must be the plug-in's four-character ID, such as \"CK77\"");
            bank.fxId = fourCharValue(nameFromUtf8(*id, place));
        } else if (name == "plugin_version") {
            int64_t version = integerOf(node, "plugin_version", place);
            if (version < INT32_MIN || version > INT32_MAX) throw ToolError(place, "plugin_version is out of range");
            bank.fxVersion = int32_t(version);
        } else if (name == "programs") {
            programCount = integerOf(node, "programs", place);
            // The count is range-checked here because the program vector is sized from it below.
            if (programCount < 1 || programCount > 4096) throw ToolError(place, "programs must be 1 to 4096");
        } else if (name == "current_program") {
            bank.formatVersion = 2;
            int64_t current = integerOf(node, "current_program", place);
            if (current < 0 || current > INT32_MAX) throw ToolError(place, "current_program is out of range");
            bank.currentProgram = int32_t(current);
        } else if (name == "program") {
            programs = node.as_array();
            if (!programs || !programs->is_array_of_tables())
                throw ToolError(place, "program must be a list of [[program]] tables");
        } else {
            throw ToolError(place, "unknown key '" + name + "'");
        }
    }
    // A program file always holds one program, whatever programs says.
    if (result.programFile) programCount = 1;
    // Checked after the loop, so the top-level keys may appear in any order.
    if (bank.formatVersion >= 2 && bank.currentProgram >= programCount)
        throw ToolError(fileName, "current_program " + std::to_string(bank.currentProgram) + " is not in the bank");

    FxProgram fresh;
    fresh.name = kFreshProgramName;
    for (int i = 0; i < kNumParams; ++i)
        fresh.params.push_back(kParameterTable[i].defaultValue);
    // Every slot starts as a fresh program, and each [[program]] table then overwrites only what
    // it lists.
    bank.programs.assign(size_t(programCount), fresh);
    if (!programs) return result;
    if (result.programFile && programs->size() != 1)
        throw ToolError(fileName, "a program file holds exactly one [[program]]");

    std::set<int64_t> numbersSeen;
    for (const toml::node &entry : *programs) {
        // as_table is not checked here because is_array_of_tables was checked when program was
        // read.
        const toml::table &table = *entry.as_table();
        std::string place = placeOf(entry, fileName);
        const toml::node *numberNode = table.get("number");
        if (!numberNode) throw ToolError(place, "[[program]] without a number");
        int64_t number = integerOf(*numberNode, "program number", placeOf(*numberNode, fileName));
        // Numbers index the filled bank, so they must lie in 0..programCount-1; with 12 programs,
        // number 12 is rejected.
        if (number < 0 || number >= programCount)
            throw ToolError(placeOf(*numberNode, fileName), "program number " + std::to_string(number) +
                                                                " is outside 0.." + std::to_string(programCount - 1));
        if (!numbersSeen.insert(number).second)
            throw ToolError(placeOf(*numberNode, fileName), "program " + std::to_string(number) + " given twice");
        std::string where = "program " + std::to_string(number);
        FxProgram &program = bank.programs[size_t(number)];
        if (const toml::node *nameNode = table.get("name")) {
            auto name = nameNode->value<std::string>();
            if (!name) throw ToolError(placeOf(*nameNode, fileName), where + ": name must be a string");
            program.name = nameFromUtf8(*name, placeOf(*nameNode, fileName));
            // The name must fit in kFxProgramNameBytes with at least one byte to spare.
            if (program.name.size() >= kFxProgramNameBytes || program.name.find('\0') != std::string::npos)
                throw ToolError(placeOf(*nameNode, fileName), where + ": name must be at most " +
                                                                  std::to_string(kFxProgramNameBytes - 1) +
                                                                  " characters without NUL");
        }
        std::set<int> seen;
        // The program table is read first; readGroup skips number, name, lfo and sequence, which
        // are handled here.
        readGroup(table, TextGroup::program, program.params, where, fileName, seen);
        for (const char *groupName : {"lfo", "sequence"}) {
            const toml::node *groupNode = table.get(groupName);
            if (!groupNode) continue;
            const toml::table *group = groupNode->as_table();
            if (!group) throw ToolError(placeOf(*groupNode, fileName), where + ": " + groupName + " must be a table");
            readGroup(*group, std::strcmp(groupName, "lfo") == 0 ? TextGroup::lfo : TextGroup::sequence, program.params,
                      where, fileName, seen);
        }
    }
    return result;
}

} // namespace k77s
