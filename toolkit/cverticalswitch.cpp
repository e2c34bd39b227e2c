#include "toolkit/cverticalswitch.h"

#include "toolkit/cframe.h"

float CVerticalSwitch::valueFromHeight(int y) const
{
    const int positions = getImageCount();
    if (positions < 2) return 0.0f;
    // trunc((y - top) / (height / N)), exactly: zone boundaries that fall
    // on whole rows must not depend on rounding.
    const int rowsBelowTop = y - size.top;
    if (rowsBelowTop < 0 || size.height() <= 0) return 0.0f;
    const int zone = static_cast<int>(static_cast<long long>(rowsBelowTop) * positions / size.height());
    return limitToUnit(static_cast<float>(zone) / static_cast<float>(positions - 1));
}

bool CVerticalSwitch::onMouseDown(CPoint where, int buttons)
{
    if (!(buttons & kLButton)) return false;
    if (buttons & kControl) {
        changeInOneStep(0.0f);
        return false;
    }
    dragging = true;
    beginEdit();
    selected = valueFromHeight(where.y);
    if (selected == getValue()) return true;
    setValue(selected);
    reportChange();
    return true;
}

void CVerticalSwitch::onMouseMoved(CPoint where, int)
{
    if (!dragging) return;
    // Against the zone last selected, not the value shown: a stepped
    // parameter snaps the shown value away from the zone's own.
    const float next = valueFromHeight(where.y);
    if (next == selected) return;
    selected = next;
    if (next == getValue()) return;
    setValue(next);
    reportChange();
    if (frame) frame->doIdleStuff();
}

void CVerticalSwitch::onMouseUp(CPoint, int)
{
    if (!dragging) return;
    dragging = false;
    endEdit();
}
