// Native windows on Linux with an X server: X11 child windows.
#include <cstdint>

#include "toolkit/x11_window.h"

std::unique_ptr<PlatformWindow> createNativeWindow(void *parent, int width, int height, FrameEventSink &sink)
{
    // Hosts hand over the X window id as the pointer's value.
    return X11Window::create(reinterpret_cast<uintptr_t>(parent), width, height, sink, {});
}
