/*
 * Bridges the host's editor calls to the one open CFrame. Host key codes become toolkit KeyEvents,
 * wheel turns go to the view under the pointer, and edit begin and end pass on to the effect.
 * Construction registers the editor with the effect, and a platform session spans the editor's
 * lifetime. While no frame is open, every frame call is skipped.
 */
#include "toolkit/aeffguieditor.h"

#include "toolkit/platform_session.h"
#include "vst/audioeffect.h"
#include "vst/key_codes.h"

namespace {

// doIdleStuff redraws at most this often during a drag.
constexpr uint32_t kIdleIntervalTicks = 25;

struct NamedKeyRow {
    unsigned char virt;
    NamedKey named;
};

constexpr NamedKeyRow kNamedKeys[] = {
    {kVirtualKeyLeft, NamedKey::left},
    {kVirtualKeyUp, NamedKey::up},
    {kVirtualKeyRight, NamedKey::right},
    {kVirtualKeyDown, NamedKey::down},
};

// The host's key, in the toolkit's terms.
KeyEvent keyEventOf(const VstKeyCode &key)
{
    KeyEvent event;
    event.character = key.character;
    // A virtual code with no row leaves named as a default KeyEvent has it, while the character
    // still travels.
    for (const NamedKeyRow &row : kNamedKeys)
        if (row.virt == key.virt) event.named = row.named;
    // Command folds into kControl, so Command-click and Control-click act alike in the controls.
    event.modifiers = ((key.modifier & kKeyModifierShift) ? kShift : 0) |
                      ((key.modifier & (kKeyModifierControl | kKeyModifierCommand)) ? kControl : 0) |
                      ((key.modifier & kKeyModifierAlternate) ? kAlt : 0);
    return event;
}

} // namespace

std::atomic<VstInt32> AEffGUIEditor::knobMode{0};

AEffGUIEditor::AEffGUIEditor(AudioEffect *effect) : AEffEditor(effect), lastIdleTicks(currentTicks())
{
    if (effect) effect->setEditor(this);
    beginEditorSession();
}

AEffGUIEditor::~AEffGUIEditor()
{
    endEditorSession();
}

bool AEffGUIEditor::getRect(ERect **rectOut)
{
    if (!rectOut) return false;
    *rectOut = &rect;
    return true;
}

bool AEffGUIEditor::open(void *ptr)
{
    systemWindow = ptr;
    return true;
}

void AEffGUIEditor::close()
{
    closeFrame();
    systemWindow = nullptr;
}

void AEffGUIEditor::closeFrame()
{
    CFrame *closing = frame;
    frame = nullptr;
    delete closing;
}

void AEffGUIEditor::idle()
{
    // Blocks re-entry, because a drag delivered by the frame's event polling can call back here
    // through doIdleStuff.
    if (inIdle) return;
    inIdle = true;
    if (frame) frame->idle();
    inIdle = false;
}

bool AEffGUIEditor::onKeyDown(VstKeyCode &key)
{
    return frame && frame->onKeyDown(keyEventOf(key));
}

bool AEffGUIEditor::onKeyUp(VstKeyCode &key)
{
    return frame && frame->onKeyUp(keyEventOf(key));
}

bool AEffGUIEditor::onWheel(float distance)
{
    if (!frame) return false;
    // The host gives no position, so the wheel goes to the view under the pointer now.
    return frame->onWheel(frame->getPlatformWindow().getMousePosition(), distance, 0);
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode)
{
    knobMode.store(mode, std::memory_order_relaxed);
    return true;
}

bool AEffGUIEditor::beginEdit(VstInt32 index)
{
    return effect && effect->beginEdit(index);
}

bool AEffGUIEditor::endEdit(VstInt32 index)
{
    return effect && effect->endEdit(index);
}

void AEffGUIEditor::doIdleStuff()
{
    const uint32_t now = currentTicks();
    // Unsigned subtraction survives tick wraparound: with last at 0xFFFFFFF0 and now at 0x10, the
    // difference is 32, which is past 25.
    if (now - lastIdleTicks < kIdleIntervalTicks) return;
    lastIdleTicks = now;
    idle();
    if (effect) effect->masterIdle();
}
