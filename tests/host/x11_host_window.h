// A host's top-level X11 window, on a display connection of its own, to
// open the editor in: for the real-window tests and the idle benchmark.
#pragma once

#include <X11/Xlib.h>

class X11HostWindow {
public:
    // With argb, the window has a 32-bit visual with alpha, as some
    // compositing hosts use, when the server offers one.
    X11HostWindow(int width, int height, int x = 0, int y = 0, bool argb = false);
    ~X11HostWindow();
    X11HostWindow(const X11HostWindow &) = delete;
    X11HostWindow &operator=(const X11HostWindow &) = delete;

    bool ok() const { return display && window; }
    void *parentHandle() const { return reinterpret_cast<void *>(window); }

    Display *display = nullptr;
    Window window = 0;
};
