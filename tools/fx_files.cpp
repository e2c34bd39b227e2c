/*
 * Wraps the shared bank codec so that each decode failure becomes a ToolError naming the file.
 * parseFxFile first classifies the bytes, keeps a chunk file as its raw chunk, and decodes any
 * other file as a bank or as a bank of one program. readFxValues then decodes a second time when a
 * chunk itself holds a bank or program file.
 */
#include "tools/fx_files.h"

#include "tools/file_io.h"
#include "tools/tool_error.h"

namespace k77s {

namespace {

FxKind kindOf(const std::vector<uint8_t> &bytes, const std::string &fileName)
{
    FxKind kind;
    std::string error;
    if (!decodeFxKind(bytes.data(), bytes.size(), kind, error)) throw ToolError(fileName, error);
    return kind;
}

} // namespace

FxBank parseFxBank(const std::vector<uint8_t> &bytes, const std::string &fileName)
{
    FxBank bank;
    std::string error;
    if (!decodeFxBank(bytes.data(), bytes.size(), FxStrictness::lenient, bank, error)) throw ToolError(fileName, error);
    return bank;
}

FxBank parseFxProgram(const std::vector<uint8_t> &bytes, const std::string &fileName)
{
    FxBank bank;
    std::string error;
    if (!decodeFxProgram(bytes.data(), bytes.size(), FxStrictness::lenient, bank, error))
        throw ToolError(fileName, error);
    return bank;
}

FxFile parseFxFile(const std::vector<uint8_t> &bytes, const std::string &fileName)
{
    FxFile file;
    const FxKind kind = kindOf(bytes, fileName);
    if (kind == FxKind::chunkBank || kind == FxKind::chunkProgram) {
        std::string error;
        if (!decodeFxChunkFile(bytes.data(), bytes.size(), file.chunk, error)) throw ToolError(fileName, error);
        file.chunkFile = true;
        // Only the identity fields reach bank; its programs stay empty, because the chunk's
        // contents are not decoded here.
        file.programFile = file.chunk.programFile;
        file.bank.fxId = file.chunk.fxId;
        file.bank.fxVersion = file.chunk.fxVersion;
        return file;
    }
    file.programFile = kind == FxKind::program;
    file.bank = file.programFile ? parseFxProgram(bytes, fileName) : parseFxBank(bytes, fileName);
    return file;
}

FxFile readFxValues(const std::string &path)
{
    const std::string &fileName = path;
    FxFile file = parseFxFile(readWholeFile(path, kMaxFxFileBytes), path);
    if (!file.chunkFile) return file;
    FxKind inner;
    std::string error;
    const std::vector<uint8_t> &chunk = file.chunk.chunk;
    // A chunk whose kind fails to decode, or that is itself a chunk kind, is refused, so the parse
    // below goes only one level deep.
    if (!decodeFxKind(chunk.data(), chunk.size(), inner, error) || (inner != FxKind::bank && inner != FxKind::program))
        throw ToolError(fileName, "holds opaque chunk data ('" + std::string(file.programFile ? "FPCh" : "FBCh") +
                                      "') that only the plug-in can read");
    // The suffix shows that an error came from the inner file, e.g. "song.fxb (chunk)".
    return parseFxFile(chunk, fileName + " (chunk)");
}

} // namespace k77s
