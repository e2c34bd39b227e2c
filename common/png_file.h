// Pictures as PNG files: 8-bit RGB, filtered and compressed as libpng does
// with its defaults, so that the same picture always gives the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Whether the file says its colours are sRGB or leaves them unstated.
enum class PngColours { unstated, sRGB };

struct PngEncoding {
    std::vector<uint8_t> bytes;
    std::string problem; // empty when the picture was encoded
};

// Writes row y of the picture, top row first, as width red, green, blue bytes.
using PngRowSource = std::function<void(int y, uint8_t *rgb)>;

PngEncoding encodePng(int width, int height, const PngRowSource &row, PngColours colours = PngColours::unstated);
