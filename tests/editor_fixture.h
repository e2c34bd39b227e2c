// One instance of the instrument created in this process as a host creates
// it, talked to through its effect record, with its editor drawn offscreen
// so that tests can look at the pixels and give input.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "editor/control_layout.h"
#include "editor/sd_editor.h"
#include "host/effect_calls.h"
#include "host/host_callback.h"
#include "host/request_log.h"
#include "toolkit/offscreen_window.h"
#include "vst/aeffect.h"

class EditorInstance final : public vsthost::EffectCalls, private vsthost::HostAnswers {
public:
    EditorInstance();
    ~EditorInstance();
    EditorInstance(const EditorInstance &) = delete;
    EditorInstance &operator=(const EditorInstance &) = delete;

    AEffect *record() const { return effectRecord; }
    // Forgets an instance the test closed itself.
    void release() { effectRecord = nullptr; }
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
    std::vector<vsthost::HostRequest> requests() const { return log.without(audioMasterIdle); }
    void clearRequests() { log.clear(); }

private:
    VstIntPtr answer(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float opt) override;

    vsthost::RequestLog log;
};

// The begin / automate / end sequence a host sees for one gesture.
std::vector<vsthost::HostRequest> gesture(VstInt32 tag, std::vector<float> automatedValues);
// The same, with automated values within tolerance.
void expectGesture(const std::vector<vsthost::HostRequest> &requests, VstInt32 tag, std::vector<float> automatedValues,
                   float tolerance, const char *what = "");

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(instance.open()); }

    EditorInstance instance;
};
