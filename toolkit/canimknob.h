// A knob drawn from a film strip: image floor(v x (N - 1)) for value v.
//
// Dragging is circular (the value follows the pointer's angle around the
// knob centre, 0 at lower left, 1 at lower right, clockwise through the top)
// or linear when the knob mode is 2 (up and right increase, 200 pixels for
// the whole range, ten times finer with Shift). Alt held at the press
// selects the other style. Control-click resets to 0.5; the wheel and the
// arrow keys step by 0.1, or 0.01 with Shift.
#pragma once

#include "toolkit/ccontrol.h"

class CAnimKnob : public CControl {
public:
    CAnimKnob(const CRect &size, CControlListener *listener, int32_t tag, CBitmap *background, CPoint offset)
        : CControl(size, listener, tag, background, offset)
    {
    }

    bool onMouseDown(CPoint where, int buttons) override;
    void onMouseMoved(CPoint where, int buttons) override;
    void onMouseUp(CPoint where, int buttons) override;
    bool onWheel(CPoint where, float distance, int buttons) override;
    bool onKeyDown(const KeyEvent &key) override;

    // The value for a pointer at where, in circular dragging.
    float valueFromPoint(CPoint where, float previous) const;

protected:
    StripRounding imageRounding() const override { return StripRounding::down; }

private:
    void moveTo(float newValue);

    bool dragging = false;
    bool draggingLinear = false;
    bool draggingFine = false;
    CPoint dragAnchor;
    float valueAtAnchor = 0.0f;
};
