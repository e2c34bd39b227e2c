// The panel's own pixel font: capitals 7 pixels tall, most glyphs 4 wide,
// lower case with a 5-pixel x-height and 2-pixel descenders. Narrow enough
// that every control's name fits between its neighbours at 100 % scale.
#pragma once

#include <string_view>

#include "resources/art/canvas.h"

constexpr int kFontCapHeight = 7;
constexpr int kFontLineHeight = 9; // with descenders

struct FontGlyph {
    char character;
    const char *rows[kFontLineHeight]; // 'X' inked, '.' blank; rows past the 7th may be null
};

// The glyph of a character, or null when the font has none.
const FontGlyph *findGlyph(char character);

// Width in pixels of a text drawn at the given scale (one blank column between glyphs).
int textWidth(std::string_view text, int scale = 1);

// Draws crisp text with its top-left corner at (left, top); each font pixel
// becomes a scale × scale block.
void drawText(Canvas &canvas, int left, int top, std::string_view text, Rgb ink, int scale = 1);
void drawTextCentred(Canvas &canvas, int centreX, int top, std::string_view text, Rgb ink, int scale = 1);
