/*
 * Draws a one-line status on stderr that update rewrites in place with a carriage return and an
 * erase-to-end-of-line escape, and that the destructor wipes once anything was drawn. Nothing
 * appears unless stderr is a terminal, the render has run for half a second, and a tenth of a
 * second has passed since the last redraw.
 */
#include "tools/progress_line.h"

#include <cstdio>
#include <unistd.h>

namespace k77s {

namespace {

// Renders shorter than this show no progress at all.
constexpr std::chrono::milliseconds kFirstShown{500};
constexpr std::chrono::milliseconds kRedrawEvery{100};

} // namespace

ProgressLine::ProgressLine(const std::string &label, uint32_t sampleRate)
    : label(label), sampleRate(sampleRate), terminal(isatty(STDERR_FILENO) == 1), started(Clock::now())
{
}

ProgressLine::~ProgressLine()
{
    if (drawn) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}

void ProgressLine::update(uint64_t framesDone, uint64_t framesTotal)
{
    if (!terminal) return;
    Clock::time_point now = Clock::now();
    if (now - started < kFirstShown || (drawn && now - lastDrawn < kRedrawEvery)) return;
    lastDrawn = now;
    drawn = true;
    double seconds = double(framesDone) / sampleRate;
    double wall = std::chrono::duration<double>(now - started).count();
    // A framesTotal of 0 shows 100% instead of dividing by zero.
    int percent = framesTotal ? int(framesDone * 100 / framesTotal) : 100;
    std::fprintf(stderr, "\r\033[K%s %.1f / %.1f s  %3d%%  %.1fx real time", label.c_str(), seconds,
                 double(framesTotal) / sampleRate, percent, wall > 0 ? seconds / wall : 0.0);
    std::fflush(stderr);
}

} // namespace k77s
