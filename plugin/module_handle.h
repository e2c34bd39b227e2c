// The module instance handle recorded when the library is loaded. The GUI
// toolkit and the bitmap lookup find the same handle by address
// (toolkit/own_module.h), so that test programs linking them need no
// entry point of ours.
#pragma once

extern void *moduleInstanceHandle;
