// Pictures as Windows device-independent bitmaps: the 40-byte information
// header, no colour table, no compression, rows bottom-up, 24 or 32 bits
// per pixel (blue, green, red, and a fully opaque fourth byte).
#pragma once

#include <cstdint>
#include <vector>

#include "resources/art/canvas.h"

constexpr int kDibHeaderSize = 40;
constexpr int kBmpFileHeaderSize = 14;

std::vector<uint8_t> encodeDib(const Canvas &picture, int bitsPerPixel);

// The same bitmap as a .bmp file (file header in front), as a resource
// compiler reads it.
std::vector<uint8_t> bmpFileOf(const std::vector<uint8_t> &dib);

uint8_t toByte(float channel);
