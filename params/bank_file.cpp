/*
 * Reads and writes VST 2 bank and program files and the headers of opaque chunk files, as
 * big-endian 32-bit fields in a 'CcnK' container. Every decoder first asks decodeFxKind for the
 * kind field at offset 8; decodeFxBank then walks the program records in turn through
 * decodeProgramAt, each record's length following from its parameter count. The writers lay out
 * the same records through putProgram and zero-pad headers to fixed sizes. FxStrictness::exact
 * adds the program-version, size-field and trailing-byte checks that lenient reading skips.
 */
#include "params/bank_file.h"

#include <algorithm>
#include <cstring>

#include "common/byte_order.h"

namespace k77s {

namespace {

constexpr uint32_t kChunkMagic = 0x43636E4B;   // 'CcnK'
constexpr uint32_t kFxBk = 0x4678426B;         // 'FxBk'
constexpr uint32_t kFxCk = 0x4678436B;         // 'FxCk'
constexpr uint32_t kChunkBank = 0x46424368;    // 'FBCh'
constexpr uint32_t kChunkProgram = 0x46504368; // 'FPCh'
constexpr uint32_t kProgramFormatVersion = 1;
// Far above any real plug-in; keeps damaged counts from allocating gigabytes.
constexpr uint32_t kMaxPrograms = 4096;
constexpr uint32_t kMaxParams = 65536;
// Where an opaque chunk's size field lies in its file.
constexpr size_t kChunkBankSizeAt = kFxBankHeaderBytes;
// A chunk bank's size field follows the whole 156-byte bank header; a chunk program's follows 28
// header bytes and the 28-byte name.
constexpr size_t kChunkProgramSizeAt = kFxProgramHeaderBytes;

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

bool fail(std::string &error, const std::string &reason)
{
    error = reason;
    return false;
}

// The container's own size field counts the bytes after it.
bool sizeFieldAgrees(const uint8_t *record, size_t length)
{
    // The 8 are the magic and this field: a record of 100 parameters is 456 bytes long and must
    // say 448.
    return readBigEndian32(record + 4) == length - 8;
}

// Reads one program record starting at offset; its length goes to length.
bool decodeProgramAt(const uint8_t *bytes, size_t size, size_t offset, FxStrictness strictness, FxProgram &program,
                     int32_t &fxId, int32_t &fxVersion, size_t &length, const std::string &where, std::string &error)
{
    // Needs offset <= size; decodeFxBank keeps this by advancing only by lengths already checked
    // against the rest, so the subtraction cannot wrap.
    if (size - offset < kFxProgramHeaderBytes) return fail(error, "truncated " + where);
    const uint8_t *p = bytes + offset;
    if (readBigEndian32(p) != kChunkMagic) return fail(error, where + " does not start with 'CcnK'");
    const uint32_t magic = readBigEndian32(p + 8);
    // Tested before 'FxCk' so an opaque program record gets its own reason.
    if (magic == kChunkProgram)
        return fail(error, where + " holds opaque chunk data ('FPCh'), which is not a parameter program");
    if (magic != kFxCk) return fail(error, where + " is not a parameter program ('FxCk')");
    fxId = int32_t(readBigEndian32(p + 16));
    fxVersion = int32_t(readBigEndian32(p + 20));
    const uint32_t paramCount = readBigEndian32(p + 24);
    if (paramCount > kMaxParams) return fail(error, where + " claims " + std::to_string(paramCount) + " parameters");
    // The cap above comes first, so a length of 56 bytes plus 4 per parameter stays small; the
    // whole record must fit before any value is read.
    length = fxProgramFileBytes(paramCount);
    if (size - offset < length) return fail(error, "truncated " + where);
    // Lenient reading takes any format version and size field; exact reading wants version 1 and
    // length - 8.
    if (strictness == FxStrictness::exact) {
        if (readBigEndian32(p + 12) != kProgramFormatVersion)
            return fail(error, where + " has format version " + std::to_string(readBigEndian32(p + 12)));
        if (!sizeFieldAgrees(p, length)) return fail(error, where + " has a wrong size field");
    }
    const char *name = reinterpret_cast<const char *>(p + 28);
    // A name filling all 28 bytes with no zero is taken whole, while the writers store at most 27.
    program.name.assign(name, strnlen(name, kFxProgramNameBytes));
    program.params.resize(paramCount);
    for (uint32_t i = 0; i < paramCount; ++i)
        program.params[i] = floatFromBits(readBigEndian32(p + kFxProgramHeaderBytes + 4 * i));
    return true;
}

bool endsExactly(size_t size, size_t used, std::string &error)
{
    if (size != used) return fail(error, std::to_string(size - used) + " bytes follow the contents");
    return true;
}

void putProgram(std::vector<uint8_t> &out, int32_t fxId, int32_t fxVersion, const FxProgram &program)
{
    appendBigEndian32(out, kChunkMagic);
    appendBigEndian32(out, uint32_t(fxProgramFileBytes(program.params.size()) - 8));
    appendBigEndian32(out, kFxCk);
    appendBigEndian32(out, kProgramFormatVersion);
    appendBigEndian32(out, uint32_t(fxId));
    appendBigEndian32(out, uint32_t(fxVersion));
    appendBigEndian32(out, uint32_t(program.params.size()));
    // Zeroed and given at most 27 bytes, so the stored name always ends in a zero; longer names
    // are cut.
    char name[kFxProgramNameBytes] = {};
    std::memcpy(name, program.name.data(), std::min(program.name.size(), kFxProgramNameBytes - 1));
    out.insert(out.end(), name, name + kFxProgramNameBytes);
    for (float value : program.params)
        appendBigEndian32(out, bitsOfFloat(value));
}

} // namespace

std::string fourCharText(int32_t code)
{
    std::string text;
    // Most significant byte first, the order a big-endian file stores them: 0x41424344 gives
    // "ABCD".
    for (int shift = 24; shift >= 0; shift -= 8)
        text.push_back(char(uint32_t(code) >> shift));
    return text;
}

int32_t fourCharValue(const std::string &text)
{
    uint32_t value = 0;
    // With more than four characters the first ones shift out of the top; with fewer the value is
    // just smaller.
    for (char c : text)
        value = (value << 8) | uint8_t(c);
    return int32_t(value);
}

bool decodeFxKind(const uint8_t *bytes, size_t size, FxKind &kind, std::string &error)
{
    // Twelve bytes reach the kind field; a null pointer gets the same reason as a short file.
    if (!bytes || size < 12 || readBigEndian32(bytes) != kChunkMagic)
        return fail(error, "not a VST bank or program file (no 'CcnK' header)");
    const uint32_t magic = readBigEndian32(bytes + 8);
    switch (magic) {
    case kFxBk: kind = FxKind::bank; return true;
    case kFxCk: kind = FxKind::program; return true;
    case kChunkBank: kind = FxKind::chunkBank; return true;
    case kChunkProgram: kind = FxKind::chunkProgram; return true;
    default: return fail(error, "unknown VST file kind '" + fourCharText(int32_t(magic)) + "'");
    }
}

bool decodeFxBank(const uint8_t *bytes, size_t size, FxStrictness strictness, FxBank &bank, std::string &error)
{
    FxKind kind;
    if (!decodeFxKind(bytes, size, kind, error)) return false;
    if (kind == FxKind::program) return fail(error, "is a program file, not a bank");
    if (kind != FxKind::bank) return fail(error, "holds opaque chunk data ('FBCh'), not a parameter bank");
    if (size < kFxBankHeaderBytes) return fail(error, "truncated bank header");
    bank.formatVersion = int32_t(readBigEndian32(bytes + 12));
    bank.fxId = int32_t(readBigEndian32(bytes + 16));
    bank.fxVersion = int32_t(readBigEndian32(bytes + 20));
    const uint32_t programCount = readBigEndian32(bytes + 24);
    // Checked in both modes; only version 2 stores a current program, at offset 28, and version 1
    // reads as 0.
    if (bank.formatVersion < 1 || bank.formatVersion > 2)
        return fail(error, "unknown bank format version " + std::to_string(bank.formatVersion));
    bank.currentProgram = bank.formatVersion >= 2 ? int32_t(readBigEndian32(bytes + 28)) : 0;
    if (programCount == 0 || programCount > kMaxPrograms)
        return fail(error, "bank claims " + std::to_string(programCount) + " programs");
    size_t offset = kFxBankHeaderBytes;
    // Sized before reading, which the cap on the count keeps small, so each record decodes
    // straight into its slot.
    bank.programs.resize(programCount);
    for (uint32_t i = 0; i < programCount; ++i) {
        int32_t id = 0, version = 0;
        size_t length = 0;
        const std::string where = "program " + std::to_string(i);
        if (!decodeProgramAt(bytes, size, offset, strictness, bank.programs[i], id, version, length, where, error))
            return false;
        offset += length;
        // Only the plug-in ID must match the bank's; each record's plug-in version is dropped.
        if (id != bank.fxId)
            return fail(error, where + " is for plug-in '" + fourCharText(id) + "', the bank for '" +
                                   fourCharText(bank.fxId) + "'");
        // Every program must have as many parameters as program 0.
        if (bank.programs[i].params.size() != bank.programs[0].params.size())
            return fail(error, where + " has " + std::to_string(bank.programs[i].params.size()) +
                                   " parameters, program 0 has " + std::to_string(bank.programs[0].params.size()));
    }
    if (bank.currentProgram < 0 || uint32_t(bank.currentProgram) >= programCount)
        return fail(error, "current program " + std::to_string(bank.currentProgram) + " is not in the bank");
    // Here offset is where the last record ends: the size field must equal offset - 8, and no byte
    // may follow.
    if (strictness == FxStrictness::exact) {
        if (!sizeFieldAgrees(bytes, offset)) return fail(error, "the bank has a wrong size field");
        return endsExactly(size, offset, error);
    }
    return true;
}

bool decodeFxProgram(const uint8_t *bytes, size_t size, FxStrictness strictness, FxBank &bank, std::string &error)
{
    FxKind kind;
    if (!decodeFxKind(bytes, size, kind, error)) return false;
    if (kind == FxKind::bank) return fail(error, "is a bank file, not a program");
    if (kind != FxKind::program) return fail(error, "holds opaque chunk data ('FPCh'), not a parameter program");
    // Reset so the result has format version 1 and current program 0 whatever it held before.
    bank = FxBank{};
    bank.programs.resize(1);
    size_t length = 0;
    if (!decodeProgramAt(bytes, size, 0, strictness, bank.programs[0], bank.fxId, bank.fxVersion, length, "program",
                         error))
        return false;
    return strictness == FxStrictness::exact ? endsExactly(size, length, error) : true;
}

std::vector<uint8_t> fxBankBytes(const FxBank &bank)
{
    std::vector<uint8_t> out;
    // The total is worked out first, for the reserve and the size field: 128 programs of 100
    // parameters give 156 + 128 × 456 = 58524 bytes.
    size_t size = kFxBankHeaderBytes;
    for (const FxProgram &program : bank.programs)
        size += fxProgramFileBytes(program.params.size());
    out.reserve(size);
    appendBigEndian32(out, kChunkMagic);
    appendBigEndian32(out, uint32_t(size - 8));
    appendBigEndian32(out, kFxBk);
    appendBigEndian32(out, uint32_t(bank.formatVersion));
    appendBigEndian32(out, uint32_t(bank.fxId));
    appendBigEndian32(out, uint32_t(bank.fxVersion));
    appendBigEndian32(out, uint32_t(bank.programs.size()));
    // The header fields fill 28 bytes, 32 with the current program; the resize zero-pads to 156.
    if (bank.formatVersion >= 2) appendBigEndian32(out, uint32_t(bank.currentProgram));
    out.resize(kFxBankHeaderBytes, 0);
    // Every record takes the bank's ID and version. Fields are written as given; decodeFxBank
    // reads back only versions 1 and 2, 1 to 4096 equal-length programs and a current program
    // among them.
    for (const FxProgram &program : bank.programs)
        putProgram(out, bank.fxId, bank.fxVersion, program);
    return out;
}

std::vector<uint8_t> fxProgramBytes(int32_t fxId, int32_t fxVersion, const FxProgram &program)
{
    std::vector<uint8_t> out;
    out.reserve(fxProgramFileBytes(program.params.size()));
    putProgram(out, fxId, fxVersion, program);
    return out;
}

bool decodeFxChunkFile(const uint8_t *bytes, size_t size, FxChunkFile &file, std::string &error)
{
    FxKind kind;
    if (!decodeFxKind(bytes, size, kind, error)) return false;
    if (kind != FxKind::chunkBank && kind != FxKind::chunkProgram)
        return fail(error, "holds parameter values, not opaque chunk data");
    file.programFile = kind == FxKind::chunkProgram;
    const size_t sizeAt = file.programFile ? kChunkProgramSizeAt : kChunkBankSizeAt;
    // With these four bytes present, size - sizeAt - 4 below cannot wrap.
    if (size < sizeAt + 4) return fail(error, "truncated chunk header");
    file.fxId = int32_t(readBigEndian32(bytes + 16));
    file.fxVersion = int32_t(readBigEndian32(bytes + 20));
    file.count = int32_t(readBigEndian32(bytes + 24));
    if (file.programFile) {
        const char *name = reinterpret_cast<const char *>(bytes + 28);
        file.name.assign(name, strnlen(name, kFxProgramNameBytes));
    }
    const uint32_t chunkSize = readBigEndian32(bytes + sizeAt);
    // Compared by subtraction so a huge length cannot overflow; the container size field and any
    // bytes after the chunk are not looked at.
    if (chunkSize > size - sizeAt - 4) return fail(error, "truncated chunk: " + std::to_string(chunkSize) + " bytes");
    file.chunk.assign(bytes + sizeAt + 4, bytes + sizeAt + 4 + chunkSize);
    return true;
}

std::vector<uint8_t> fxChunkFileBytes(const FxChunkFile &file)
{
    const size_t sizeAt = file.programFile ? kChunkProgramSizeAt : kChunkBankSizeAt;
    std::vector<uint8_t> out;
    appendBigEndian32(out, kChunkMagic);
    // A 10-byte program chunk makes 56 + 4 + 10 = 70 bytes, so the field says 62.
    appendBigEndian32(out, uint32_t(sizeAt + 4 + file.chunk.size() - 8));
    appendBigEndian32(out, file.programFile ? kChunkProgram : kChunkBank);
    appendBigEndian32(out, 1);
    appendBigEndian32(out, uint32_t(file.fxId));
    appendBigEndian32(out, uint32_t(file.fxVersion));
    appendBigEndian32(out, uint32_t(file.count));
    if (file.programFile) {
        char name[kFxProgramNameBytes] = {};
        std::memcpy(name, file.name.data(), std::min(file.name.size(), kFxProgramNameBytes - 1));
        out.insert(out.end(), name, name + kFxProgramNameBytes);
    }
    // Zero-pads a bank header from byte 28 to 156; a program's name already ends at 56, so nothing
    // changes.
    out.resize(sizeAt, 0);
    appendBigEndian32(out, uint32_t(file.chunk.size()));
    out.insert(out.end(), file.chunk.begin(), file.chunk.end());
    return out;
}

} // namespace k77s
