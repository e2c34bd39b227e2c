// The user at the window: clicks, drags, wheel, arrow keys and Control-click
// reach the effect and the host as begin-edit, automation with the value the
// control produced, end-edit, while the control snaps to the stored value.
#include <cmath>
#include <vector>

#include "tests/editor_fixture.h"
#include "toolkit/canimknob.h"
#include "vst/key_codes.h"

namespace {

// One click on a switch: the control's entry, the row offset from the top of its rect, the value
// the host must receive, and the image shown afterwards.
struct ClickCase {
    const char *what;
    int entry;
    int rowsBelowTop;
    float automatedValue;
    int image; // after snapping to the stored value
};

} // namespace

class SwitchClicks : public EditorTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SwitchClicks, SetTheZoneUnderThePointer)
{
    const ClickCase &c = GetParam();
    const ControlPlacement &placement = EditorInstance::placementOf(c.entry);
    // The click lands three pixels in from the left edge; only the row picks the zone.
    const CPoint where(placement.rect.left + 3, placement.rect.top + c.rowsBelowTop);
    // Away from the zone's value: a click on the position shown reports nothing.
    instance.setParameter(placement.tag, c.automatedValue < 0.5f ? 1.0f : 0.0f);
    instance.clearRequests();
    instance.window().injectMouseDown(where);
    instance.window().injectMouseUp(where);
    EXPECT_EQ(instance.requests(), gesture(placement.tag, {c.automatedValue})) << c.what;
    // The control must hold the stored value, which can differ from the automated one. A click on
    // step 1's top zone automates 0, but the step stores 1/25 and shows image 1.
    EXPECT_EQ(instance.control(c.entry)->getValue(), instance.getParameter(placement.tag)) << c.what;
    EXPECT_EQ(instance.shownImage(c.entry), c.image) << c.what;
}

// Step switches are 112 rows in 26 zones. Rows 0–4 are zone 0, row 5 starts zone 1 and row 9
// starts zone 2. TYPE1's three zones are 16 rows each, starting at rows 0, 16 and 32. MOD DET's
// zones start at rows 0, 11 and 22.
INSTANTIATE_TEST_SUITE_P(
    Zones, SwitchClicks,
    ::testing::Values(
        ClickCase{"step 1, top row", 33, 0, 0.0f, 1}, ClickCase{"step 1, row 4", 33, 4, 0.0f, 1},
        ClickCase{"step 1, row 5", 33, 5, 1.0f / 25.0f, 1}, ClickCase{"step 1, row 8", 33, 8, 1.0f / 25.0f, 1},
        ClickCase{"step 1, row 9", 33, 9, 2.0f / 25.0f, 2}, ClickCase{"step 1, middle", 33, 58, 13.0f / 25.0f, 13},
        ClickCase{"step 1, row 107", 33, 107, 24.0f / 25.0f, 24}, ClickCase{"step 1, row 108", 33, 108, 1.0f, 25},
        ClickCase{"step 32, bottom row", 64, 111, 1.0f, 25}, ClickCase{"TYPE1 top third", 0, 15, 0.0f, 0},
        ClickCase{"TYPE1 middle third", 0, 16, 0.5f, 1}, ClickCase{"TYPE1 middle third, last row", 0, 31, 0.5f, 1},
        ClickCase{"TYPE1 bottom third", 0, 32, 1.0f, 2}, ClickCase{"MOD DET top", 24, 10, 0.0f, 0},
        ClickCase{"MOD DET middle", 24, 11, 0.5f, 1}, ClickCase{"MOD DET bottom", 24, 22, 1.0f, 2},
        ClickCase{"PORT lower half", 16, 16, 1.0f, 1}, ClickCase{"LFO TYPE upper half", 20, 23, 0.0f, 0}));

TEST_F(EditorTest, EveryZoneOfAStepSwitchGivesItsStep)
{
    // Step switches sit at entry 33 + step and tag 35 + step, so step 8 (index 7) is entry 40 and
    // tag 42.
    const CRect area = EditorInstance::placementOf(40).rect; // step 8, parameter 42
    for (int zone = 0; zone < 26; ++zone) {
        // First and last row of the zone: 112 rows in 26 zones.
        const int firstRow = (zone * 112 + 25) / 26;
        // Integer rounding spreads the 112 rows evenly. For zone 12 the first row is (1344 + 25) /
        // 26 = 52 and the last is (1456 + 25) / 26 − 1 = 55. Zone 25 starts at row 108.
        const int lastRow = ((zone + 1) * 112 + 25) / 26 - 1;
        for (int row : {firstRow, lastRow}) {
            // The parameter starts away from the zone's own value, so every click is a change and
            // is reported. Zone 25 is value 1, so it starts at 0.
            instance.setParameter(42, zone < 25 ? 1.0f : 0.0f);
            instance.clearRequests();
            instance.window().injectMouseDown(CPoint(area.left, area.top + row));
            instance.window().injectMouseUp(CPoint(area.left, area.top + row));
            // Zone z automates z / 25, so zone 0 sends 0 and zone 25 sends 1.
            EXPECT_EQ(instance.requests(), gesture(42, {zone / 25.0f})) << "row " << row;
            // Zone 0 is the one case where the stored value differs from the automated 0: it
            // stores 1/25.
            EXPECT_EQ(instance.getParameter(42), (zone == 0 ? 1 : zone) / 25.0f) << "row " << row;
        }
    }
}

TEST_F(EditorTest, DraggingASwitchReportsEachNewPosition)
{
    const CRect area = EditorInstance::placementOf(0).rect;
    instance.setParameter(0, 1.0f);
    instance.clearRequests();
    // Row 2 is in the top zone, so the press reports 0 against the stored 1. Row 8 stays in that
    // zone and reports nothing. Row 20 reports 0.5. Points outside the control are clamped to the
    // nearest end zone.
    instance.window().injectMouseDown(CPoint(area.left + 5, area.top + 2));
    instance.window().injectMouseMoved(CPoint(area.left + 5, area.top + 8)); // same zone
    instance.window().injectMouseMoved(CPoint(area.left + 5, area.top + 20));
    instance.window().injectMouseMoved(CPoint(area.left + 5, area.top + 200)); // below: the last zone
    instance.window().injectMouseMoved(CPoint(area.left + 5, area.top - 50));  // above: the first
    instance.window().injectMouseUp(CPoint(area.left + 5, area.top - 50));
    EXPECT_EQ(instance.requests(), gesture(0, {0.0f, 0.5f, 1.0f, 0.0f}));
}

TEST_F(EditorTest, SwitchesReportOnlyChangesOfValue)
{
    struct HoldCase {
        const char *what;
        int entry;
        float start;
        std::vector<int> rows; // below the top: the press, then the moves
        std::vector<float> automated;
    };
    // For the second case, the press at row 20 matches the stored 0.5 and reports nothing. Row 5
    // reports 0, and row 25 reports 0.5 again.
    const HoldCase cases[] = {
        {"TYPE1 pressed on the position shown", 0, 0.5f, {16, 31}, {}},
        {"TYPE1 dragged away and back", 0, 0.5f, {20, 5, 25}, {0.0f, 0.5f}},
        {"step 1 pressed on the step shown", 33, 1.0f / 25.0f, {5, 8}, {}},
        // The top zone's 0 is stored as 1/25: moving within it, or on to the
        // zone of the step the switch snapped to, changes nothing.
        {"step 1 dragged down from its top zone", 33, 1.0f / 25.0f, {0, 3, 4, 6, 9}, {0.0f, 2.0f / 25.0f}},
        {"step 32 held at the bottom", 64, 1.0f, {108, 111}, {}},
    };
    for (const HoldCase &c : cases) {
        const ControlPlacement &placement = EditorInstance::placementOf(c.entry);
        instance.setParameter(placement.tag, c.start);
        instance.clearRequests();
        // The x offset stays fixed for the press and every move; only the row changes.
        CPoint where(placement.rect.left + 3, placement.rect.top + c.rows.front());
        instance.window().injectMouseDown(where);
        for (size_t i = 1; i < c.rows.size(); ++i) {
            where.y = placement.rect.top + c.rows[i];
            instance.window().injectMouseMoved(where);
        }
        instance.window().injectMouseUp(where);
        EXPECT_EQ(instance.requests(), gesture(placement.tag, c.automated)) << c.what;
    }
}

TEST_F(EditorTest, OnlyTheReleaseOfTheButtonThatPressedEndsADrag)
{
    // The knob starts at 0.25, so a move straight up to 0.5 is a reported change.
    instance.setParameter(9, 0.25f); // ATTACK, circular dragging
    const CPoint centre = EditorInstance::centreOf(9);
    const CPoint up(centre.x, centre.y - 100);
    const CPoint left(centre.x - 100, centre.y);
    OffscreenWindow &window = instance.window();
    // Each event carries the buttons held after it.
    instance.clearRequests();
    // The right and middle buttons come and go while the left is held. The drag still ends only at
    // the last release with no button held, so both moves are automated inside one begin/end pair.
    window.injectMouseDown(centre, kLButton);
    window.injectMouseDown(centre, kLButton | kRButton);
    window.injectMouseUp(centre, kLButton);
    window.injectMouseMoved(up, kLButton);
    window.injectMouseDown(up, kLButton | kMButton);
    window.injectMouseUp(up, kLButton);
    window.injectMouseMoved(left, kLButton);
    window.injectMouseUp(left, 0);
    expectGesture(instance.requests(), 9, {0.5f, 1.0f / 6.0f}, 0.01f, "right and middle clicks in a left drag");

    // The left button pressed while the right one is held.
    instance.clearRequests();
    // The right press comes first, then the left is added and the right released. One gesture
    // still results, with the move up automated as 0.5.
    window.injectMouseDown(centre, kRButton);
    window.injectMouseDown(centre, kRButton | kLButton);
    window.injectMouseUp(centre, kLButton);
    window.injectMouseMoved(up, kLButton);
    window.injectMouseUp(up, 0);
    expectGesture(instance.requests(), 9, {0.5f}, 0.01f, "right button held first");
}

TEST_F(EditorTest, DraggingTheRepeatStepKnobSnapsKnobAndBar)
{
    // Circular drag straight up: about 0.5, stored as 16/32.
    const CPoint centre = EditorInstance::centreOf(31);
    instance.clearRequests();
    instance.window().injectMouseDown(centre);
    instance.window().injectMouseMoved(CPoint(centre.x, centre.y - 100));
    instance.window().injectMouseUp(CPoint(centre.x, centre.y - 100));
    expectGesture(instance.requests(), 33, {0.5f}, 0.01f);
    // The knob's value of about 0.5 is stored as exactly 16/32, and both the knob and the bar
    // sharing tag 33 show image 16.
    EXPECT_EQ(instance.getParameter(33), 0.5f);
    EXPECT_EQ(instance.shownImage(31), 16);
    EXPECT_EQ(instance.shownImage(65), 16);
}

// One drag of the ATTACK knob from its centre: the knob mode sent to the effect, extra modifier
// buttons held, the pointer offset, and the expected automated value.
struct DragCase {
    const char *what;
    VstIntPtr knobMode;
    int buttons;
    CPoint move; // from the knob centre
    float expected;
};

class KnobDrags : public EditorTest, public ::testing::WithParamInterface<DragCase> {
protected:
    // Returns the knob mode to 0 (circular) after each case.
    void TearDown() override { instance.dispatch(effSetEditKnobMode, 0, 0); }
};

TEST_P(KnobDrags, FollowThePointer)
{
    const DragCase &c = GetParam();
    instance.dispatch(effSetEditKnobMode, 0, c.knobMode);
    instance.setParameter(9, 0.25f); // ATTACK
    const CPoint centre = EditorInstance::centreOf(9);
    const CPoint target(centre.x + c.move.x, centre.y + c.move.y);
    instance.clearRequests();
    // The extra buttons are held on the press and the move but not on the release.
    instance.window().injectMouseDown(centre, kLButton | c.buttons);
    instance.window().injectMouseMoved(target, kLButton | c.buttons);
    instance.window().injectMouseUp(target);
    const auto requests = instance.requests();
    expectGesture(requests, 9, {c.expected}, 0.01f, c.what);
    ASSERT_EQ(requests.size(), 3u);
    // The stored value must equal the automated value exactly, not just within the tolerance.
    EXPECT_EQ(instance.getParameter(9), requests[1].opt);
}

// Lower right (100, 90) lies 90 + atan(0.9) ≈ 132 degrees from up, giving 0.5 + 132/270 ≈ 0.989.
// In linear mode each pixel is 0.005: up 50 from 0.25 gives 0.5, and right 20 with down 10 nets
// +10 pixels, giving 0.3. Down 400 clamps to 0. Shift makes a pixel 0.0005, so up 100 gives 0.3.
INSTANTIATE_TEST_SUITE_P(
    Modes, KnobDrags,
    ::testing::Values(DragCase{"circular, straight up", 0, 0, {0, -100}, 0.5f},
                      DragCase{"circular, to the left", 0, 0, {-100, 0}, 1.0f / 6.0f},
                      DragCase{"circular, to the right", 0, 0, {100, 0}, 5.0f / 6.0f},
                      DragCase{"circular, lower right", 1, 0, {100, 90}, 0.989f},
                      DragCase{"circular, into the gap from below 0.5", 0, 0, {0, 100}, 0.0f},
                      DragCase{"linear, up 50", 2, 0, {0, -50}, 0.5f},
                      DragCase{"linear, right 20 and down 10", 2, 0, {20, 10}, 0.3f},
                      DragCase{"linear, down past the end", 2, 0, {0, 400}, 0.0f},
                      DragCase{"linear, fine with Shift", 2, kShift, {0, -100}, 0.3f},
                      DragCase{"Alt in circular mode drags linearly", 0, kAlt, {0, -50}, 0.5f},
                      DragCase{"Alt in linear mode drags circularly", 2, kAlt, {-100, 0}, 1.0f / 6.0f}));

TEST_F(EditorTest, PressingAKnobWithoutMovingSendsOnlyBeginAndEnd)
{
    // A press with no move still opens and closes a gesture, with no automate request between.
    const CPoint centre = EditorInstance::centreOf(9);
    instance.clearRequests();
    instance.window().injectMouseDown(centre);
    instance.window().injectMouseUp(centre);
    EXPECT_EQ(instance.requests(), gesture(9, {}));
}

// One step of the MASTER knob: its start value, and either a wheel distance or an arrow key, with
// or without Shift.
struct StepCase {
    const char *what;
    float start;
    bool wheel;     // else an arrow key
    float distance; // wheel steps
    unsigned char key;
    bool shift;
    float expected;
};

class KnobSteps : public EditorTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(KnobSteps, MoveByATenthOrAHundredth)
{
    const StepCase &c = GetParam();
    instance.setParameter(14, c.start); // MASTER
    const CPoint centre = EditorInstance::centreOf(14);
    // Hovering first puts the knob under the pointer. Steps with the pointer on a switch or on the
    // background are not handled.
    instance.window().injectHover(centre);
    instance.clearRequests();
    if (c.wheel) {
        EXPECT_TRUE(instance.window().injectWheel(centre, c.distance, c.shift ? kShift : 0));
    } else {
        // The virtual key goes in the value argument and the modifier in opt; a handled key
        // returns 1.
        EXPECT_EQ(instance.dispatch(effEditKeyDown, 0, c.key, nullptr, c.shift ? kKeyModifierShift : 0), 1);
    }
    expectGesture(instance.requests(), 14, {c.expected}, 1e-6f, c.what);
    EXPECT_FLOAT_EQ(instance.getParameter(14), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(WheelAndArrows, KnobSteps,
                         ::testing::Values(StepCase{"wheel up", 0.5f, true, 1.0f, 0, false, 0.6f},
                                           StepCase{"wheel down", 0.5f, true, -1.0f, 0, false, 0.4f},
                                           StepCase{"wheel up with Shift", 0.5f, true, 1.0f, 0, true, 0.51f},
                                           StepCase{"wheel up near the top", 0.95f, true, 1.0f, 0, false, 1.0f},
                                           StepCase{"wheel down near the bottom", 0.05f, true, -1.0f, 0, false, 0.0f},
                                           StepCase{"arrow up", 0.5f, false, 0, kVirtualKeyUp, false, 0.6f},
                                           StepCase{"arrow right", 0.5f, false, 0, kVirtualKeyRight, false, 0.6f},
                                           StepCase{"arrow down", 0.5f, false, 0, kVirtualKeyDown, false, 0.4f},
                                           StepCase{"arrow left with Shift", 0.5f, false, 0, kVirtualKeyLeft, true,
                                                    0.49f}));

TEST_F(EditorTest, StepsAtTheLimitAndOffKnobsChangeNothing)
{
    instance.setParameter(14, 1.0f);
    const CPoint knob = EditorInstance::centreOf(14);
    instance.clearRequests();
    instance.window().injectHover(knob);
    // At 1 the up arrow is still reported as handled, but no change means nothing is sent.
    EXPECT_EQ(instance.dispatch(effEditKeyDown, 0, kVirtualKeyUp), 1);
    instance.window().injectWheel(knob, 1.0f);
    // 'a' goes in the index argument with no virtual key, and is not handled.
    EXPECT_EQ(instance.dispatch(effEditKeyDown, 'a', 0), 0) << "not an arrow key";
    instance.window().injectHover(EditorInstance::centreOf(0)); // a switch
    EXPECT_EQ(instance.dispatch(effEditKeyDown, 0, kVirtualKeyUp), 0);
    EXPECT_FALSE(instance.editor().onWheel(1.0f));
    instance.window().injectHover(CPoint(2, 2)); // the background
    EXPECT_EQ(instance.dispatch(effEditKeyDown, 0, kVirtualKeyUp), 0);
    EXPECT_TRUE(instance.requests().empty());
    EXPECT_EQ(instance.getParameter(14), 1.0f);
}

TEST_F(EditorTest, HostWheelGoesToTheKnobUnderThePointer)
{
    instance.setParameter(13, 0.5f); // PAN
    instance.window().injectHover(EditorInstance::centreOf(13));
    instance.clearRequests();
    // Two steps down from 0.5 gives 0.5 − 2 × 0.1 = 0.3.
    EXPECT_TRUE(instance.editor().onWheel(-2.0f));
    expectGesture(instance.requests(), 13, {0.3f}, 1e-6f);
}

struct ResetCase {
    int entry;
    float start;
    float reset;
};

TEST_F(EditorTest, ControlClickResetsKnobsToHalfAndSwitchesToZero)
{
    // Knobs reset to 0.5 and switches to 0. The move to the centre while Control is held adds no
    // second automation.
    const ResetCase cases[] = {{9, 0.9f, 0.5f}, {17, 0.0f, 0.5f}, {0, 1.0f, 0.0f}, {33, 1.0f, 0.0f}};
    for (const ResetCase &c : cases) {
        const ControlPlacement &placement = EditorInstance::placementOf(c.entry);
        instance.setParameter(placement.tag, c.start);
        // Anywhere on the control: the bottom of a switch still resets to 0.
        const CPoint where(placement.rect.left + 1, placement.rect.bottom - 1);
        instance.clearRequests();
        instance.window().injectMouseDown(where, kLButton | kControl);
        instance.window().injectMouseMoved(placement.rect.center(), kLButton | kControl);
        instance.window().injectMouseUp(where);
        EXPECT_EQ(instance.requests(), gesture(placement.tag, {c.reset})) << "entry " << c.entry;
    }
    EXPECT_EQ(instance.getParameter(35), 1.0f / 25.0f) << "a step stores its lowest step";
}

TEST_F(EditorTest, ControlClickOnTheDefaultSendsNothing)
{
    // Each control already holds its reset value, so the Control-click changes nothing and sends
    // nothing.
    const ResetCase cases[] = {{9, 0.5f, 0.5f}, {0, 0.0f, 0.0f}, {16, 0.0f, 0.0f}};
    for (const ResetCase &c : cases) {
        const ControlPlacement &placement = EditorInstance::placementOf(c.entry);
        instance.setParameter(placement.tag, c.start);
        instance.clearRequests();
        instance.window().injectMouseDown(placement.rect.center(), kLButton | kControl);
        instance.window().injectMouseUp(placement.rect.center());
        EXPECT_TRUE(instance.requests().empty()) << "entry " << c.entry;
        EXPECT_EQ(instance.getParameter(placement.tag), c.reset) << "entry " << c.entry;
    }
}

TEST_F(EditorTest, DisplaysAndRightClicksDoNothing)
{
    instance.clearRequests();
    // Entries 65, 66 and 70 are displays. A plain click, a Control-click and a wheel step on each
    // must all send nothing.
    for (int entry : {65, 66, 70}) {
        const CPoint where = EditorInstance::centreOf(entry);
        instance.window().injectMouseDown(where);
        instance.window().injectMouseUp(where);
        instance.window().injectMouseDown(where, kLButton | kControl);
        instance.window().injectWheel(where, 1.0f);
    }
    instance.window().injectMouseDown(EditorInstance::centreOf(9), kRButton);
    instance.window().injectMouseUp(EditorInstance::centreOf(9));
    EXPECT_TRUE(instance.requests().empty());
}

TEST_F(EditorTest, ControlsWithoutAParameterAreIgnored)
{
    // Both tags lie outside the parameters. The stray knob is never added to the frame, and
    // valueChanged must neither report it nor mark it for redrawing.
    for (int32_t tag : {-1, 100}) {
        CAnimKnob stray(CRect(0, 0, 32, 32), &instance.editor(), tag, nullptr, CPoint());
        stray.setValue(0.3f);
        instance.clearRequests();
        instance.editor().valueChanged(nullptr, &stray);
        EXPECT_TRUE(instance.requests().empty()) << "tag " << tag;
        EXPECT_FALSE(stray.CView::isDirty()) << "tag " << tag;
    }
}
