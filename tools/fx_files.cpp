#include "tools/fx_files.h"

#include <algorithm>
#include <cstring>

#include "tools/file_io.h"
#include "tools/tool_error.h"

namespace k77s {

namespace {

constexpr uint32_t kChunkMagic = 0x43636E4B;   // 'CcnK'
constexpr uint32_t kFxBk = 0x4678426B;         // 'FxBk'
constexpr uint32_t kFxCk = 0x4678436B;         // 'FxCk'
constexpr uint32_t kChunkBank = 0x46424368;    // 'FBCh'
constexpr uint32_t kChunkProgram = 0x46504368; // 'FPCh'
constexpr size_t kProgramHeaderBytes = 28 + kFxProgramNameBytes;
constexpr size_t kBankHeaderBytes = 156;
// Far above any real plug-in; keeps damaged counts from allocating gigabytes.
constexpr uint32_t kMaxPrograms = 4096;
constexpr uint32_t kMaxParams = 65536;

uint32_t be32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void putBe32(std::vector<uint8_t> &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

float floatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

uint32_t bitsOfFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Reads one program record starting at offset; returns its length in bytes.
size_t parseProgramAt(const std::vector<uint8_t> &bytes, size_t offset, FxProgram &program, int32_t &fxId,
                      int32_t &fxVersion, const std::string &where, const std::string &fileName)
{
    if (bytes.size() - offset < kProgramHeaderBytes) throw ToolError(fileName, "truncated " + where);
    const uint8_t *p = bytes.data() + offset;
    if (be32(p) != kChunkMagic) throw ToolError(fileName, where + " does not start with 'CcnK'");
    uint32_t magic = be32(p + 8);
    if (magic == kChunkProgram)
        throw ToolError(fileName, where + " holds opaque chunk data ('FPCh'), which this tool does not load");
    if (magic != kFxCk) throw ToolError(fileName, where + " is not a parameter program ('FxCk')");
    fxId = int32_t(be32(p + 16));
    fxVersion = int32_t(be32(p + 20));
    uint32_t paramCount = be32(p + 24);
    if (paramCount > kMaxParams)
        throw ToolError(fileName, where + " claims " + std::to_string(paramCount) + " parameters");
    size_t length = kProgramHeaderBytes + size_t(paramCount) * 4;
    if (bytes.size() - offset < length) throw ToolError(fileName, "truncated " + where);
    const char *name = reinterpret_cast<const char *>(p + 28);
    program.name.assign(name, strnlen(name, kFxProgramNameBytes));
    program.params.resize(paramCount);
    for (uint32_t i = 0; i < paramCount; ++i)
        program.params[i] = floatFromBits(be32(p + kProgramHeaderBytes + 4 * i));
    return length;
}

void putProgram(std::vector<uint8_t> &out, int32_t fxId, int32_t fxVersion, const FxProgram &program)
{
    putBe32(out, kChunkMagic);
    putBe32(out, uint32_t(kProgramHeaderBytes + program.params.size() * 4 - 8));
    putBe32(out, kFxCk);
    putBe32(out, 1);
    putBe32(out, uint32_t(fxId));
    putBe32(out, uint32_t(fxVersion));
    putBe32(out, uint32_t(program.params.size()));
    char name[kFxProgramNameBytes] = {};
    std::memcpy(name, program.name.data(), std::min(program.name.size(), kFxProgramNameBytes - 1));
    out.insert(out.end(), name, name + kFxProgramNameBytes);
    for (float value : program.params)
        putBe32(out, bitsOfFloat(value));
}

} // namespace

std::string fourCharText(int32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text.push_back(char(uint32_t(code) >> shift));
    return text;
}

int32_t fourCharValue(const std::string &text)
{
    uint32_t value = 0;
    for (char c : text)
        value = (value << 8) | uint8_t(c);
    return int32_t(value);
}

FxKind fxKindOf(const std::vector<uint8_t> &bytes, const std::string &fileName)
{
    if (bytes.size() < 12 || be32(bytes.data()) != kChunkMagic)
        throw ToolError(fileName, "not a VST bank or program file (no 'CcnK' header)");
    uint32_t magic = be32(bytes.data() + 8);
    if (magic == kFxBk) return FxKind::bank;
    if (magic == kFxCk) return FxKind::program;
    if (magic == kChunkBank || magic == kChunkProgram)
        throw ToolError(fileName, "holds opaque chunk data ('" + fourCharText(int32_t(magic)) +
                                      "'), which this tool does not load");
    throw ToolError(fileName, "unknown VST file kind '" + fourCharText(int32_t(magic)) + "'");
}

FxBank parseFxBank(const std::vector<uint8_t> &bytes, const std::string &fileName)
{
    if (fxKindOf(bytes, fileName) != FxKind::bank) throw ToolError(fileName, "is a program file, not a bank");
    if (bytes.size() < kBankHeaderBytes) throw ToolError(fileName, "truncated bank header");
    const uint8_t *p = bytes.data();
    FxBank bank;
    bank.formatVersion = int32_t(be32(p + 12));
    bank.fxId = int32_t(be32(p + 16));
    bank.fxVersion = int32_t(be32(p + 20));
    uint32_t programCount = be32(p + 24);
    if (bank.formatVersion < 1 || bank.formatVersion > 2)
        throw ToolError(fileName, "unknown bank format version " + std::to_string(bank.formatVersion));
    if (bank.formatVersion >= 2) bank.currentProgram = int32_t(be32(p + 28));
    if (programCount == 0 || programCount > kMaxPrograms)
        throw ToolError(fileName, "bank claims " + std::to_string(programCount) + " programs");
    size_t offset = kBankHeaderBytes;
    bank.programs.resize(programCount);
    for (uint32_t i = 0; i < programCount; ++i) {
        int32_t id = 0, version = 0;
        std::string where = "program " + std::to_string(i);
        offset += parseProgramAt(bytes, offset, bank.programs[i], id, version, where, fileName);
        if (id != bank.fxId)
            throw ToolError(fileName, where + " is for plug-in '" + fourCharText(id) + "', the bank for '" +
                                          fourCharText(bank.fxId) + "'");
        if (bank.programs[i].params.size() != bank.programs[0].params.size())
            throw ToolError(fileName, where + " has " + std::to_string(bank.programs[i].params.size()) +
                                          " parameters, program 0 has " +
                                          std::to_string(bank.programs[0].params.size()));
    }
    if (bank.formatVersion >= 2 && (bank.currentProgram < 0 || uint32_t(bank.currentProgram) >= programCount))
        throw ToolError(fileName, "current program " + std::to_string(bank.currentProgram) + " is not in the bank");
    return bank;
}

FxBank parseFxProgram(const std::vector<uint8_t> &bytes, const std::string &fileName)
{
    if (fxKindOf(bytes, fileName) != FxKind::program) throw ToolError(fileName, "is a bank file, not a program");
    FxBank bank;
    bank.programs.resize(1);
    parseProgramAt(bytes, 0, bank.programs[0], bank.fxId, bank.fxVersion, "program", fileName);
    return bank;
}

FxFile parseFxFile(const std::vector<uint8_t> &bytes, const std::string &fileName)
{
    FxFile file;
    file.programFile = fxKindOf(bytes, fileName) == FxKind::program;
    file.bank = file.programFile ? parseFxProgram(bytes, fileName) : parseFxBank(bytes, fileName);
    return file;
}

FxFile readFxFile(const std::string &path)
{
    return parseFxFile(readWholeFile(path, kMaxFxFileBytes), path);
}

std::vector<uint8_t> fxBankBytes(const FxBank &bank)
{
    std::vector<uint8_t> out;
    size_t programBytes = 0;
    for (const FxProgram &program : bank.programs)
        programBytes += kProgramHeaderBytes + program.params.size() * 4;
    putBe32(out, kChunkMagic);
    putBe32(out, uint32_t(kBankHeaderBytes + programBytes - 8));
    putBe32(out, kFxBk);
    putBe32(out, uint32_t(bank.formatVersion));
    putBe32(out, uint32_t(bank.fxId));
    putBe32(out, uint32_t(bank.fxVersion));
    putBe32(out, uint32_t(bank.programs.size()));
    if (bank.formatVersion >= 2) putBe32(out, uint32_t(bank.currentProgram));
    out.resize(kBankHeaderBytes, 0);
    for (const FxProgram &program : bank.programs)
        putProgram(out, bank.fxId, bank.fxVersion, program);
    return out;
}

std::vector<uint8_t> fxProgramBytes(int32_t fxId, int32_t fxVersion, const FxProgram &program)
{
    std::vector<uint8_t> out;
    putProgram(out, fxId, fxVersion, program);
    return out;
}

} // namespace k77s
