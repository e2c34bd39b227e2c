// What the instrument tells a host about itself.
#include "tests/plugin_fixture.h"

namespace {

// Each row pairs an opcode with the text the plugin should write and the byte count handed to
// holds with it; the counts differ per opcode, 33 for the effect name and 65 for vendor and
// product.
struct StringQuery {
    VstInt32 opcode;
    const char *text;
    size_t bytesWritten;
};

const StringQuery kStrings[] = {
    {effGetEffectName, "Chiptopia K-77S", 33},
    {effGetVendorString, "Lantern Works", 65},
    {effGetProductString, "Chiptopia K-77S", 65},
};

TEST_F(PluginTest, NamesAreBoundedCopies)
{
    for (const StringQuery &row : kStrings) {
        // The buffer is larger than every count in the table, so a copy that runs past its bound
        // still lands inside the buffer, where holds can check it.
        MarkedBuffer<128> buffer;
        EXPECT_EQ(host.dispatch(row.opcode, 0, 0, buffer.data()), 1);
        EXPECT_TRUE(buffer.holds(row.text, row.bytesWritten)) << row.text;
    }
}

struct CanDoCase {
    const char *text;
    VstIntPtr answer;
};

// Only exact, case-sensitive matches of the three listed strings answer 1. A shorter prefix, a
// longer extension, other letter case, a string the plugin does not claim and the empty string all
// answer -1.
const CanDoCase kCanDo[] = {
    {"receiveVstEvents", 1},  {"receiveVstMidiEvent", 1}, {"midiProgramNames", 1}, {"receiveVstEvent", -1},
    {"MIDIPROGRAMNAMES", -1}, {"midiProgramNamesX", -1},  {"sendVstEvents", -1},   {"", -1},
};

TEST_F(PluginTest, CanDo)
{
    for (const CanDoCase &row : kCanDo) {
        // The text is copied into a std::string so the dispatcher gets a writable char pointer;
        // for the empty string, &text[0] still points at the terminator.
        std::string text = row.text;
        EXPECT_EQ(host.dispatch(effCanDo, 0, 0, &text[0]), row.answer) << row.text;
    }
}

TEST_F(PluginTest, OutputProperties)
{
    for (VstInt32 index : {0, 1}) {
        VstPinProperties pin;
        // Filling with 0x5a marks every byte, so the checks can tell written fields from untouched
        // ones: the label must be zero-padded through byte 63, while arrangementType and
        // shortLabel keep the marker.
        std::memset(&pin, 0x5a, sizeof pin);
        EXPECT_EQ(host.dispatch(effGetOutputProperties, index, 0, &pin), 1);
        const std::string expected = "Vstx " + std::to_string(index + 1);
        EXPECT_STREQ(pin.label, expected.c_str());
        for (size_t i = expected.size(); i < 64; ++i)
            EXPECT_EQ(pin.label[i], 0) << i;
        EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
        EXPECT_EQ(pin.arrangementType, 0x5a5a5a5a);
        EXPECT_EQ(pin.shortLabel[0], 0x5a);
    }
    VstPinProperties untouched;
    std::memset(&untouched, 0x5a, sizeof untouched);
    // Index 2 is past the two outputs: the call answers 0 and every byte keeps the marker.
    EXPECT_EQ(host.dispatch(effGetOutputProperties, 2, 0, &untouched), 0);
    for (size_t i = 0; i < sizeof untouched; ++i)
        EXPECT_EQ(reinterpret_cast<unsigned char *>(&untouched)[i], 0x5a) << i;
}

TEST_F(PluginTest, NoMidiProgramNames)
{
    for (VstInt32 channel : {0, 9, 15}) {
        MidiProgramName program;
        // On each channel tried, every MIDI program query answers 0, and the index fields of both
        // structs keep the marker.
        std::memset(&program, 0x5a, sizeof program);
        EXPECT_EQ(host.dispatch(effGetMidiProgramName, channel, 0, &program), 0);
        EXPECT_EQ(host.dispatch(effGetCurrentMidiProgram, channel, 0, &program), 0);
        MidiProgramCategory category;
        std::memset(&category, 0x5a, sizeof category);
        EXPECT_EQ(host.dispatch(effGetMidiProgramCategory, channel, 0, &category), 0);
        EXPECT_EQ(host.dispatch(effHasMidiProgramsChanged, channel), 0);
        EXPECT_EQ(program.thisProgramIndex, 0x5a5a5a5a);
        EXPECT_EQ(category.thisCategoryIndex, 0x5a5a5a5a);
    }
}

TEST_F(PluginTest, MidiKeyNameClearsOnlyItsName)
{
    MidiKeyName key;
    std::memset(&key, 0x5a, sizeof key);
    key.thisProgramIndex = 3;
    key.thisKeyNumber = 60;
    // The call answers 0 but still zeroes keyName[0], reserved and flags. The program index and
    // key number the host set stay as they were, and keyName[1] keeps the marker.
    EXPECT_EQ(host.dispatch(effGetMidiKeyName, 0, 0, &key), 0);
    EXPECT_EQ(key.thisProgramIndex, 3);
    EXPECT_EQ(key.thisKeyNumber, 60);
    EXPECT_EQ(key.keyName[0], 0);
    EXPECT_EQ(key.keyName[1], 0x5a);
    EXPECT_EQ(key.reserved, 0);
    EXPECT_EQ(key.flags, 0);
}

} // namespace
