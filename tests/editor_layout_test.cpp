// The window the host opens: its size, its 73 controls and where they are.
#include <algorithm>
#include <map>

#include "params/parameter_table.h"
#include "tests/editor_fixture.h"
#include "toolkit/canimknob.h"
#include "toolkit/cmoviebitmap.h"
#include "toolkit/cverticalswitch.h"

TEST(EditorRect, IsTheBackgroundsSizeFromConstructionOn)
{
    EditorInstance instance;
    // Checked before open(): the record's flags and the rect are available from construction.
    EXPECT_EQ(instance.record()->flags, 0x131); // editor, replacing, synth, program chunks
    ERect *rect = nullptr;
    // The plugin writes a pointer to its rect through the address it is given.
    ASSERT_EQ(instance.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 528);
    EXPECT_EQ(rect->right, 680);
}

TEST_F(EditorTest, HasSeventyThreeControlsAndOnlyEntryEighteenEmpty)
{
    CFrame *frame = instance.editor().getFrame();
    ASSERT_NE(frame, nullptr);
    // 73 views fill 74 table entries, with entry 18 left empty.
    EXPECT_EQ(frame->getNbViews(), 73);
    for (int entry = 0; entry < kControlTableSize; ++entry)
        EXPECT_EQ(instance.control(entry) == nullptr, entry == 18) << "entry " << entry;
}

// Rows of the layout, picked across kinds, panels and the two sides of the
// table-entry mapping.
struct LayoutCase {
    int creationIndex;
    int entry;
    int tag;
    CRect rect;
    int images;
};

TEST_F(EditorTest, ControlsStandWhereTheLayoutPutsThem)
{
    // Creation order, entry and tag need not agree. Creation 14 is entry 72 with tag 71. Creations
    // 32 and 33 are the REP STEP knob and bar, both on tag 33.
    const LayoutCase cases[] = {
        {0, 0, 0, {48, 32, 96, 80}, 3},         {3, 3, 3, {192, 40, 224, 72}, 127},
        {9, 19, 19, {320, 456, 352, 488}, 128}, {14, 72, 71, {424, 400, 440, 432}, 2},
        {20, 17, 17, {264, 456, 296, 488}, 24}, {25, 24, 25, {364, 112, 380, 144}, 3},
        {32, 31, 33, {224, 352, 256, 384}, 33}, {33, 65, 33, {16, 328, 664, 344}, 33},
        {35, 33, 35, {16, 208, 32, 320}, 26},   {43, 41, 43, {180, 208, 196, 320}, 26},
        {66, 64, 66, {648, 208, 664, 320}, 26}, {67, 66, 24, {544, 392, 576, 416}, 128},
        {70, 69, 68, {80, 376, 112, 400}, 26},  {72, 71, 70, {648, 376, 664, 416}, 12},
    };
    CFrame *frame = instance.editor().getFrame();
    for (const LayoutCase &c : cases) {
        auto *control = dynamic_cast<CControl *>(frame->getView(c.creationIndex));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control, instance.control(c.entry)) << "creation " << c.creationIndex;
        EXPECT_EQ(control->getTag(), c.tag) << "creation " << c.creationIndex;
        EXPECT_TRUE(control->getViewSize() == c.rect) << "creation " << c.creationIndex;
        EXPECT_EQ(control->getImageCount(), c.images) << "creation " << c.creationIndex;
    }
}

TEST_F(EditorTest, StepSwitchesStandInFourGroupsOfEight)
{
    const int groupStarts[] = {16, 180, 344, 508};
    for (int step = 0; step < 32; ++step) {
        CControl *control = instance.control(33 + step);
        EXPECT_EQ(control->getTag(), 35 + step);
        // Each group of eight steps starts at its own x, with steps 20 pixels apart. Step 10 is in
        // group 1 at 180 + 20 × 2 = 220.
        EXPECT_EQ(control->getViewSize().left, groupStarts[step / 8] + 20 * (step % 8)) << "step " << step;
        EXPECT_NE(dynamic_cast<CVerticalSwitch *>(control), nullptr);
    }
}

TEST_F(EditorTest, KindsCountsAndNoOverlap)
{
    CFrame *frame = instance.editor().getFrame();
    std::map<std::string, int> kinds;
    for (int i = 0; i < frame->getNbViews(); ++i) {
        CView *view = frame->getView(i);
        if (dynamic_cast<CAnimKnob *>(view)) ++kinds["knob"];
        if (dynamic_cast<CVerticalSwitch *>(view)) ++kinds["switch"];
        if (dynamic_cast<CMovieBitmap *>(view)) ++kinds["display"];
        const CRect area = view->getViewSize();
        // Every view must lie inside the 680 × 528 window, and every pair of views is checked for
        // overlap.
        EXPECT_TRUE(CRect(0, 0, 680, 528).intersection(area) == area) << "view " << i;
        for (int j = 0; j < i; ++j)
            EXPECT_TRUE(frame->getView(j)->getViewSize().intersection(area).isEmpty()) << i << " overlaps " << j;
    }
    // 24 knobs, 42 switches and 7 displays make up the 73 views.
    EXPECT_EQ(kinds["knob"], 24);
    EXPECT_EQ(kinds["switch"], 42);
    EXPECT_EQ(kinds["display"], 7);
}

TEST(EditorOpen, EveryControlStartsAtItsParametersValue)
{
    EditorInstance instance;
    // Values the defaults would not give, set before the window exists.
    for (int index = 0; index < kFirstUnused; ++index)
        instance.setParameter(index, (index % 7) / 7.0f);
    ASSERT_TRUE(instance.open());
    for (int entry = 0; entry < kControlTableSize; ++entry) {
        if (entry == 18) continue;
        CControl *control = instance.control(entry);
        EXPECT_EQ(control->getValue(), instance.getParameter(control->getTag())) << "entry " << entry;
    }
}

TEST(EditorOpen, SendsNothingToTheHost)
{
    EditorInstance instance;
    // Clearing first leaves only what open() and the first idle send. requests() already drops the
    // idle keep-alives.
    instance.clearRequests();
    ASSERT_TRUE(instance.open());
    instance.idle();
    EXPECT_TRUE(instance.requests().empty());
}
