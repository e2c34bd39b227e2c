// The readable text form (TOML) of the instrument's bank and program files.
// Only programs and values that differ from a fresh program are written, so
// a sheet shows just what makes each sound; dump and build are exact
// inverses (floats are written with the fewest digits that read back the
// same bits).
#pragma once

#include <string>

#include "tools/fx_files.h"

namespace k77s {

struct BankText {
    FxBank bank;
    bool programFile = false; // one program ('FxCk') instead of a bank
};

std::string bankToText(const FxBank &bank, bool programFile, const std::string &fileName);
BankText bankFromText(const std::string &text, const std::string &fileName);

// Fewest digits that read back as the same float; TOML syntax for nan/inf.
std::string floatText(float value);

} // namespace k77s
