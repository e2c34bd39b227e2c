// A display drawn from a film strip: image trunc(v x (N - 1) + 0.5) for v
// in 0..1, the last image above 1, the first at or below 0. It takes no
// input and never reports.
#pragma once

#include "toolkit/ccontrol.h"

class CMovieBitmap : public CControl {
public:
    CMovieBitmap(const CRect &size, CControlListener *listener, int32_t tag, CBitmap *background, CPoint offset)
        : CControl(size, listener, tag, background, offset)
    {
    }
};
