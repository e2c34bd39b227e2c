// Bank, program and chunk files as k77s reads them: the shared codec with
// every failure turned into a ToolError that names the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "params/bank_file.h"

namespace k77s {

FxBank parseFxBank(const std::vector<uint8_t> &bytes, const std::string &fileName);
// A program file read as a bank of one program.
FxBank parseFxProgram(const std::vector<uint8_t> &bytes, const std::string &fileName);

// A bank or program file, whichever the bytes hold. A host-saved chunk file
// ('FBCh' / 'FPCh') is kept as its chunk, for a plug-in that takes chunks;
// dumping one reads the chunk itself when that is a bank or program file.
struct FxFile {
    FxBank bank; // a program file gives a bank of one program
    bool programFile = false;
    bool chunkFile = false;
    FxChunkFile chunk; // when chunkFile
};
FxFile parseFxFile(const std::vector<uint8_t> &bytes, const std::string &fileName);
// Larger files are refused unread: a full bank is well under a megabyte.
constexpr size_t kMaxFxFileBytes = size_t(64) << 20;
// The parameter values a file holds, also inside a chunk file whose chunk
// is itself a bank or program file (as this instrument's chunks are).
FxFile readFxValues(const std::string &path);

} // namespace k77s
