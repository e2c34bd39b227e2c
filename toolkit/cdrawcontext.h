// Drawing into a platform window's backing store. Every drawing of this
// toolkit is an opaque copy of a bitmap region; the context remembers what
// it touched so that the frame presents only that.
#pragma once

#include "toolkit/cbitmap.h"
#include "toolkit/platform_window.h"

class CDrawContext {
public:
    explicit CDrawContext(PlatformWindow &window) : window(window) {}

    // Copies the bitmap's pixels from source onwards into destination.
    void drawBitmap(const CBitmap &bitmap, const CRect &destination, CPoint source);

    const CRect &getChangedArea() const { return changedArea; }

private:
    PlatformWindow &window;
    CRect changedArea;
};
