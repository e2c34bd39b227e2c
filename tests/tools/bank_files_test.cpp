// Bank and program files byte for byte, and their round trips through the
// text form.
#include <cstring>
#include <gtest/gtest.h>

#include "common/byte_order.h"
#include "tests/tools/tool_test_support.h"
#include "tools/bank_text.h"
#include "tools/fx_files.h"
#include "tools/k77s_parameters.h"
#include "tools/tool_error.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reinterprets 32 bits as a float by copying them, so a big-endian word read from the file can be
// compared with a float value.
float floatBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// A bank built from a sheet that names only the plug-in, so every program holds its fresh name and
// values.
k77s::FxBank freshBank()
{
    return k77s::bankFromText("plugin = \"CK77\"\n", "fresh.toml").bank;
}

// Prefixes the plug-in line that every bank sheet in these tests starts with.
std::string sheetOf(const std::string &body)
{
    return "plugin = \"CK77\"\n" + body;
}

// Offsets in a bank of 128 programs of 100 parameters.
constexpr size_t kProgramBytes = 56 + 400;
// The bank header takes 156 bytes before program 0. Each program is a 56-byte header, with the
// name at bytes 28 to 55, followed by 100 four-byte parameters. So 128 programs make 156 + 128 *
// 456 = 58524 bytes.
constexpr size_t kFirstProgram = 156;

struct FieldCase {
    const char *name;
    size_t offset;
    uint32_t value;
};

class BankLayoutTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BankLayoutTest, HoldsTheFieldBigEndian)
{
    // The sheet names program 1 and sets PITCH1 and the first two NOTE steps. Every other field
    // keeps its fresh value, which some cases below also check.
    k77s::FxBank bank = k77s::bankFromText(sheetOf("[[program]]\nnumber = 1\nname = \"Kick\"\nPITCH1 = 0.25\n"
                                                   "[program.sequence]\nNOTE = [0.1, -2.5]\n"),
                                           "bank.toml")
                            .bank;
    Bytes bytes = k77s::fxBankBytes(bank);
    ASSERT_EQ(bytes.size(), kFirstProgram + 128 * kProgramBytes);
    // Every field checked here is a big-endian 32-bit word.
    EXPECT_EQ(readBigEndian32(&bytes[GetParam().offset]), GetParam().value);
}

// Offset of program 1, the one the sheet sets.
constexpr size_t kProgram1 = kFirstProgram + kProgramBytes;

// ByteSize is the file size less the 8 bytes of magic and size that precede it; a program's 456
// bytes likewise give 448. Parameters start 56 bytes into a program. PITCH1, at index 2, holds the
// bits of 0.25. The NOTE steps at indices 35 and 36 hold those of 0.1 and -2.5, and index 37 keeps
// the fresh 0.5. FreshProgramName reads program 0, which the sheet leaves unnamed.
INSTANTIATE_TEST_SUITE_P(
    Fields, BankLayoutTest,
    ::testing::Values(
        FieldCase{"ChunkMagic", 0, 0x43636E4B}, FieldCase{"ByteSize", 4, 58524 - 8},
        FieldCase{"BankMagic", 8, 0x4678426B}, FieldCase{"FormatVersion", 12, 1}, FieldCase{"PluginId", 16, 0x434B3737},
        FieldCase{"PluginVersion", 20, 1}, FieldCase{"ProgramCount", 24, 128}, FieldCase{"FutureIsZero", 28, 0},
        FieldCase{"FutureEndIsZero", 152, 0}, FieldCase{"ProgramChunkMagic", kProgram1, 0x43636E4B},
        FieldCase{"ProgramByteSize", kProgram1 + 4, 448}, FieldCase{"ProgramMagic", kProgram1 + 8, 0x4678436B},
        FieldCase{"ProgramVersion", kProgram1 + 12, 1}, FieldCase{"ProgramPluginId", kProgram1 + 16, 0x434B3737},
        FieldCase{"ProgramPluginVersion", kProgram1 + 20, 1}, FieldCase{"ParameterCount", kProgram1 + 24, 100},
        FieldCase{"NameStart", kProgram1 + 28, 0x4B69636B}, FieldCase{"NamePadding", kProgram1 + 32, 0},
        FieldCase{"FirstParameter", kProgram1 + 56, 0x00000000},
        FieldCase{"Pitch1Is025", kProgram1 + 56 + 2 * 4, 0x3E800000},
        FieldCase{"Detune1FreshValue", kProgram1 + 56 + 3 * 4, 0x3EEFBEFC},
        FieldCase{"NoteStep1", kProgram1 + 56 + 35 * 4, 0x3DCCCCCD},
        FieldCase{"NoteStep2Negative", kProgram1 + 56 + 36 * 4, 0xC0200000},
        FieldCase{"NoteStep3Fresh", kProgram1 + 56 + 37 * 4, 0x3F000000},
        FieldCase{"FreshProgramName", kFirstProgram + 28, 0x4E6F2050}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BankFiles, ProgramFileLayoutAndRoundTrip)
{
    k77s::BankText sheet = k77s::bankFromText(
        "file = \"program\"\nplugin = \"CK77\"\n[[program]]\nnumber = 0\nname = \"Arp\"\nMASTER = 1\n", "arp.toml");
    // A sheet with file = "program" sets programFile and holds its one program at index 0.
    ASSERT_TRUE(sheet.programFile);
    // A program file is the 456 bytes of one program, under the bank's plug-in id and version.
    Bytes bytes = k77s::fxProgramBytes(sheet.bank.fxId, sheet.bank.fxVersion, sheet.bank.programs[0]);
    ASSERT_EQ(bytes.size(), kProgramBytes);
    EXPECT_EQ(readBigEndian32(&bytes[8]), 0x4678436Bu);
    // The name is NUL-padded, so reading it as a C string stops right after Arp.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&bytes[28])), "Arp");
    // Parameter index 14 is MASTER, which the sheet sets to 1.
    EXPECT_EQ(floatBits(readBigEndian32(&bytes[56 + 14 * 4])), 1.0f);

    // Bytes to bank, bank to text and text back to bytes must reproduce the file exactly.
    k77s::FxBank back = k77s::parseFxProgram(bytes, "arp.fxp");
    std::string text = k77s::bankToText(back, true, "arp.fxp");
    k77s::BankText again = k77s::bankFromText(text, "arp.toml");
    EXPECT_EQ(k77s::fxProgramBytes(again.bank.fxId, again.bank.fxVersion, again.bank.programs[0]), bytes);
}

TEST(BankFiles, UnusualValuesAndNamesSurviveBankToTextToBank)
{
    k77s::FxBank bank = freshBank();
    // The values are chosen to stress the text form: a non-default format version and current
    // program, and a name with tab, quote, backslash, a byte above 127 and a control byte. There
    // are also negative zero, a tiny value, a value that needs all its digits, and a float near
    // the top of the range.
    bank.formatVersion = 2;
    bank.currentProgram = 5;
    bank.programs[3].name = "Tab\tQuote\"Back\\\xE9t\x01";
    bank.programs[3].params[0] = -0.0f;
    bank.programs[3].params[1] = 1e-8f;
    bank.programs[3].params[2] = 0.1f;
    bank.programs[3].params[24] = 91.0f / 127.0f; // a monitor value a host saved
    bank.programs[3].params[22] = 0.3f;           // LFO speed
    bank.programs[3].params[34] = 0.7f;           // sequence speed
    bank.programs[3].params[99] = 3.0e38f;
    bank.programs[127].params[50] = 0.52f;
    Bytes bytes = k77s::fxBankBytes(bank);
    std::string text = k77s::bankToText(k77s::parseFxBank(bytes, "odd.fxb"), false, "odd.fxb");
    k77s::BankText back = k77s::bankFromText(text, "odd.toml");
    // The text must carry every bit: the rebuilt bytes equal the original, and dumping the rebuilt
    // bank gives the same text again.
    EXPECT_EQ(k77s::fxBankBytes(back.bank), bytes) << text;
    EXPECT_EQ(k77s::bankToText(back.bank, false, "again"), text);
}

TEST(BankFiles, FactoryBankRoundTripsByteForByte)
{
    std::vector<uint8_t> source = tooltest::readFile(tooltest::examplesPath() + "/factory-bank.toml");
    ASSERT_FALSE(source.empty());
    k77s::BankText sheet = k77s::bankFromText(std::string(source.begin(), source.end()), "factory-bank.toml");
    Bytes bytes = k77s::fxBankBytes(sheet.bank);
    std::string dumped = k77s::bankToText(k77s::parseFxBank(bytes, "factory.fxb"), false, "factory.fxb");
    k77s::BankText rebuilt = k77s::bankFromText(dumped, "dumped.toml");
    EXPECT_EQ(k77s::fxBankBytes(rebuilt.bank), bytes);
    EXPECT_EQ(k77s::bankToText(rebuilt.bank, false, "x"), dumped);
    // The factory sheet names each of its first 12 programs, so none of them may keep the fresh
    // name.
    for (int program = 0; program < 12; ++program)
        EXPECT_NE(sheet.bank.programs[size_t(program)].name, kFreshProgramName) << "program " << program;
}

TEST(BankFiles, DumpShowsOnlyWhatDiffersFromAFreshProgram)
{
    k77s::FxBank bank = freshBank();
    bank.programs[7].name = "Hat";
    // Index 12 shows as RELEASE, 22 as the lfo table's SPEED and 36 as the second NOTE step.
    bank.programs[7].params[12] = 0.25f;
    bank.programs[7].params[22] = 0.75f;
    bank.programs[7].params[36] = 0.04f;
    std::string text = k77s::bankToText(bank, false, "x.fxb");
    // Only the changed keys of program 7 appear, each changed table under its own header. The NOTE
    // list is printed in full, with fresh 0.5 steps around the changed 0.04.
    EXPECT_NE(text.find("[[program]]\nnumber = 7\nname = \"Hat\"\nRELEASE = 0.25\n\n[program.lfo]\nSPEED = 0.75\n\n"
                        "[program.sequence]\nNOTE = [\n    0.5, 0.04, 0.5,"),
              std::string::npos)
        << text;
    // Program 6 is fresh, so it must not be written at all.
    EXPECT_EQ(text.find("number = 6"), std::string::npos);
}

// One bad sheet: a case name, the sheet text, and a fragment the error message must contain.
struct SheetError {
    const char *name;
    const char *sheet;
    const char *problem;
};

class BankTextErrorTest : public ::testing::TestWithParam<SheetError> {};

TEST_P(BankTextErrorTest, NamesTheFileLineAndProblem)
{
    // bankFromText must throw ToolError; returning normally fails the case.
    try {
        k77s::bankFromText(GetParam().sheet, "sounds.toml");
        FAIL() << "accepted";
    } catch (const k77s::ToolError &error) {
        std::string message = error.what();
        // rfind at position 0 checks that the message starts with the file name.
        EXPECT_EQ(message.rfind("sounds.toml", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
        // The message must stay on one line.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, BankTextErrorTest,
    ::testing::Values(
        SheetError{"Syntax", "plugin = \"CK77\"\n[[program]\n", "sounds.toml:2:"},
        SheetError{"UnknownTopKey", "plugins = 3\n", "unknown key 'plugins'"},
        SheetError{"UnknownParameter", "[[program]]\nnumber = 0\nPICH1 = 0.5\n", "unknown parameter 'PICH1'"},
        SheetError{"ParameterInWrongTable", "[[program]]\nnumber = 0\nDELAY = 0.5\n", "belongs in [program.lfo]"},
        SheetError{"NotANumber", "[[program]]\nnumber = 0\nMASTER = \"loud\"\n", "MASTER is not a number"},
        SheetError{"BooleanIsNotANumber", "[[program]]\nnumber = 0\nPORT = true\n", "PORT is not a number"},
        SheetError{"NoNumber", "[[program]]\nname = \"x\"\n", "without a number"},
        SheetError{"NumberOutOfRange", "[[program]]\nnumber = 128\n", "outside 0..127"},
        SheetError{"NumberTwice", "[[program]]\nnumber = 3\n[[program]]\nnumber = 3\n", "program 3 given twice"},
        SheetError{"ParameterTwiceByCase", "[[program]]\nnumber = 0\nPAN = 1\npan = 0\n", "given twice"},
        SheetError{"NameTooLong", "[[program]]\nnumber = 0\nname = \"0123456789012345678901234567\"\n", "at most 27"},
        SheetError{"NameBeyondLatin1", "[[program]]\nnumber = 0\nname = \"\\u4E00\"\n", "cannot hold"},
        SheetError{"TooManySteps",
                   "[[program]]\nnumber = 0\n[program.sequence]\nNOTE = ["
                   "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]\n",
                   "at most 32"},
        SheetError{"StepNotANumber", "[[program]]\nnumber = 0\n[program.sequence]\nNOTE = [0, \"up\"]\n",
                   "NOTE value 2 is not a number"},
        SheetError{"BadPluginId", "plugin = \"CK7\"\n", "four-character ID"},
        SheetError{"ProgramFileWithTwo", "file = \"program\"\n[[program]]\nnumber = 0\n[[program]]\nnumber = 0\n",
                   "exactly one"},
        SheetError{"CurrentProgramOutside", "programs = 4\ncurrent_program = 4\n", "not in the bank"}),
    [](const auto &info) { return std::string(info.param.name); });

// One way to damage a freshly built bank, and the fragment the error must contain.
struct BinaryError {
    const char *name;
    std::function<void(Bytes &)> damage;
    const char *problem;
};

class BankBinaryErrorTest : public ::testing::TestWithParam<BinaryError> {};

TEST_P(BankBinaryErrorTest, NamesTheFileAndProblem)
{
    Bytes bytes = k77s::fxBankBytes(freshBank());
    GetParam().damage(bytes);
    try {
        k77s::parseFxBank(bytes, "bank.fxb");
        FAIL() << "accepted";
    } catch (const k77s::ToolError &error) {
        std::string message = error.what();
        EXPECT_EQ(message.rfind("bank.fxb: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
}

// The offsets follow the layout above. Byte 24 is the top byte of the big-endian program count and
// byte 27 its low byte, so 0x7F makes the count huge and 0 turns 128 into 0. Byte 15 turns format
// version 1 into 9. Dropping the last byte cuts into program 127. Byte 19 of program 2 is the last
// byte of its plug-in id, and kFirstProgram is the first byte of program 0's magic.
INSTANTIATE_TEST_SUITE_P(
    Damage, BankBinaryErrorTest,
    ::testing::Values(
        BinaryError{"Empty", [](Bytes &b) { b.clear(); }, "no 'CcnK' header"},
        BinaryError{"TruncatedHeader", [](Bytes &b) { b.resize(100); }, "truncated bank header"},
        BinaryError{"TruncatedProgram", [](Bytes &b) { b.resize(b.size() - 1); }, "truncated program 127"},
        BinaryError{"ChunkBank", [](Bytes &b) { b[9] = 'B', b[10] = 'C', b[11] = 'h'; }, "opaque chunk"},
        BinaryError{"UnknownKind", [](Bytes &b) { b[8] = 'Q'; }, "unknown VST file kind"},
        BinaryError{"HugeProgramCount", [](Bytes &b) { b[24] = 0x7F; }, "claims"},
        BinaryError{"ZeroPrograms", [](Bytes &b) { b[27] = 0; }, "claims 0 programs"},
        BinaryError{"ProgramForOtherPlugin", [](Bytes &b) { b[kFirstProgram + kProgramBytes * 2 + 19] = 'X'; },
                    "program 2 is for plug-in 'CK7X'"},
        BinaryError{"ProgramBadMagic", [](Bytes &b) { b[kFirstProgram] = 'X'; }, "does not start with 'CcnK'"},
        BinaryError{"FormatVersion9", [](Bytes &b) { b[15] = 9; }, "format version 9"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
