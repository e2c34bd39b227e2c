// A progress line on stderr for renders that take more than a moment: the
// position, the percentage and the speed as a multiple of real time. Shown
// only when stderr is a terminal, so logs and pipes get none of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace k77s {

class ProgressLine {
public:
    ProgressLine(const std::string &label, uint32_t sampleRate);
    ~ProgressLine(); // clears the line it drew
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    void update(uint64_t framesDone, uint64_t framesTotal);

private:
    using Clock = std::chrono::steady_clock;

    std::string label;
    uint32_t sampleRate;
    bool terminal;
    bool drawn = false;
    Clock::time_point started;
    Clock::time_point lastDrawn;
};

} // namespace k77s
