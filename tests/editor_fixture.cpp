#include "tests/editor_fixture.h"

#include <ostream>

#include "plugin/VstXSynth.h"

namespace {

int dummyParentWindow;

} // namespace

EditorInstance::EditorInstance()
{
    setOffscreenWindowsOnly(true);
    VstXSynth *effect = new VstXSynth(&EditorInstance::hostCallback);
    effectRecord = effect->getAeffect();
    effectRecord->user = this;
}

EditorInstance::~EditorInstance()
{
    if (!effectRecord) return;
    dispatch(effEditClose);
    dispatch(effClose);
}

VstIntPtr VSTCALLBACK EditorInstance::hostCallback(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void *,
                                                   float opt)
{
    if (opcode == audioMasterVersion) return 2400;
    if (!effect || !effect->user) return 0;
    auto *instance = static_cast<EditorInstance *>(effect->user);
    std::lock_guard<std::mutex> guard(instance->requestLock);
    instance->recorded.push_back({opcode, index, opt});
    return 1;
}

VstIntPtr EditorInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt)
{
    return effectRecord->dispatcher(effectRecord, opcode, index, value, ptr, opt);
}

void EditorInstance::render(int frames)
{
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
    return dispatch(effEditOpen, 0, 0, &dummyParentWindow) == 1;
}

OffscreenWindow &EditorInstance::window() const
{
    return dynamic_cast<OffscreenWindow &>(editor().getFrame()->getPlatformWindow());
}

const ControlPlacement &EditorInstance::placementOf(int entry)
{
    for (const ControlPlacement &placement : kControlLayout)
        if (placement.entry == entry) return placement;
    ADD_FAILURE() << "no control in entry " << entry;
    return kControlLayout[0];
}

int EditorInstance::shownImage(int entry)
{
    idle();
    CControl *shown = control(entry);
    const int image = shown->getDrawnImage();
    const CRect &area = shown->getViewSize();
    const bool pixelsMatch =
        window().pixels().samePixels(shown->getBackground()->getPixels(), area, CPoint(0, image * area.height()));
    return pixelsMatch ? image : -1;
}

std::vector<RecordedRequest> EditorInstance::requests() const
{
    std::lock_guard<std::mutex> guard(requestLock);
    std::vector<RecordedRequest> withoutIdle;
    for (const RecordedRequest &request : recorded)
        if (request.opcode != audioMasterIdle) withoutIdle.push_back(request);
    return withoutIdle;
}

void EditorInstance::clearRequests()
{
    std::lock_guard<std::mutex> guard(requestLock);
    recorded.clear();
}

std::vector<RecordedRequest> gesture(VstInt32 tag, std::vector<float> automatedValues)
{
    std::vector<RecordedRequest> expected{{audioMasterBeginEdit, tag, 0.0f}};
    for (float value : automatedValues)
        expected.push_back({audioMasterAutomate, tag, value});
    expected.push_back({audioMasterEndEdit, tag, 0.0f});
    return expected;
}

void expectGesture(const std::vector<RecordedRequest> &requests, VstInt32 tag, std::vector<float> automatedValues,
                   float tolerance, const char *what)
{
    const std::vector<RecordedRequest> expected = gesture(tag, automatedValues);
    ASSERT_EQ(requests.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(requests[i].opcode, expected[i].opcode) << what << ", request " << i;
        EXPECT_EQ(requests[i].index, tag) << what << ", request " << i;
        EXPECT_NEAR(requests[i].opt, expected[i].opt, tolerance) << what << ", request " << i;
    }
}

bool operator==(const RecordedRequest &a, const RecordedRequest &b)
{
    return a.opcode == b.opcode && a.index == b.index && a.opt == b.opt;
}

void PrintTo(const RecordedRequest &request, std::ostream *out)
{
    *out << "{opcode " << request.opcode << ", index " << request.index << ", value " << request.opt << "}";
}
