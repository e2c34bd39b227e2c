// The editor base of a bitmap editor: the host's editor requests on top of
// one CFrame, all on the user-interface thread. Subclasses build the frame
// in open, hand it over with openFrame, and tear it down with closeFrame.
#pragma once

#include <atomic>
#include <cstdint>

#include "toolkit/cframe.h"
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

    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);
    // Keeps the window and the host alive while a control tracks the mouse.
    virtual void doIdleStuff();

    // The open frame, or null.
    CFrame *getFrame() const { return frame; }
    // Sets the controls to the values they stand for. The frame asks for it
    // before it draws and before input reaches a control, so the window
    // follows values changed elsewhere without being told of each.
    virtual void showCurrentValues() {}
    // One knob mode for the whole process: 2 is linear dragging.
    static VstInt32 getKnobMode() { return knobMode.load(std::memory_order_relaxed); }

protected:
    void openFrame(CFrame *builtFrame) { frame = builtFrame; }
    // Empties the frame reference, then deletes the frame: whatever the
    // host does while its controls go finds the window closed.
    void closeFrame();

    ERect rect{};
    CFrame *frame = nullptr;
    uint32_t lastIdleTicks;
    bool inIdle = false;

private:
    static std::atomic<VstInt32> knobMode;
};
