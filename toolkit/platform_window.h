// The floor under CFrame: one small interface per platform window.
//
// A frame draws only into the window's backing store (a PixelImage of the
// frame's size) and then asks the window to present the rectangles it
// changed. Input goes the other way: the window turns what its platform
// reports into calls on the frame's FrameEventSink. A backend therefore
// supplies just four things:
//   - creation as a child of the host's parent handle (its constructor,
//     reached through createPlatformWindow);
//   - present(area): put the backing store's pixels of area on screen;
//   - pollEvents(): hand queued input and expose events to the sink, for
//     platforms whose events are read rather than delivered (X11: called
//     from the editor's idle, so no thread of our own is needed);
//   - getMousePosition(): where the pointer is now, relative to the frame.
//
// OffscreenWindow is the backend for tests and screenshots: present does
// nothing, and input is injected by the caller. An X11 backend keeps its
// own display connection and child window, uploads the presented region
// (shared-memory images where offered) and reads its queue in pollEvents;
// a Win32 backend registers its window class, creates a child HWND, blits
// the presented region with GDI and forwards WM_* messages to the sink from
// its window procedure. The build compiles the one backend of its platform,
// which supplies createNativeWindow.
#pragma once

#include <memory>

#include "toolkit/geometry.h"
#include "toolkit/input_events.h"
#include "toolkit/pixel_image.h"

// What a platform window reports to the frame inside it. Coordinates are
// relative to the frame's top-left corner.
class FrameEventSink {
public:
    virtual void onMouseDown(CPoint where, int buttons) = 0;
    virtual void onMouseMoved(CPoint where, int buttons) = 0;
    virtual void onMouseUp(CPoint where, int buttons) = 0;
    // distance in wheel steps, positive away from the user
    virtual bool onWheel(CPoint where, float distance, int buttons) = 0;
    virtual bool onKeyDown(const KeyEvent &key) = 0;
    virtual bool onKeyUp(const KeyEvent &key) = 0;
    // The platform lost what was shown in area: draw it again.
    virtual void onExpose(const CRect &area) = 0;

protected:
    ~FrameEventSink() = default;
};

class PlatformWindow {
public:
    PlatformWindow(int width, int height) : backing(width, height) {}
    virtual ~PlatformWindow() = default;
    PlatformWindow(const PlatformWindow &) = delete;
    PlatformWindow &operator=(const PlatformWindow &) = delete;

    PixelImage &backingStore() { return backing; }
    const PixelImage &backingStore() const { return backing; }

    virtual void present(const CRect &area) = 0;
    virtual void pollEvents() {}
    virtual CPoint getMousePosition() const = 0;

protected:
    PixelImage backing;
};

// The window for a frame of width x height inside the host's parent window.
std::unique_ptr<PlatformWindow> createPlatformWindow(void *parent, int width, int height, FrameEventSink &sink);

// The platform's own window as a child of parent, or null when it cannot be
// made there (no display, no such parent) or the build has none.
std::unique_ptr<PlatformWindow> createNativeWindow(void *parent, int width, int height, FrameEventSink &sink);

// Tests and the screenshot tool draw offscreen on every platform.
void setOffscreenWindowsOnly(bool offscreenOnly);
