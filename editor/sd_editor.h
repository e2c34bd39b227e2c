// The instrument's editor: a 680 x 528 window of 73 knobs, switches and
// displays over the background picture, each bound to one parameter.
#pragma once

#include <array>

#include "editor/control_layout.h"
#include "toolkit/aeffguieditor.h"
#include "toolkit/cbitmap.h"
#include "toolkit/ccontrol.h"

class SDEditor : public AEffGUIEditor, public CControlListener {
public:
    explicit SDEditor(AudioEffect *effect);
    ~SDEditor() override;

    bool open(void *systemWindow) override;
    // A control moved by the user: the effect stores it and tells the host.
    void valueChanged(CDrawContext *context, CControl *control) override;

    // The control in a table entry, or null; user-interface thread, open only.
    CControl *getControl(int entry) const { return controls[static_cast<size_t>(entry)]; }

protected:
    // Every control takes the effect's stored value of the parameter it
    // shows; only changed values are drawn at the next idle.
    void showCurrentValues() override;

private:
    std::array<CControl *, kControlTableSize> controls{};
    CBitmap *backgroundBitmap;
};
