/*
 * Opens its own display connection, retrying for a short while, and creates a top-level window on
 * the default root, optionally with a 32-bit TrueColor visual and its own colormap. It maps the
 * window and waits for MapNotify before returning. Any failed step leaves display or window unset,
 * so ok() is false. The destructor destroys whatever window exists and closes the connection.
 */
#include "tests/host/x11_host_window.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <thread>

X11HostWindow::X11HostWindow(int width, int height, int x, int y, bool argb)
{
    const char *name = std::getenv("DISPLAY");
    // Without DISPLAY no connection is tried and ok() stays false.
    if (!name || !*name) return;
    // The server refuses a connection now and then while many come and go
    // (EAGAIN); so does the plug-in, which tries again too.
    for (int attempt = 0; attempt < 20 && !display; ++attempt) {
        // Up to 20 attempts, 5 ms apart.
        display = XOpenDisplay(nullptr);
        if (!display) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!display) return;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    attributes.event_mask = StructureNotifyMask;
    XVisualInfo withAlpha{};
    if (argb) {
        // With no 32-bit TrueColor visual the connection stays open but window stays 0, so ok() is
        // false and the destructor still closes the display.
        if (!XMatchVisualInfo(display, DefaultScreen(display), 32, TrueColor, &withAlpha)) return;
        // A visual other than the root's needs its own colormap and an explicit border pixel, or
        // XCreateWindow fails with BadMatch.
        attributes.colormap = XCreateColormap(display, DefaultRootWindow(display), withAlpha.visual, AllocNone);
        attributes.background_pixel = 0;
        attributes.border_pixel = 0;
    }
    window = XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, argb ? 32 : CopyFromParent, InputOutput,
                           argb ? withAlpha.visual : CopyFromParent,
                           CWBackPixel | CWEventMask | (argb ? CWColormap | CWBorderPixel : 0), &attributes);
    XMapWindow(display, window);
    XEvent event;
    // MapNotify arrives because StructureNotifyMask was set in the window's event mask; waiting
    // for it means the window is mapped before an editor is opened in it.
    do
        XWindowEvent(display, window, StructureNotifyMask, &event);
    while (event.type != MapNotify);
}

X11HostWindow::~X11HostWindow()
{
    if (!display) return;
    // window is 0 when the 32-bit visual was missing.
    if (window) XDestroyWindow(display, window);
    XCloseDisplay(display);
}
