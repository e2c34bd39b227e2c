// Case-insensitive matching of parameter names.
#pragma once

#include <cctype>
#include <string>

namespace k77s {

inline std::string lowerCase(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace k77s
