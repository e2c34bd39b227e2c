#include "editor/sd_editor.h"

#include <cstdint>

#include "toolkit/canimknob.h"
#include "toolkit/cmoviebitmap.h"
#include "toolkit/cverticalswitch.h"
#include "vst/audioeffect.h"

namespace {

CControl *makeControl(const ControlPlacement &placement, CControlListener *listener, CBitmap *bitmap)
{
    const CPoint offset(0, 0);
    switch (placement.kind) {
    case ControlKind::knob: return new CAnimKnob(placement.rect, listener, placement.tag, bitmap, offset);
    case ControlKind::verticalSwitch:
        return new CVerticalSwitch(placement.rect, listener, placement.tag, bitmap, offset);
    case ControlKind::display: return new CMovieBitmap(placement.rect, listener, placement.tag, bitmap, offset);
    }
    return nullptr;
}

} // namespace

SDEditor::SDEditor(AudioEffect *effect) : AEffGUIEditor(effect), backgroundBitmap(new CBitmap(kBackgroundBitmap))
{
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(backgroundBitmap->getHeight());
    rect.right = static_cast<int16_t>(backgroundBitmap->getWidth());
}

SDEditor::~SDEditor()
{
    // Hosts close the window first; one left open must not outlive us.
    closeFrame();
    backgroundBitmap->forget();
    backgroundBitmap = nullptr;
}

bool SDEditor::open(void *window)
{
    // A second open without a close would lose the first window's controls.
    if (getFrame()) close();
    AEffGUIEditor::open(window);

    std::array<CBitmap *, kControlBitmapIds.size()> bitmaps{};
    for (size_t i = 0; i < kControlBitmapIds.size(); ++i)
        bitmaps[i] = new CBitmap(kControlBitmapIds[i]);
    auto bitmapOf = [&bitmaps](int id) -> CBitmap * {
        for (CBitmap *bitmap : bitmaps)
            if (bitmap->getResourceId() == id) return bitmap;
        return nullptr;
    };

    CFrame *newFrame =
        new CFrame(CRect(0, 0, backgroundBitmap->getWidth(), backgroundBitmap->getHeight()), window, this);
    newFrame->setBackground(backgroundBitmap);
    for (const ControlPlacement &placement : kControlLayout) {
        CControl *control = makeControl(placement, this, bitmapOf(placement.bitmapId));
        controls[static_cast<size_t>(placement.entry)] = control;
        newFrame->addView(control);
    }
    for (CBitmap *bitmap : bitmaps)
        bitmap->forget();

    openFrame(newFrame);
    showCurrentValues();
    return true;
}

void SDEditor::showCurrentValues()
{
    // The control table holds stale entries while closed.
    if (!getFrame()) return;
    for (const ControlPlacement &placement : kControlLayout)
        controls[static_cast<size_t>(placement.entry)]->setValue(effect->getParameter(placement.tag));
}

void SDEditor::valueChanged(CDrawContext *, CControl *control)
{
    const int32_t tag = control->getTag();
    if (tag < 0 || tag > kNumParams - 1) return;
    // The effect stores it and sends the host the value as the user set it.
    effect->setParameterAutomated(tag, control->getValue());
    // At once, not at idle: a stepped control moves on from its stored step,
    // and the monitors show this change in the same redraw.
    showCurrentValues();
    control->setDirty(true);
}
