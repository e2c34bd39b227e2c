// The editor's bitmaps, looked up by resource id (128..146). Each is handed
// out as a device-independent bitmap exactly as a Windows bitmap resource
// stores it: the 40-byte information header, then the bottom-up pixel rows.
// The Windows DLLs find them among their own resources, the Linux plug-in
// in pixel data compiled into it.
#pragma once

#include <cstddef>

struct BitmapResourceView {
    const unsigned char *dib; // information header followed by the pixels
    size_t size;              // bytes at dib
};

constexpr int kFirstBitmapId = 128;
constexpr int kLastBitmapId = 146;

// False when the library holds no bitmap of that id.
bool findBitmapResource(int id, BitmapResourceView *view);
