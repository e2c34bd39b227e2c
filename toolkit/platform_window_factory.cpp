// Picks the backend for a new frame: the platform's own window inside the
// host's, or pixels offscreen for tests and screenshots, and also when the
// platform window cannot be made (no display, no such parent), so that the
// editor stays usable by the host (open, idle, close, keys) without showing
// pixels.
#include <atomic>

#include "toolkit/offscreen_window.h"

namespace {

std::atomic<bool> offscreenWindowsOnly{false};

} // namespace

void setOffscreenWindowsOnly(bool offscreenOnly)
{
    offscreenWindowsOnly.store(offscreenOnly, std::memory_order_relaxed);
}

std::unique_ptr<PlatformWindow> createPlatformWindow(void *parent, int width, int height, FrameEventSink &sink)
{
    if (parent && !offscreenWindowsOnly.load(std::memory_order_relaxed)) {
        if (auto window = createNativeWindow(parent, width, height, sink)) return window;
    }
    return std::make_unique<OffscreenWindow>(width, height, sink);
}
