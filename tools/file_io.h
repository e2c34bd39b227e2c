// Whole-file reads, and outputs that appear only when they are complete:
// they are written to a temporary file beside the target and renamed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace k77s {

// Reads a whole file; a missing, unreadable or oversized file is a ToolError.
std::vector<uint8_t> readWholeFile(const std::string &path, size_t maxBytes = size_t(256) << 20);

class PendingOutput {
public:
    explicit PendingOutput(const std::string &target);
    ~PendingOutput(); // removes the temporary file unless committed
    PendingOutput(const PendingOutput &) = delete;
    PendingOutput &operator=(const PendingOutput &) = delete;

    const std::string &target() const { return targetPath; }
    // Hands the descriptor over to someone who closes it (libsndfile).
    int releaseFd();
    void write(const std::vector<uint8_t> &bytes);
    void commit(); // closes (if still open) and renames over the target

private:
    std::string targetPath;
    std::string tempPath;
    int fileDescriptor = -1;
    bool committed = false;
    int signalSlot = -1; // where the signal handler finds the temporary file
};

// Removes pending temporary files and exits when the user interrupts.
void removePendingOutputsOnSignals();

} // namespace k77s
