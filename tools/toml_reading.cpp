/*
 * Wraps toml++ so that every parse failure and wrongly typed value becomes a ToolError with a
 * location. Parse errors carry file, line and column. The value checks take a place string that
 * placeOf builds from a node's source position.
 */
#include "tools/toml_reading.h"

#include "tools/tool_error.h"

namespace k77s {

toml::table parseToml(const std::string &text, const std::string &fileName)
{
    try {
        return toml::parse(text, fileName);
    } catch (const toml::parse_error &error) {
        const toml::source_position &at = error.source().begin;
        throw ToolError(fileName + ":" + std::to_string(at.line) + ":" + std::to_string(at.column),
                        std::string(error.description()));
    }
}

std::string placeOf(const toml::node &node, const std::string &fileName)
{
    const toml::source_region &source = node.source();
    if (source.begin.line == 0) return fileName;
    return fileName + ":" + std::to_string(source.begin.line);
}

float numberOf(const toml::node &node, const std::string &what, const std::string &place)
{
    // Integers are accepted where a number is asked for and converted to float, so large ones lose
    // precision.
    if (auto integer = node.as_integer()) return float(integer->get());
    if (auto real = node.as_floating_point()) return float(real->get());
    throw ToolError(place, what + " is not a number");
}

int64_t integerOf(const toml::node &node, const std::string &what, const std::string &place)
{
    // A floating-point value such as 3.0 is refused here, even though it is whole.
    if (auto integer = node.as_integer()) return integer->get();
    throw ToolError(place, what + " is not a whole number");
}

} // namespace k77s
