// The bank ('FxBk') and program ('FxCk') files of VST 2: big-endian 'CcnK'
// containers of float parameter values. The same bytes are the instrument's
// state chunk, so a song's saved state is an ordinary bank file. Also the
// headers of the opaque chunk files ('FBCh', 'FPCh') that hosts write for a
// plug-in with chunks.
#pragma once

#include <cstddef>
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
constexpr size_t kFxProgramHeaderBytes = 28 + kFxProgramNameBytes;
constexpr size_t kFxBankHeaderBytes = 156;

constexpr size_t fxProgramFileBytes(size_t params)
{
    return kFxProgramHeaderBytes + params * 4;
}
constexpr size_t fxBankFileBytes(size_t programs, size_t params)
{
    return kFxBankHeaderBytes + programs * fxProgramFileBytes(params);
}

enum class FxKind { bank, program, chunkBank, chunkProgram };

// How closely the bytes must follow the layout. Files from other programs
// are read leniently; a state chunk must be exactly one well-formed file:
// the size fields agree with the contents and nothing follows them.
enum class FxStrictness { lenient, exact };

// Each reader answers false with a one-line reason in error, and then
// leaves its result unspecified.
bool decodeFxKind(const uint8_t *bytes, size_t size, FxKind &kind, std::string &error);
bool decodeFxBank(const uint8_t *bytes, size_t size, FxStrictness strictness, FxBank &bank, std::string &error);
// A program file read as a bank of one program.
bool decodeFxProgram(const uint8_t *bytes, size_t size, FxStrictness strictness, FxBank &bank, std::string &error);

std::vector<uint8_t> fxBankBytes(const FxBank &bank);
std::vector<uint8_t> fxProgramBytes(int32_t fxId, int32_t fxVersion, const FxProgram &program);

// A bank ('FBCh') or program ('FPCh') file holding a plug-in's opaque chunk.
struct FxChunkFile {
    bool programFile = false;
    int32_t fxId = 0;
    int32_t fxVersion = 1;
    int32_t count = 0; // programs of a bank, parameters of a program
    std::string name;  // a program file's program name
    std::vector<uint8_t> chunk;
};
bool decodeFxChunkFile(const uint8_t *bytes, size_t size, FxChunkFile &file, std::string &error);
std::vector<uint8_t> fxChunkFileBytes(const FxChunkFile &file);

std::string fourCharText(int32_t code);
int32_t fourCharValue(const std::string &text); // text of exactly four characters

} // namespace k77s
