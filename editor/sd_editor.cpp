#include "editor/sd_editor.h"

#include <cstdint>

#include "editor/control_refreshes.h"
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

// Shows the stored values on the controls a parameter change affects. Kept
// out of line: the meters call setParameter every frame, mostly with no
// window open, and that path then needs no registers saved.
[[gnu::noinline]] void refreshControls(const ParameterRefreshes &row,
                                       const std::array<CControl *, kControlTableSize> &controls, AudioEffect *effect)
{
    for (int i = 0; i < row.count; ++i) {
        const ControlRefresh &refresh = row.refreshes[static_cast<size_t>(i)];
        if (refresh.entry < 0) continue;
        if (CControl *control = controls[static_cast<size_t>(refresh.entry)])
            control->setValue(effect->getParameter(refresh.source));
    }
}

} // namespace

SDEditor::SDEditor(AudioEffect *effect) : AEffGUIEditor(effect), backgroundBitmap(new CBitmap(kBackgroundBitmapId))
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
        control->setValue(effect->getParameter(placement.tag));
        newFrame->addView(control);
    }
    for (CBitmap *bitmap : bitmaps)
        bitmap->forget();

    // Only now may updates from other threads reach the controls.
    openFrame(newFrame);
    return true;
}

void SDEditor::close()
{
    // Updates running on the audio thread are waited out before a single
    // control is destroyed; see SharedFrame. The control table keeps stale
    // entries, read again only after the next open has rewritten them.
    AEffGUIEditor::close();
}

void SDEditor::setParameter(VstInt32 index, float)
{
    if (static_cast<uint32_t>(index) > kNumShownParameters - 1) return;
    // Counted in before looking: close cannot delete the frame under us.
    SharedFrame::Update update(frame);
    if (update.frame()) refreshControls(kParameterRefreshes[static_cast<size_t>(index)], controls, effect);
}

void SDEditor::valueChanged(CDrawContext *, CControl *control)
{
    const int32_t tag = control->getTag();
    if (tag < 0 || tag > kNumParams - 1) return;
    // The effect stores it, calls setParameter above (which snaps the control
    // to the stored value) and sends the host the value as the user set it.
    effect->setParameterAutomated(tag, control->getValue());
    control->setDirty(true);
}
