// The module instance handle recorded when the library is loaded; the GUI
// toolkit uses it for its window class and the bitmap resources.
#pragma once

extern void *moduleInstanceHandle;
