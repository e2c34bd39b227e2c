// The editor interface an effect hands its window requests to.
#pragma once

#include "vst/aeffect.h"

class AudioEffect;

class AEffEditor {
public:
    // The effect pointer is stored, not owned; the editor is deleted by the effect's destructor.
    explicit AEffEditor(AudioEffect *effect) : effect(effect) {}
    virtual ~AEffEditor() = default;

    virtual AudioEffect *getEffect() { return effect; }
    virtual bool getRect(ERect **rect)
    {
        // Clears the out pointer and answers false, so the host sees no size.
        if (rect) *rect = nullptr;
        return false;
    }
    virtual bool open(void *ptr)
    {
        systemWindow = ptr;
        // The window handle is kept for isOpen, but false tells the host no editor window opened.
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(VstKeyCode &) { return false; }
    virtual bool onKeyUp(VstKeyCode &) { return false; }
    virtual bool onWheel(float) { return false; }
    virtual bool setKnobMode(VstInt32) { return false; }

protected:
    AudioEffect *effect;
    void *systemWindow = nullptr;
};
