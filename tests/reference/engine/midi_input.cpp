// MIDI from the host: notes, the two channel-mode controllers that fade all
// voices, and pitch bend. Channels are not told apart.
#include "engine/engine_math.h"
#include "engine/render_float_mode.h"
#include "engine/sound_engine.h"
#include "params/parameter_table.h"

namespace {

constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kControlChange = 0xB0;
constexpr int kPitchBend = 0xE0;
constexpr int kAllNotesOff = 123;
constexpr int kMonoModeOn = 126;
constexpr int32_t kBendCentre = 8192;

} // namespace

void SoundEngine::processMidi(const MidiMessage &message)
{
    const ScopedRenderFloatMode floatMode; // a note's glide and the pitch-bend factor are computed here
    switch (message.status & 0xF0) {
    case kNoteOff:
    case kNoteOn: {
        const int32_t note = message.data1 & 0x7F;
        const int32_t velocity = (message.status & 0xF0) == kNoteOff ? 0 : message.data2 & 0x7F;
        if (velocity == 0) {
            for (int v = 0; v < kNumVoices; ++v)
                if (voices[v].voiceNote == note) noteOff(v);
        } else {
            allocateVoice(note, velocity, message.deltaFrames);
        }
        break;
    }
    case kControlChange:
        if (message.data1 == kAllNotesOff || message.data1 == kMonoModeOn) fadeAllVoices();
        break;
    case kPitchBend: setPitchBend((message.data2 & 0x7F) * 128 + (message.data1 & 0x7F)); break;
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
