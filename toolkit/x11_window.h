// The editor's window on Linux: an X11 child window of the host's window.
//
// It keeps a display connection of its own, so nothing we do can disturb
// the host's connection or its event loop, and it needs no thread: the
// frame calls pollEvents from the editor's idle, which reads our queue and
// turns button, motion, key and expose events into calls on the frame.
// present uploads the changed part of the backing store, through a
// shared-memory image when the server offers one, else with XPutImage.
//
// During a drag the server's implicit pointer grab sends motion and the
// release to us even when the pointer leaves the window, so a knob keeps
// following the mouse and its edit always ends.
#pragma once

#include <memory>

#include "toolkit/platform_window.h"

class X11Window final : public PlatformWindow {
public:
    struct Options {
        // Off to force the XPutImage path, as on a remote display.
        bool sharedMemory = true;
    };

    // A child of the window whose id is parent, or null when there is no
    // display or no such window: the caller then draws offscreen.
    static std::unique_ptr<X11Window> create(unsigned long parent, int width, int height, FrameEventSink &sink,
                                             Options options);
    ~X11Window() override;

    void present(const CRect &area) override;
    void pollEvents() override;
    CPoint getMousePosition() const override;

    unsigned long windowId() const;
    bool usesSharedMemory() const;

    struct Connection;

private:
    X11Window(int width, int height, FrameEventSink &sink, std::unique_ptr<Connection> connection);

    FrameEventSink &sink;
    std::unique_ptr<Connection> connection;
};
