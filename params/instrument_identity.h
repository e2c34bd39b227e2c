// Who the instrument is to hosts and to the banks they save.
#pragma once

// The four-character unique ID, in the order a bank file writes it.
constexpr char kUniqueId[] = "CK77";
// The name every program has until it is given one.
constexpr char kFreshProgramName[] = "No Program";
