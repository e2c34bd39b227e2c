// One instance of the instrument created in this process as a host creates
// it, talked to through its effect record, with its editor drawn offscreen
// so that tests can look at the pixels and give input.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "editor/control_layout.h"
#include "editor/sd_editor.h"
#include "toolkit/offscreen_window.h"
#include "vst/aeffect.h"

struct RecordedRequest {
    VstInt32 opcode;
    VstInt32 index;
    float opt;
};

class EditorInstance {
public:
    EditorInstance();
    ~EditorInstance();
    EditorInstance(const EditorInstance &) = delete;
    EditorInstance &operator=(const EditorInstance &) = delete;

    AEffect *record() const { return effectRecord; }
    // Forgets an instance the test closed itself.
    void release() { effectRecord = nullptr; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void *ptr = nullptr, float opt = 0.0f);
    void setParameter(VstInt32 index, float value) { effectRecord->setParameter(effectRecord, index, value); }
    float getParameter(VstInt32 index) { return effectRecord->getParameter(effectRecord, index); }
    void render(int frames);

    SDEditor &editor() const;
    bool open();
    void close() { dispatch(effEditClose); }
    void idle() { dispatch(effEditIdle); }
    OffscreenWindow &window() const;
    CControl *control(int entry) const { return editor().getControl(entry); }
    static CPoint centreOf(int entry) { return placementOf(entry).rect.center(); }
    static const ControlPlacement &placementOf(int entry);

    // The image a control shows after the next idle, checked against the
    // pixels of that image in its film strip; -1 when the pixels differ.
    int shownImage(int entry);

    // Requests sent to the host, without the idle keep-alives.
    std::vector<RecordedRequest> requests() const;
    void clearRequests();

private:
    static VstIntPtr VSTCALLBACK hostCallback(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                              void *ptr, float opt);

    AEffect *effectRecord = nullptr;
    mutable std::mutex requestLock;
    std::vector<RecordedRequest> recorded;
};

// The begin / automate / end sequence a host sees for one gesture.
std::vector<RecordedRequest> gesture(VstInt32 tag, std::vector<float> automatedValues);
// The same, with automated values within tolerance.
void expectGesture(const std::vector<RecordedRequest> &requests, VstInt32 tag, std::vector<float> automatedValues,
                   float tolerance, const char *what = "");
bool operator==(const RecordedRequest &a, const RecordedRequest &b);
void PrintTo(const RecordedRequest &request, std::ostream *out);

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(instance.open()); }

    EditorInstance instance;
};
