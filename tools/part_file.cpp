/*
 * Reads a TOML part file into PartEntry records and lays a part's choices over the command's
 * SetupRequest. parsePartFile walks the top-level keys and accepts only the array of [[part]]
 * tables. It hands each table to readPart, which checks every key and throws a ToolError carrying
 * the file:line of the node at fault. Channels are collected in a set, so a second part on the
 * same channel is refused, and parts come back in file order.
 */
#include "tools/part_file.h"

#include <cmath>
#include <set>

#include "tools/bank_text.h"
#include "tools/file_io.h"
#include "tools/toml_reading.h"
#include "tools/tool_error.h"

namespace k77s {

namespace {

constexpr double kLowestGainDb = -120.0;
constexpr double kHighestGainDb = 24.0;

// Relative paths are taken from the part file's folder: "songs/a.toml" with "bank.fxb" gives
// "songs/bank.fxb". An empty or absolute path, or a part file name without a slash, leaves the
// path as given.
std::string besidePartFile(const std::string &partFile, const std::string &path)
{
    if (path.empty() || path[0] == '/') return path;
    size_t slash = partFile.rfind('/');
    return slash == std::string::npos ? path : partFile.substr(0, slash + 1) + path;
}

std::string pathOf(const toml::node &node, const std::string &what, const std::string &place)
{
    auto text = node.value<std::string>();
    // A number, a table or an empty string all fail here, so later code never sees an empty file
    // name.
    if (!text || text->empty()) throw ToolError(place, what + " must be a file name in quotes");
    return *text;
}

double numberIn(const toml::node &node, const std::string &what, const std::string &place, double low, double high)
{
    double value = numberOf(node, what, place);
    // The range test is negated so that NaN, which fails every comparison, is rejected as well.
    if (!(value >= low && value <= high))
        throw ToolError(place, what + " must be between " + floatText(float(low)) + " and " + floatText(float(high)));
    return value;
}

PartEntry readPart(const toml::table &table, const std::string &place, const std::string &fileName)
{
    PartEntry part;
    part.place = place;
    // The channel is read before the other keys so that every later message can name the part by
    // its channel.
    const toml::node *channelNode = table.get("channel");
    if (!channelNode) throw ToolError(place, "[[part]] without a channel");
    int64_t channel = integerOf(*channelNode, "channel", placeOf(*channelNode, fileName));
    if (channel < 1 || channel > 16) throw ToolError(placeOf(*channelNode, fileName), "channel must be 1 to 16");
    part.channel = int(channel);
    const std::string where = "part for channel " + std::to_string(channel) + ": ";
    for (const auto &[key, node] : table) {
        const std::string name(key.str());
        const std::string at = placeOf(node, fileName);
        if (name == "channel") continue;
        if (name == "bank") {
            part.bankPath = besidePartFile(fileName, pathOf(node, where + "bank", at));
        } else if (name == "preset") {
            part.presetPath = besidePartFile(fileName, pathOf(node, where + "preset", at));
        } else if (name == "program") {
            int64_t program = integerOf(node, where + "program", at);
            // Accepts 0 through 1048576 (1 << 20); whether the plug-in has that program is not
            // checked here.
            if (program < 0 || program > (1 << 20)) throw ToolError(at, where + "program is out of range");
            part.program = int(program);
        } else if (name == "gain") {
            part.gainDb = numberIn(node, where + "gain", at, kLowestGainDb, kHighestGainDb);
        } else if (name == "pan") {
            part.pan = numberIn(node, where + "pan", at, -1.0, 1.0);
        } else if (name == "set") {
            const toml::table *values = node.as_table();
            if (!values) throw ToolError(at, where + "set must be a table of NAME_OR_INDEX = VALUE");
            for (const auto &[target, value] : *values) {
                const std::string what = where + "set " + std::string(target.str());
                float number = numberOf(value, what, placeOf(value, fileName));
                if (!std::isfinite(number)) throw ToolError(placeOf(value, fileName), what + " is not a finite number");
                // Targets are kept as written, names or indices, in table order; nothing here
                // resolves them against a plug-in.
                part.settings.push_back({std::string(target.str()), number});
            }
        } else {
            throw ToolError(at, where + "unknown key '" + name + "'");
        }
    }
    // Only the pairing is refused; a part may give neither, and then partRequest keeps the
    // command's files.
    if (!part.bankPath.empty() && !part.presetPath.empty())
        throw ToolError(place, where + "give a bank or a preset, not both");
    return part;
}

} // namespace

std::vector<PartEntry> parsePartFile(const std::string &text, const std::string &fileName)
{
    toml::table root = parseToml(text, fileName);
    std::vector<PartEntry> parts;
    std::set<int> channels;
    for (const auto &[key, node] : root) {
        const std::string at = placeOf(node, fileName);
        if (key.str() != "part") throw ToolError(at, "unknown key '" + std::string(key.str()) + "'");
        const toml::array *list = node.as_array();
        if (!list || !list->is_array_of_tables()) throw ToolError(at, "part must be a list of [[part]] tables");
        for (const toml::node &entry : *list) {
            // The cast cannot give null, since is_array_of_tables was checked just above.
            PartEntry part = readPart(*entry.as_table(), placeOf(entry, fileName), fileName);
            // insert reports false for a channel already taken, so the second [[part]] on a
            // channel fails at its own place.
            if (!channels.insert(part.channel).second)
                throw ToolError(part.place, "channel " + std::to_string(part.channel) + " has two parts");
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

std::vector<PartEntry> readPartFile(const std::string &path)
{
    // The file is read with a limit of 1 << 20 bytes handed to readWholeFile.
    std::vector<uint8_t> bytes = readWholeFile(path, size_t(1) << 20);
    return parsePartFile(std::string(bytes.begin(), bytes.end()), path);
}

SetupRequest partRequest(const SetupRequest &command, const PartEntry &part)
{
    SetupRequest request = command;
    // Bank and preset are replaced as a pair: a part that gives only a bank also clears any preset
    // from the command, so the two never mix across sources.
    if (!part.bankPath.empty() || !part.presetPath.empty()) {
        request.bankPath = part.bankPath;
        request.presetPath = part.presetPath;
    }
    if (part.program >= 0) request.program = part.program;
    // The command's settings strings are carried over unchanged; the part's own settings are not
    // merged in here.
    return request;
}

} // namespace k77s
