// A window that exists only as pixels: for tests and screenshots. Input is
// injected as a platform backend would deliver it.
#pragma once

#include "toolkit/platform_window.h"

class OffscreenWindow : public PlatformWindow {
public:
    OffscreenWindow(int width, int height, FrameEventSink &sink) : PlatformWindow(width, height), sink(sink) {}

    void present(const CRect &area) override { presentedArea = presentedArea.unionWith(area); }
    CPoint getMousePosition() const override { return mousePosition; }

    const PixelImage &pixels() const { return backing; }
    // Everything presented since the last call.
    CRect takePresentedArea();

    void injectMouseDown(CPoint where, int buttons = kLButton);
    void injectMouseMoved(CPoint where, int buttons = kLButton);
    void injectMouseUp(CPoint where, int buttons = 0);
    // Moves the pointer without a button, as a hover would.
    void injectHover(CPoint where) { mousePosition = where; }
    void injectExpose(const CRect &area) { sink.onExpose(area); }
    bool injectKeyDown(const KeyEvent &key) { return sink.onKeyDown(key); }
    bool injectKeyUp(const KeyEvent &key) { return sink.onKeyUp(key); }
    bool injectWheel(CPoint where, float distance, int buttons = 0);

private:
    FrameEventSink &sink;
    CPoint mousePosition;
    CRect presentedArea;
};
