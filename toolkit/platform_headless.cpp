// Builds without X11 headers have no native window: frames draw offscreen.
#include "toolkit/platform_window.h"

std::unique_ptr<PlatformWindow> createNativeWindow(void *, int, int, FrameEventSink &)
{
    return nullptr;
}
