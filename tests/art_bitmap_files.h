// Reads the editor's bitmaps back out of the built plug-in files, the way a
// host's loader finds them: the bitmap resources of a Windows DLL (through
// its PE resource directory) and the art section of the Linux library.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/pixel_image.h"

using Bytes = std::vector<uint8_t>;

// Bitmaps by resource id, each as the bytes of a device-independent bitmap.
struct BitmapSet {
    std::map<int, Bytes> bitmaps;
    std::string problem; // empty when the file could be read
};

Bytes readWholeFile(const std::string &path);

// Every RT_BITMAP resource of language 1033 in a PE file; a resource of
// another language is reported as a problem.
BitmapSet bitmapsOfWindowsDll(const Bytes &file);

// The bitmaps packed into the .k77s_art section of an ELF library.
BitmapSet bitmapsOfLinuxLibrary(const Bytes &file);

// The bitmaps the library linked into this test hands out.
BitmapSet bitmapsLinkedIn();

// A device-independent bitmap: its header as stored, and its pixels as the
// editor decodes them.
struct Dib {
    int headerSize = 0, width = 0, height = 0, planes = 0, bitsPerPixel = 0, compression = 0, coloursUsed = 0;
    bool complete = false; // the editor reads it, every pixel row there
    PixelImage pixels;     // row 0 at the top, each pixel 0xRRGGBB
    const uint8_t *rows = nullptr;
    size_t stride = 0;

    uint32_t rgb(int x, int y) const { return pixels.pixel(x, y); }
    // Fourth byte of a 32-bit pixel, which the editor ignores.
    uint8_t fourthByte(int x, int y) const;
};

Dib parseDib(const Bytes &bytes);
