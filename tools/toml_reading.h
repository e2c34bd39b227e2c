// Reading the tool's TOML files (bank sheets, part files): every problem is
// a ToolError that names the file and the line.
#pragma once

#include <cstdint>
#include <string>
#include <toml++/toml.h>

namespace k77s {

toml::table parseToml(const std::string &text, const std::string &fileName);

// "file:line" of a node, or the file alone where the node has no place.
std::string placeOf(const toml::node &node, const std::string &fileName);

float numberOf(const toml::node &node, const std::string &what, const std::string &place);
int64_t integerOf(const toml::node &node, const std::string &what, const std::string &place);

} // namespace k77s
