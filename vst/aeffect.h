// The VST 2.4 binary interface as hosts see it: records, numbers, function
// types. Written from the published binary facts; layouts are checked below.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// Only 32-bit Windows gets an explicit convention, __cdecl; every other target uses its single
// default convention, so the macro expands to nothing there.
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

typedef int32_t VstInt32;
// Pointer-sized integer, so the value argument and answers of dispatcher and host callback can
// carry an address on both 32- and 64-bit targets.
typedef intptr_t VstIntPtr;

struct AEffect;

// Host callback the effect calls for its requests; its signature is identical to the effect's
// dispatcher, with the same six arguments.
typedef VstIntPtr(VSTCALLBACK *audioMasterCallback)(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                    void *ptr, float opt);
typedef VstIntPtr(VSTCALLBACK *AEffectDispatcherProc)(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                      void *ptr, float opt);
// Legacy accumulating entry; processReplacing takes the same signature and overwrites the outputs
// instead.
typedef void(VSTCALLBACK *AEffectProcessProc)(AEffect *effect, float **inputs, float **outputs, VstInt32 sampleFrames);
typedef void(VSTCALLBACK *AEffectProcessDoubleProc)(AEffect *effect, double **inputs, double **outputs,
                                                    VstInt32 sampleFrames);
typedef void(VSTCALLBACK *AEffectSetParameterProc)(AEffect *effect, VstInt32 index, float value);
typedef float(VSTCALLBACK *AEffectGetParameterProc)(AEffect *effect, VstInt32 index);
// Type of the entry function a host looks up in the plugin binary; it passes its callback and
// receives the effect record.
typedef AEffect *(VSTCALLBACK *VstPluginMainProc)(audioMasterCallback host);

// Four characters packed with the first in the most significant byte.
constexpr VstInt32 fourCharCode(char a, char b, char c, char d)
{
    // Each char goes through unsigned char first so a byte of 0x80 or more does not sign-extend
    // over the higher bytes; 'V','s','t','P' puts 'V' in bits 24 to 31 and 'P' in bits 0 to 7.
    return static_cast<VstInt32>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                 static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

// Hosts check the record's magic field against this value before using the rest of the record.
constexpr VstInt32 kEffectMagic = fourCharCode('V', 's', 't', 'P');

// Filled by the effect and read by the host in place, so field order, types and padding are fixed
// by the asserts at the end of this file.
struct AEffect {
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    // Back pointer from the record to the effect object; the entry functions cast it to recover
    // the object.
    void *object;
    void *user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Reserved tail that pads the record to its fixed size; the effect zeroes it.
    char future[56];
};

// Bit values, so several are combined in the record's flags field.
enum VstAEffectFlags : VstInt32 {
    effFlagsHasEditor = 1,
    effFlagsCanReplacing = 16,
    effFlagsProgramChunks = 32,
    effFlagsIsSynth = 256,
    effFlagsNoSoundInStop = 512,
    effFlagsCanDoubleReplacing = 4096,
};

// Numbered implicitly from effOpen = 0, so each entry's value is its position; inserting or
// removing one shifts every later opcode, which the assert below catches.
enum AEffectOpcodes : VstInt32 {
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,
    effSetSampleRate,
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,
    effEditMouse,
    effEditKey,
    effEditIdle,
    effEditTop,
    effEditSleep,
    effIdentify,
    effGetChunk,
    effSetChunk,
    effProcessEvents,
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,
    effGetProgramNameIndexed,
    effCopyProgram,
    effConnectInput,
    effConnectOutput,
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,
    effGetCurrentPosition,
    effGetDestinationBuffer,
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,
    effSetBypass,
    effGetEffectName,
    effGetErrorText,
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,
    effGetTailSize,
    effIdle,
    effGetIcon,
    effSetViewPosition,
    effGetParameterProperties,
    effKeysRequired,
    effGetVstVersion,
    effEditKeyDown,
    effEditKeyUp,
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,
    effShellGetNextPlugin,
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    effSetProcessPrecision,
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels,
};
// Pins the last opcode at 79, so a miscount anywhere above breaks the build.
static_assert(effGetNumMidiOutputChannels == 79, "opcode numbering");

// Numbered explicitly with gaps because only the requests this code sends are declared.
enum AudioMasterOpcodes : VstInt32 {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

enum VstEventTypes : VstInt32 {
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// Generic header shared by all event kinds; its first four fields match VstMidiEvent, so a MIDI
// event is passed through a VstEvent pointer and told apart by type.
struct VstEvent {
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    char data[16];
};

struct VstEvents {
    VstInt32 numEvents;
    VstIntPtr reserved;
    // Declared with two slots, but hosts pass numEvents pointers laid out past the end, so a list
    // of more than two needs storage larger than sizeof(VstEvents).
    VstEvent *events[2];
};

// Only the first three bytes of midiData carry the message: status, then two data bytes.
struct VstMidiEvent {
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// Field order is top, left, bottom, right, not x/y/width/height.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

enum VstPinPropertiesFlags : VstInt32 {
    kVstPinIsActive = 1,
    kVstPinIsStereo = 2,
    kVstPinUseSpeaker = 4,
};

struct VstPinProperties {
    char label[64];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[8];
    char future[48];
};

// virt carries a virtual key and modifier a set of modifier bits; the dispatcher fills both from
// the low byte of the request's value and opt.
struct VstKeyCode {
    VstInt32 character;
    unsigned char virt;
    unsigned char modifier;
};

struct MidiProgramName {
    VstInt32 thisProgramIndex;
    char name[64];
    char midiProgram;
    char midiBankMsb;
    char midiBankLsb;
    char reserved;
    VstInt32 parentCategoryIndex;
    VstInt32 flags;
};

struct MidiProgramCategory {
    VstInt32 thisCategoryIndex;
    char name[64];
    VstInt32 parentCategoryIndex;
    VstInt32 flags;
};

struct MidiKeyName {
    VstInt32 thisProgramIndex;
    VstInt32 thisKeyNumber;
    char keyName[64];
    VstInt32 reserved;
    VstInt32 flags;
};

enum VstPlugCategory : VstInt32 {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
};

// String bounds of the interface.
enum VstStringBounds {
    // Text bounds for the get requests; copyBoundedString writes bound + 1 bytes, so the host's
    // buffer is taken to hold that many.
    kVstMaxParamStrLen = 8,
    kVstMaxProgNameLen = 24,
    kVstMaxEffectNameLen = 32,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
};

// Hosts rely on these layouts byte for byte.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(AEffect) == 144, "AEffect on 32-bit Windows");
// 4-byte pointers and no padding put processReplacing after 20 four-byte fields.
static_assert(offsetof(AEffect, processReplacing) == 80, "AEffect layout");
#elif UINTPTR_MAX == 0xffffffffffffffffu
static_assert(sizeof(AEffect) == 192, "AEffect on 64-bit targets");
// On 64-bit targets padding after magic and after flags moves each pointer to an 8-byte boundary,
// giving these offsets.
static_assert(offsetof(AEffect, object) == 96, "AEffect layout");
static_assert(offsetof(AEffect, processReplacing) == 120, "AEffect layout");
#endif
// These records hold no pointers, so their sizes are the same on every target.
static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent");
static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties");
static_assert(sizeof(MidiKeyName) == 80, "MidiKeyName");
static_assert(sizeof(ERect) == 8, "ERect");
// The events array starts after numEvents and reserved; on 64-bit, numEvents is padded to 8 bytes,
// so the offset is two pointer widths on both widths.
static_assert(offsetof(VstEvents, events) == sizeof(VstIntPtr) * 2, "VstEvents layout");
