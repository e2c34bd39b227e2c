// The bank ('FxBk') and program ('FxCk') files that hosts save for a plug-in
// without chunks: big-endian 'CcnK' containers of float parameter values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace k77s {

struct FxProgram {
    std::string name; // at most 27 bytes in the file
    std::vector<float> params;
};

struct FxBank {
    int32_t fxId = 0;           // the plug-in's unique ID
    int32_t fxVersion = 1;      // the plug-in's version
    int32_t formatVersion = 1;  // 1, or 2 with the current program in the header
    int32_t currentProgram = 0; // stored only by format version 2
    std::vector<FxProgram> programs;
};

constexpr size_t kFxProgramNameBytes = 28;

enum class FxKind { bank, program };

// Tells the two kinds apart by their magic; other bytes give a ToolError.
FxKind fxKindOf(const std::vector<uint8_t> &bytes, const std::string &fileName);

FxBank parseFxBank(const std::vector<uint8_t> &bytes, const std::string &fileName);
// A program file read as a bank of one program.
FxBank parseFxProgram(const std::vector<uint8_t> &bytes, const std::string &fileName);

// A bank or program file, whichever the bytes hold.
struct FxFile {
    FxBank bank; // a program file gives a bank of one program
    bool programFile = false;
};
FxFile parseFxFile(const std::vector<uint8_t> &bytes, const std::string &fileName);
// Larger files are refused unread: a full bank is well under a megabyte.
constexpr size_t kMaxFxFileBytes = size_t(64) << 20;
FxFile readFxFile(const std::string &path);

std::vector<uint8_t> fxBankBytes(const FxBank &bank);
std::vector<uint8_t> fxProgramBytes(int32_t fxId, int32_t fxVersion, const FxProgram &program);

std::string fourCharText(int32_t code);
int32_t fourCharValue(const std::string &text); // text of exactly four characters

} // namespace k77s
