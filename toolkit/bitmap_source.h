// Where bitmaps come from. The toolkit holds no pictures of its own: the
// program that links it supplies this lookup (the plug-in links its art).
#pragma once

#include <cstddef>

// A device-independent bitmap exactly as a Windows bitmap resource stores
// it: the 40-byte information header, then the bottom-up pixel rows.
struct BitmapResourceView {
    const unsigned char *dib; // information header followed by the pixels
    size_t size;              // bytes at dib
};

// False when there is no bitmap of that id.
bool findBitmapResource(int id, BitmapResourceView *view);
