// Opening and closing the window as hosts do, and what holds across it.
#include <vector>

#include "params/parameter_block.h"
#include "plugin/VstXSynth.h"
#include "tests/editor_fixture.h"
#include "vst/audioeffect.h"
#include "vst/key_codes.h"

TEST(EditorLifecycle, ClosedEditorAnswersNothing)
{
    EditorInstance instance;
    EXPECT_FALSE(instance.editor().isOpen());
    EXPECT_EQ(instance.dispatch(effEditKeyDown, 0, kVirtualKeyUp), 0);
    EXPECT_EQ(instance.dispatch(effEditKeyUp, 0, kVirtualKeyUp), 0);
    EXPECT_FALSE(instance.editor().onWheel(1.0f));
    instance.idle();
    instance.close(); // closing a closed editor does nothing
    EXPECT_EQ(instance.editor().getFrame(), nullptr);

    ASSERT_TRUE(instance.open());
    EXPECT_TRUE(instance.editor().isOpen());
    instance.close();
    EXPECT_FALSE(instance.editor().isOpen());
    EXPECT_EQ(instance.editor().getFrame(), nullptr);
    instance.idle();
}

TEST(EditorLifecycle, OpenCloseChangeOpenShowsTheNewValues)
{
    EditorInstance instance;
    ASSERT_TRUE(instance.open());
    instance.idle();
    EXPECT_EQ(instance.shownImage(9), 0);
    instance.close();

    instance.setParameter(9, 1.0f);  // ATTACK
    instance.setParameter(40, 1.0f); // step 6 and its monitors
    instance.setParameter(69, 0.6f); // left level

    ASSERT_TRUE(instance.open());
    EXPECT_EQ(instance.shownImage(9), 127);
    EXPECT_EQ(instance.shownImage(38), 25);
    EXPECT_EQ(instance.shownImage(69), 25); // NOTE MON
    EXPECT_EQ(instance.shownImage(68), 6);  // STEP MON
    EXPECT_EQ(instance.shownImage(70), 7);
    // The new window is a working one.
    const CRect area = EditorInstance::placementOf(0).rect;
    instance.clearRequests();
    instance.window().injectMouseDown(CPoint(area.left, area.bottom - 1));
    instance.window().injectMouseUp(CPoint(area.left, area.bottom - 1));
    EXPECT_EQ(instance.requests(), gesture(0, {1.0f}));
}

TEST(EditorLifecycle, OpeningTwiceKeepsOneWindow)
{
    EditorInstance instance;
    ASSERT_TRUE(instance.open());
    ASSERT_TRUE(instance.open());
    ASSERT_NE(instance.editor().getFrame(), nullptr);
    EXPECT_EQ(instance.editor().getFrame()->getNbViews(), 73);
    // The leak checker of the sanitizer build sees the first window go.
}

TEST(EditorLifecycle, AnEffectClosedWithItsWindowOpenCleansUp)
{
    // Hosts close the window first; one that does not must not leak or crash.
    auto *instance = new EditorInstance;
    ASSERT_TRUE(instance->open());
    instance->record()->dispatcher(instance->record(), effClose, 0, 0, nullptr, 0.0f);
    // The instance is gone; the fixture must not close it again.
    instance->release();
    delete instance;
}

TEST(EditorLifecycle, TwoInstancesShareTheKnobMode)
{
    EditorInstance first;
    EditorInstance second;
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    EXPECT_EQ(first.dispatch(effSetEditKnobMode, 0, 2), 1);

    // A linear drag in the other instance's window: up 40 pixels is +0.2.
    second.setParameter(10, 0.5f); // DECAY
    const CPoint centre = EditorInstance::centreOf(10);
    second.clearRequests();
    second.window().injectMouseDown(centre);
    second.window().injectMouseMoved(CPoint(centre.x, centre.y - 40));
    second.window().injectMouseUp(CPoint(centre.x, centre.y - 40));
    expectGesture(second.requests(), 10, {0.7f}, 1e-6f);

    EXPECT_EQ(second.dispatch(effSetEditKnobMode, 0, 0), 1);
    // Back to circular in the first: straight left of the centre is 1/6.
    first.setParameter(10, 0.5f);
    first.clearRequests();
    first.window().injectMouseDown(centre);
    first.window().injectMouseMoved(CPoint(centre.x - 100, centre.y));
    first.window().injectMouseUp(CPoint(centre.x - 100, centre.y));
    expectGesture(first.requests(), 10, {1.0f / 6.0f}, 0.01f);
}

TEST(EditorLifecycle, EachInstanceHasItsOwnEditor)
{
    EditorInstance first;
    EditorInstance second;
    EXPECT_NE(&first.editor(), &second.editor());
    ASSERT_TRUE(first.open());
    second.setParameter(9, 1.0f);
    EXPECT_EQ(first.shownImage(9), 0);
    EXPECT_EQ(second.editor().getFrame(), nullptr);
}

namespace {

// An effect that counts what the editor reads from it.
class CountingEffect : public AudioEffectX {
public:
    CountingEffect() : AudioEffectX(nullptr, 1, kNumParams) {}
    float getParameter(VstInt32) override
    {
        ++reads;
        return 0.5f;
    }
    int reads = 0;
};

} // namespace

TEST(EditorLifecycle, AClosedEditorReadsNothingAtIdle)
{
    setOffscreenWindowsOnly(true);
    CountingEffect effect;
    auto *editor = new SDEditor(&effect); // owned by the effect from here on
    EXPECT_EQ(effect.getEditor(), editor);
    EXPECT_NE(effect.getAeffect()->flags & effFlagsHasEditor, 0);
    editor->idle();
    EXPECT_EQ(effect.reads, 0) << "never opened";

    static int parent;
    ASSERT_TRUE(editor->open(&parent));
    EXPECT_EQ(effect.reads, 73) << "one read per control at open";
    effect.reads = 0;
    editor->idle();
    EXPECT_EQ(effect.reads, 73) << "one read per control at idle";
    editor->close();
    effect.reads = 0;
    editor->idle();
    EXPECT_EQ(effect.reads, 0) << "closed again";
}

TEST(EditorLifecycle, ClosingTheWindowInMidDragEndsTheEdit)
{
    EditorInstance instance;
    ASSERT_TRUE(instance.open());
    instance.setParameter(9, 0.25f);
    const CPoint centre = EditorInstance::centreOf(9);
    instance.clearRequests();
    instance.window().injectMouseDown(centre);
    instance.window().injectMouseMoved(CPoint(centre.x, centre.y - 100));
    instance.close();
    expectGesture(instance.requests(), 9, {0.5f}, 0.01f);

    // Nothing is left holding the mouse in the next window.
    ASSERT_TRUE(instance.open());
    instance.clearRequests();
    instance.close();
    EXPECT_TRUE(instance.requests().empty());
}

TEST(EditorLifecycle, ClosingTheEffectInMidDragEndsTheEdit)
{
    auto *instance = new EditorInstance;
    ASSERT_TRUE(instance->open());
    instance->setParameter(0, 1.0f); // TYPE1
    const CRect area = EditorInstance::placementOf(0).rect;
    instance->clearRequests();
    instance->window().injectMouseDown(CPoint(area.left, area.top));
    instance->record()->dispatcher(instance->record(), effClose, 0, 0, nullptr, 0.0f);
    instance->release();
    EXPECT_EQ(instance->requests(), gesture(0, {0.0f}));
    delete instance;
}

namespace {

// A host that answers the end of an edit by talking to the plug-in at once.
std::vector<VstInt32> answeredEndEdits;

VstIntPtr VSTCALLBACK answeringHost(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void *, float)
{
    if (opcode == audioMasterVersion) return 2400;
    if (opcode != audioMasterEndEdit || !effect) return 0;
    answeredEndEdits.push_back(index);
    effect->setParameter(effect, index, 0.75f);
    effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effEditKeyDown, 0, kVirtualKeyUp, nullptr, 0.0f);
    return 1;
}

} // namespace

TEST(EditorLifecycle, AHostAnsweringAnEditEndedByCloseReachesNoControl)
{
    setOffscreenWindowsOnly(true);
    answeredEndEdits.clear();
    AEffect *record = (new VstXSynth(answeringHost))->getAeffect();
    static int parent;
    ASSERT_EQ(record->dispatcher(record, effEditOpen, 0, 0, &parent, 0.0f), 1);
    auto *editor = static_cast<AEffGUIEditor *>(static_cast<AudioEffect *>(record->object)->getEditor());
    auto &window = dynamic_cast<OffscreenWindow &>(editor->getFrame()->getPlatformWindow());
    const CPoint centre = EditorInstance::centreOf(10); // DECAY
    window.injectMouseDown(centre);
    record->dispatcher(record, effEditClose, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(answeredEndEdits, std::vector<VstInt32>{10});
    EXPECT_EQ(record->getParameter(record, 10), 0.75f) << "the effect still takes the host's value";
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
}
