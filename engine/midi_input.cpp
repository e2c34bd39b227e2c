// MIDI from the host: notes, the two channel-mode controllers that fade all
// voices, and pitch bend. Channels are not told apart.
#include "engine/engine_math.h"
#include "engine/render_float_mode.h"
#include "engine/sound_engine.h"
#include "plugin/parameter_table.h"

namespace {

constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kControlChange = 0xB0;
constexpr int kPitchBend = 0xE0;
constexpr int kAllNotesOff = 123;
constexpr int kMonoModeOn = 126;
constexpr int32_t kBendCentre = 8192;

} // namespace

VstInt32 SoundEngine::processEvents(const VstEvents *events)
{
    if (!events) return 1;
    const ScopedRenderFloatMode floatMode;  // the pitch-bend factor is computed here
    VstEvent *const *list = events->events; // as long as numEvents says
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent *event = list[i];
        if (!event || event->type != kVstMidiType) continue;
        const auto *midi = reinterpret_cast<const VstMidiEvent *>(event);
        handleMidiMessage(reinterpret_cast<const unsigned char *>(midi->midiData), midi->deltaFrames);
    }
    return 1;
}

void SoundEngine::handleMidiMessage(const unsigned char *data, VstInt32 deltaFrames)
{
    switch (data[0] & 0xF0) {
    case kNoteOff:
    case kNoteOn: {
        const int32_t note = data[1] & 0x7F;
        const int32_t velocity = (data[0] & 0xF0) == kNoteOff ? 0 : data[2] & 0x7F;
        if (velocity == 0) {
            for (int v = 0; v < kNumVoices; ++v)
                if (voices[v].voiceNote == note) noteOff(v);
        } else {
            allocateVoice(note, velocity, deltaFrames);
        }
        break;
    }
    case kControlChange:
        if (data[1] == kAllNotesOff || data[1] == kMonoModeOn) fadeAllVoices();
        break;
    case kPitchBend: setPitchBend((data[2] & 0x7F) * 128 + (data[1] & 0x7F)); break;
    default: break;
    }
}

// Up to twice the range upwards linearly, its reciprocal downwards. The
// range is RANGE of the current program, 1..24 semitones.
void SoundEngine::setPitchBend(int32_t bend)
{
    const float span = tables.bendSpanTable[truncClamped(currentBlock.get(kRange) * 23.0f, 0, kNumBendSpans - 1)];
    if (bend < kBendCentre) {
        const float amount = static_cast<float>(kBendCentre - bend) / 8192.0f;
        pitchBendFactor = 1.0f / (1.0f + amount * span);
    } else if (bend > kBendCentre) {
        const float amount = static_cast<float>(bend - kBendCentre) / 8192.0f;
        pitchBendFactor = 1.0f + amount * span;
    } else {
        pitchBendFactor = 1.0f;
    }
}
