// What the toolkit asks of the platform besides windows. The build compiles
// one implementation per platform.
#pragma once

#include <cstdint>

// Milliseconds from a fixed start, wrapping at 2^32 like GetTickCount.
uint32_t currentTicks();

// Called once as each editor object is made and once as it goes: Windows
// keeps OLE initialised on the editor's thread for that time.
void beginEditorSession();
void endEditorSession();
