// Turns a bitmap resource, a device-independent bitmap as Windows stores it
// (40-byte information header, no colour table, uncompressed 24- or 32-bit
// rows padded to 4 bytes), into pixels. The fourth byte of a 32-bit pixel
// is ignored: the art is copied opaque.
#pragma once

#include <cstddef>

#include "toolkit/pixel_image.h"

// The size a bitmap's header gives, once the header and the data's length
// have been checked: what decodeDib accepts, it will decode.
struct DibSize {
    int width = 0;
    int height = 0;
};

// False, leaving dimensions untouched, for data that is not such a bitmap or is
// shorter than its header says.
bool readDibSize(const unsigned char *dib, size_t size, DibSize &dimensions);

// False, leaving image untouched, for data readDibSize refuses.
bool decodeDib(const unsigned char *dib, size_t size, PixelImage &image);
