// Picks the backend for a new frame: the platform's own window inside the
// host's, or pixels offscreen for tests and screenshots, and also when the
// platform window cannot be made (no display, no such parent), so that the
// editor stays usable by the host (open, idle, close, keys) without showing
// pixels.
#include <atomic>
#include <cstdint>

#include "toolkit/offscreen_window.h"
#if defined(_WIN32)
#include "toolkit/win32_window.h"
#elif defined(K77S_WITH_X11)
#include "toolkit/x11_window.h"
#endif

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
#if defined(_WIN32)
        if (auto window = Win32Window::create(parent, width, height, sink)) return window;
#elif defined(K77S_WITH_X11)
        // Hosts hand over the X window id as the pointer's value.
        if (auto window = X11Window::create(reinterpret_cast<uintptr_t>(parent), width, height, sink, {}))
            return window;
#endif
    }
    return std::make_unique<OffscreenWindow>(width, height, sink);
}
