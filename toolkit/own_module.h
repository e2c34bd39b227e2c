// Windows: the module our code is linked into. Inside the plug-in this is
// the very handle its DllMain is given; asking by address lets test programs
// that link the toolkit and the bitmaps directly do without our entry point.
#pragma once

#include <windows.h>

HMODULE ownModule();
