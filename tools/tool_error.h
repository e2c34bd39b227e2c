// The one kind of failure the tool reports: a file (or argument) and what is
// wrong with it. main prints it as one line and exits with status 2.
#pragma once

#include <stdexcept>
#include <string>

namespace k77s {

class ToolError : public std::runtime_error {
public:
    ToolError(const std::string &subject, const std::string &problem)
        : std::runtime_error(subject.empty() ? problem : subject + ": " + problem)
    {
    }
};

} // namespace k77s
