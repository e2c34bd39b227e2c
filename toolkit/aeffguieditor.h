// The editor base of a bitmap editor: the host's editor requests on top of
// one CFrame. Subclasses build the frame in open, publish it with
// openFrame as their last step, and tear it down with closeFrame.
#pragma once

#include <atomic>
#include <cstdint>

#include "toolkit/cframe.h"
#include "toolkit/shared_frame.h"
#include "vst/aeffeditor.h"

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffect *effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect **rect) override;
    bool open(void *ptr) override;
    void close() override;
    void idle() override;
    bool onKeyDown(VstKeyCode &key) override;
    bool onKeyUp(VstKeyCode &key) override;
    bool onWheel(float distance) override;
    bool setKnobMode(VstInt32 mode) override;

    // Told of every parameter change, from whatever thread made it.
    virtual void setParameter(VstInt32, float) {}
    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);
    // Keeps the window and the host alive while a control tracks the mouse.
    virtual void doIdleStuff();

    // The open frame, or null; user-interface thread.
    CFrame *getFrame() const { return frame.get(); }
    // One knob mode for the whole process: 2 is linear dragging.
    static VstInt32 getKnobMode() { return knobMode.load(std::memory_order_relaxed); }

protected:
    void openFrame(CFrame *builtFrame) { frame.publish(builtFrame); }
    // Empties the frame reference, waits out updates that still use it,
    // then deletes it.
    void closeFrame();

    ERect rect{};
    SharedFrame frame;
    uint32_t lastIdleTicks;
    bool inIdle = false;

private:
    static std::atomic<VstInt32> knobMode;
};
