// The editor's window on Windows: a child window of the host's HWND.
//
// Its window class is registered under a name that carries our module
// handle, so that two copies of the plug-in loaded from different files
// never share a window procedure; the class lives while any of our windows
// does. Drawing is double-buffered: the frame draws into the backing store,
// present copies the changed part into a DIB section and blits it to the
// window in one BitBlt, and WM_PAINT blits from the same DIB, so the window
// never shows a half-drawn state and nothing is erased first.
//
// Input arrives through the window procedure on the host's user-interface
// thread. A press captures the mouse until the last button goes up, so a
// drag keeps its control wherever the pointer goes and its edit always
// ends, also when another window takes the capture away.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/platform_window.h"

class Win32Window final : public PlatformWindow {
public:
    // A child of the window parent (an HWND), or null when it cannot be
    // made: the caller then draws offscreen.
    static std::unique_ptr<Win32Window> create(void *parent, int width, int height, FrameEventSink &sink);
    ~Win32Window() override;

    void present(const CRect &area) override;
    CPoint getMousePosition() const override;

    struct Procedure;

private:
    Win32Window(int width, int height, FrameEventSink &sink);

    FrameEventSink &sink;
    void *window = nullptr;        // HWND
    void *memoryContext = nullptr; // HDC holding the DIB section
    void *dibSection = nullptr;    // HBITMAP
    void *previousBitmap = nullptr;
    uint32_t *dibPixels = nullptr;
    bool holdsWindowClass = false;
    // Buttons held in a gesture that holds the mouse capture.
    int buttonsHeld = 0;
    CPoint lastPointer;
};
