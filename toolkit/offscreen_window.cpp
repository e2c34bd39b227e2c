/*
 * Each injected mouse or wheel event first records the pointer, so getMousePosition answers where
 * the last one happened; presented areas pile up until they are taken.
 */
#include "toolkit/offscreen_window.h"

CRect OffscreenWindow::takePresentedArea()
{
    const CRect area = presentedArea;
    // Resetting to an empty rectangle makes the next present's union start afresh.
    presentedArea = CRect();
    return area;
}

void OffscreenWindow::injectMouseDown(CPoint where, int buttons)
{
    mousePosition = where;
    sink.onMouseDown(where, buttons);
}

void OffscreenWindow::injectMouseMoved(CPoint where, int buttons)
{
    mousePosition = where;
    sink.onMouseMoved(where, buttons);
}

void OffscreenWindow::injectMouseUp(CPoint where, int buttons)
{
    mousePosition = where;
    sink.onMouseUp(where, buttons);
}

bool OffscreenWindow::injectWheel(CPoint where, float distance, int buttons)
{
    mousePosition = where;
    return sink.onWheel(where, distance, buttons);
}
