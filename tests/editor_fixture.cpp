/*
 * Creates one instrument instance the way a host would and drives it through its effect record.
 * The constructor builds the plugin with the host callback, then attaches this object so the
 * plugin's requests reach answer(), which logs them. editor() and window() reach the editor
 * through the record's object pointer, so they need a live record, and window() also needs an
 * opened editor. shownImage() compares the pixels drawn in the offscreen window with the control's
 * film strip. gesture() and expectGesture() build and check the begin, automate and end requests
 * that a host sees.
 */
#include "tests/editor_fixture.h"

#include "plugin/VstXSynth.h"

namespace {

// Its address is passed as the parent window when the editor opens; its value is never read in
// this file.
int dummyParentWindow;

} // namespace

EditorInstance::EditorInstance()
{
    setOffscreenWindowsOnly(true);
    // attach below links this record to this instance, so the requests the plugin sends through
    // routeRequest come back to answer().
    VstXSynth *effect = new VstXSynth(vsthost::routeRequest);
    effectRecord = effect->getAeffect();
    vsthost::attach(*effectRecord, *this);
}

EditorInstance::~EditorInstance()
{
    // A record cleared by release() was already closed by the test, so it is not closed a second
    // time.
    if (!effectRecord) return;
    dispatch(effEditClose);
    dispatch(effClose);
}

VstIntPtr EditorInstance::answer(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *, float opt)
{
    // The version query is answered here and never logged, so it stays out of requests().
    if (opcode == audioMasterVersion) return vsthost::kHostVstVersion;
    // Logs whether a record came with the call, plus the opcode, index, value and opt; ptr is
    // dropped. Every logged request is answered with 1.
    log.record({effect != nullptr, opcode, index, value, opt});
    return 1;
}

void EditorInstance::render(int frames)
{
    // The vectors start zero-filled and are sized to the frame count; no input buffers are passed.
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    float *outputs[2] = {left.data(), right.data()};
    effectRecord->processReplacing(effectRecord, nullptr, outputs, frames);
}

SDEditor &EditorInstance::editor() const
{
    auto *effect = static_cast<AudioEffect *>(effectRecord->object);
    return *dynamic_cast<SDEditor *>(effect->getEditor());
}

bool EditorInstance::open()
{
    // Counts as opened only when the plugin returns exactly 1.
    return dispatch(effEditOpen, 0, 0, &dummyParentWindow) == 1;
}

OffscreenWindow &EditorInstance::window() const
{
    return dynamic_cast<OffscreenWindow &>(editor().getFrame()->getPlatformWindow());
}

// Linear search of the layout by entry. On a miss the test is marked failed and the first row is
// returned, so callers still get a reference.
const ControlPlacement &EditorInstance::placementOf(int entry)
{
    for (const ControlPlacement &placement : kControlLayout)
        if (placement.entry == entry) return placement;
    ADD_FAILURE() << "no control in entry " << entry;
    return kControlLayout[0];
}

int EditorInstance::shownImage(int entry)
{
    // The idle comes first so the control has drawn any pending change before its pixels are read.
    idle();
    CControl *shown = control(entry);
    const int image = shown->getDrawnImage();
    const CRect &area = shown->getViewSize();
    const bool pixelsMatch =
        window().pixels().samePixels(shown->getBackground()->getPixels(), area, CPoint(0, image * area.height()));
    return pixelsMatch ? image : -1;
}

std::vector<vsthost::HostRequest> gesture(VstInt32 tag, std::vector<float> automatedValues)
{
    // Begin and end carry 0 in value and opt; one automate request follows per value, in the given
    // order.
    std::vector<vsthost::HostRequest> expected{{true, audioMasterBeginEdit, tag, 0, 0.0f}};
    for (float value : automatedValues)
        expected.push_back({true, audioMasterAutomate, tag, 0, value});
    expected.push_back({true, audioMasterEndEdit, tag, 0, 0.0f});
    return expected;
}

void expectGesture(const std::vector<vsthost::HostRequest> &requests, VstInt32 tag, std::vector<float> automatedValues,
                   float tolerance, const char *what)
{
    const std::vector<vsthost::HostRequest> expected = gesture(tag, automatedValues);
    // Stops before indexing when the lengths differ, so the loop below never reads past either
    // vector.
    ASSERT_EQ(requests.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(requests[i].opcode, expected[i].opcode) << what << ", request " << i;
        // Only opcode, index and opt are checked; the value field is ignored.
        EXPECT_EQ(requests[i].index, tag) << what << ", request " << i;
        EXPECT_NEAR(requests[i].opt, expected[i].opt, tolerance) << what << ", request " << i;
    }
}
