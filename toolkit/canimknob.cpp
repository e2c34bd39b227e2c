/*
 * Turns pointer, wheel and key input into knob values clamped to 0 to 1. A press picks circular or
 * linear dragging and records an anchor. Each move goes through moveTo, which clamps, stores,
 * reports and lets the editor idle. The release closes the edit that the press opened, and wheel
 * and keys make one-step changes.
 */
#include "toolkit/canimknob.h"

#include <cmath>

#include "toolkit/cframe.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStartAngle = 1.25 * kPi; // value 0, lower left
constexpr double kRangeAngle = 1.5 * kPi;  // swept clockwise up to value 1
constexpr float kLinearPixelsPerRange = 200.0f;
constexpr float kFineFactor = 0.1f;
constexpr float kCoarseStep = 0.1f;
constexpr float kFineStep = 0.01f;
constexpr float kResetValue = 0.5f;
constexpr int kLinearKnobMode = 2;

} // namespace

float CAnimKnob::valueFromPoint(CPoint where, float previous) const
{
    // Twice the centre, so that even-sized knobs have an exact middle.
    const double dx = 2.0 * where.x + 1.0 - (size.left + size.right);
    // Screen y grows downward, so dy is flipped to give atan2 its usual counterclockwise angles.
    const double dy = (size.top + size.bottom) - (2.0 * where.y + 1.0);
    // Measured clockwise from the start. Pointing straight up gives atan2 = 0.5pi, so sweep =
    // 0.75pi and the value is 0.5.
    double sweep = kStartAngle - std::atan2(dy, dx);
    while (sweep < 0.0)
        sweep += 2.0 * kPi;
    while (sweep >= 2.0 * kPi)
        sweep -= 2.0 * kPi;
    // At lower right, atan2 = -0.25pi gives a sweep of 1.5pi, which is exactly value 1.
    if (sweep <= kRangeAngle) return static_cast<float>(sweep / kRangeAngle);
    // In the gap at the bottom the knob stays at the end it was nearer to,
    // so that it never jumps from one end to the other.
    return previous >= 0.5f ? 1.0f : 0.0f;
}

bool CAnimKnob::onMouseDown(CPoint where, int buttons)
{
    if (!(buttons & kLButton)) return false;
    if (buttons & kControl) {
        changeInOneStep(kResetValue);
        // Returning false means the frame never makes this knob the mouse owner, so no drag
        // follows the reset.
        return false;
    }
    const bool linearMode = frame && frame->getKnobMode() == kLinearKnobMode;
    draggingLinear = (buttons & kAlt) ? !linearMode : linearMode;
    draggingFine = (buttons & kShift) != 0;
    dragAnchor = where;
    valueAtAnchor = getValue();
    dragging = true;
    beginEdit();
    return true;
}

void CAnimKnob::onMouseMoved(CPoint where, int buttons)
{
    if (!dragging) return;
    if (!draggingLinear) {
        moveTo(valueFromPoint(where, getValue()));
        return;
    }
    const bool fine = (buttons & kShift) != 0;
    // Toggling Shift mid-drag re-anchors, so the value goes on from where it is instead of jumping
    // by the new scale.
    if (fine != draggingFine) {
        draggingFine = fine;
        dragAnchor = where;
        valueAtAnchor = getValue();
    }
    // Moving 50 pixels right and 50 up gives 100 pixels, which adds 0.5, or 0.05 with Shift.
    const float pixels = static_cast<float>((where.x - dragAnchor.x) - (where.y - dragAnchor.y));
    moveTo(valueAtAnchor + pixels / kLinearPixelsPerRange * (fine ? kFineFactor : 1.0f));
}

void CAnimKnob::onMouseUp(CPoint, int)
{
    if (!dragging) return;
    dragging = false;
    endEdit();
}

void CAnimKnob::moveTo(float newValue)
{
    newValue = limitToUnit(newValue);
    if (newValue == getValue()) return;
    setValue(newValue);
    reportChange();
    // Lets the window and host keep up during the drag, at the editor's throttled rate.
    if (frame) frame->doIdleStuff();
}

bool CAnimKnob::onWheel(CPoint, float distance, int buttons)
{
    changeInOneStep(limitToUnit(getValue() + distance * ((buttons & kShift) ? kFineStep : kCoarseStep)));
    return true;
}

bool CAnimKnob::onKeyDown(const KeyEvent &key)
{
    float direction = 0.0f;
    switch (key.named) {
    case NamedKey::up:
    case NamedKey::right: direction = 1.0f; break;
    case NamedKey::down:
    case NamedKey::left: direction = -1.0f; break;
    default: return false;
    }
    const float step = (key.modifiers & kShift) ? kFineStep : kCoarseStep;
    changeInOneStep(limitToUnit(getValue() + direction * step));
    return true;
}
