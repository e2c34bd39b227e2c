// A switch of N positions stacked top to bottom, drawn from a film strip of
// N images. A press or drag at height y selects the zone under it and sets
// zone / (N - 1), reported only when that differs from the value shown;
// Control-click sets 0.
#pragma once

#include "toolkit/ccontrol.h"

class CVerticalSwitch : public CControl {
public:
    CVerticalSwitch(const CRect &size, CControlListener *listener, int32_t tag, CBitmap *background, CPoint offset)
        : CControl(size, listener, tag, background, offset)
    {
    }

    // The value a press at height y gives, limited to 0..1.
    float valueFromHeight(int y) const;

    bool onMouseDown(CPoint where, int buttons) override;
    void onMouseMoved(CPoint where, int buttons) override;
    void onMouseUp(CPoint where, int buttons) override;

private:
    bool dragging = false;
    // The value of the zone under the pointer in this gesture.
    float selected = 0.0f;
};
