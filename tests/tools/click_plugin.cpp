// A tiny VST 2.4 instrument for testing the host: it holds a level of 1.0
// (times its GAIN) on the left output from the exact frame of each note on
// to the exact frame of the note off, and note / 128 on the right.
#include <cstring>

#include "vst/aeffect.h"

namespace {

// Parameter values are kept per program: four programs, each with its own row of four values.
constexpr int kParams = 4;
constexpr int kPrograms = 4;
// These names are what effGetParamName reports, cut to at most 8 characters.
const char *const kParamNames[kParams] = {"GAIN", "SPEED", "SPEED", "TONE"};

// Owns the AEffect handed to the host; effect.object points back here so each callback can recover
// the instance, and effClose deletes the whole object, the AEffect included.
struct Click {
    AEffect effect{};
    float params[kPrograms][kParams] = {};
    // 25 bytes per name: 24 characters plus the terminator that copyText always writes.
    char names[kPrograms][25] = {};
    int program = 0;
    // -1 means silence; otherwise it is the last note whose on was applied, so a newer note on
    // replaces an older one, and an off for any other note leaves it sounding.
    int heldNote = -1;
    // Events of the coming block, in arrival order.
    int pendingCount = 0;
    // Each array holds 512 entries; effProcessEvents stops queueing once pendingCount reaches
    // that, so the rest of that batch is dropped.
    int pendingFrame[512] = {};
    unsigned char pendingStatus[512] = {};
    unsigned char pendingNote[512] = {};
    unsigned char pendingVelocity[512] = {};
};

Click *self(AEffect *effect)
{
    return static_cast<Click *>(effect->object);
}

// Writes at most bound characters and then a terminator at out[bound], so the destination needs
// bound + 1 bytes; strncpy alone leaves no terminator when text has bound characters or more.
void copyText(void *ptr, const char *text, size_t bound)
{
    char *out = static_cast<char *>(ptr);
    std::strncpy(out, text, bound);
    out[bound] = '\0';
}

VstIntPtr VSTCALLBACK dispatch(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr, float)
{
    Click *click = self(effect);
    switch (opcode) {
    case effClose: delete click; return 1;
    case effSetProgram:
        // Out-of-range program numbers are ignored, so program always remains a valid row index
        // into params and names.
        if (value >= 0 && value < kPrograms) click->program = int(value);
        return 0;
    case effGetProgram: return click->program;
    case effSetProgramName: copyText(click->names[click->program], static_cast<const char *>(ptr), 24); return 0;
    case effGetProgramName: copyText(ptr, click->names[click->program], 24); return 0;
    case effGetProgramNameIndexed:
        if (index < 0 || index >= kPrograms) return 0;
        copyText(ptr, click->names[index], 24);
        return 1;
    case effGetParamName:
        if (index >= 0 && index < kParams) copyText(ptr, kParamNames[index], 8);
        return 0;
    case effGetEffectName: copyText(ptr, "Click", 32); return 1;
    case effGetVendorString: copyText(ptr, "Test Bench", 64); return 1;
    case effGetProductString: copyText(ptr, "Click", 64); return 1;
    case effGetVstVersion: return 2400;
    case effProcessEvents: {
        const VstEvents *events = static_cast<const VstEvents *>(ptr);
        // Non-MIDI events are skipped; deltaFrames is stored unchecked here and only compared with
        // the block length in processReplacing.
        for (VstInt32 i = 0; i < events->numEvents && click->pendingCount < 512; ++i) {
            const VstEvent *event = events->events[i];
            if (event->type != kVstMidiType) continue;
            const VstMidiEvent *midi = reinterpret_cast<const VstMidiEvent *>(event);
            int at = click->pendingCount++;
            click->pendingFrame[at] = midi->deltaFrames;
            click->pendingStatus[at] = static_cast<unsigned char>(midi->midiData[0]);
            click->pendingNote[at] = static_cast<unsigned char>(midi->midiData[1]);
            click->pendingVelocity[at] = static_cast<unsigned char>(midi->midiData[2]);
        }
        return 1;
    }
    default: return 0;
    }
}

void VSTCALLBACK setParameter(AEffect *effect, VstInt32 index, float value)
{
    // Indices outside 0..3 are ignored here and read back as 0 by getParameter.
    if (index >= 0 && index < kParams) self(effect)->params[self(effect)->program][index] = value;
}

float VSTCALLBACK getParameter(AEffect *effect, VstInt32 index)
{
    return index >= 0 && index < kParams ? self(effect)->params[self(effect)->program][index] : 0.0f;
}

// A note on with velocity above zero takes the note; a note off, or a note on with velocity zero,
// releases it only when it names the held note. The channel nibble is masked off, so all channels
// share the one held note.
void apply(Click *click, int at)
{
    int kind = click->pendingStatus[at] & 0xF0;
    int note = click->pendingNote[at];
    if (kind == 0x90 && click->pendingVelocity[at] > 0)
        click->heldNote = note;
    else if ((kind == 0x80 || kind == 0x90) && note == click->heldNote)
        click->heldNote = -1;
}

void VSTCALLBACK processReplacing(AEffect *effect, float **, float **outputs, VstInt32 frames)
{
    Click *click = self(effect);
    // Parameter 0 is added to a base of 1, so a GAIN of 0.5 gives a left level of 1.5 while a note
    // is held.
    float gain = 1.0f + click->params[click->program][0];
    for (VstInt32 frame = 0; frame < frames; ++frame) {
        // Events on this frame are applied in arrival order before the frame is written, so an on
        // at frame 10 makes frame 10 itself sound and an off at frame 20 makes frame 20 silent.
        for (int at = 0; at < click->pendingCount; ++at)
            if (click->pendingFrame[at] == frame) apply(click, at);
        bool held = click->heldNote >= 0;
        outputs[0][frame] = held ? gain : 0.0f;
        // The right channel encodes the held note; note 64 gives 64 / 128 = 0.5.
        outputs[1][frame] = held ? float(click->heldNote) / 128.0f : 0.0f;
    }
    // Events past the block (a host error) still take effect, at its end.
    for (int at = 0; at < click->pendingCount; ++at)
        if (click->pendingFrame[at] >= frames || click->pendingFrame[at] < 0) apply(click, at);
    // Clearing here ties each batch from effProcessEvents to exactly one following block.
    click->pendingCount = 0;
}

void VSTCALLBACK processNothing(AEffect *, float **, float **, VstInt32) {}

} // namespace

extern "C" __attribute__((visibility("default"))) AEffect *VSTPluginMain(audioMasterCallback host)
{
    // No plugin is created without a host callback or when the host reports version 0.
    if (!host || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    Click *click = new Click;
    AEffect &e = click->effect;
    e.magic = kEffectMagic;
    e.dispatcher = dispatch;
    // The accumulating process entry does nothing; all output comes from processReplacing, which
    // effFlagsCanReplacing advertises.
    e.process = processNothing;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.numPrograms = kPrograms;
    e.numParams = kParams;
    e.numInputs = 0;
    e.numOutputs = 2;
    // A synth with no inputs and two outputs: the host sends MIDI and reads the left and right
    // channels.
    e.flags = effFlagsCanReplacing | effFlagsIsSynth;
    e.ioRatio = 1.0f;
    e.object = click;
    e.uniqueID = fourCharCode('T', 'c', 'l', 'k');
    e.version = 1;
    e.processReplacing = processReplacing;
    return &e;
}
