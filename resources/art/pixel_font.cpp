/*
 * Holds the font's glyphs as rows of 'X' and '.' text and turns them into text measurements and
 * drawings on a Canvas. findGlyph is the one lookup that both textWidth and drawText use, so a
 * character without a glyph is skipped the same way when measuring and when drawing. textWidth
 * counts each glyph's width plus one scaled blank column between glyphs. That equals how far
 * drawText advances, less the gap drawText leaves after the last glyph. drawTextCentred measures
 * first and then starts drawing half that width to the left of the centre.
 */
#include "resources/art/pixel_font.h"

#include <cstring>

namespace {

// clang-format off
const FontGlyph kGlyphs[] = {
    {' ', {"..", "..", "..", "..", "..", "..", ".."}},
    {'-', {"...", "...", "...", "XXX", "...", "...", "..."}},
    {'+', {"...", "...", ".X.", "XXX", ".X.", "...", "..."}},
    {'.', {".", ".", ".", ".", ".", ".", "X"}},
    {':', {".", ".", "X", ".", ".", "X", "."}},
    {'/', {"..X", "..X", ".X.", ".X.", ".X.", "X..", "X.."}},
    {'0', {".XX.", "X..X", "X..X", "X..X", "X..X", "X..X", ".XX."}},
    {'1', {".X.", "XX.", ".X.", ".X.", ".X.", ".X.", "XXX"}},
    {'2', {".XX.", "X..X", "...X", "..X.", ".X..", "X...", "XXXX"}},
    {'3', {"XXX.", "...X", "...X", ".XX.", "...X", "...X", "XXX."}},
    {'4', {"..X.", ".XX.", "X.X.", "X.X.", "XXXX", "..X.", "..X."}},
    {'5', {"XXXX", "X...", "X...", "XXX.", "...X", "...X", "XXX."}},
    {'6', {".XX.", "X...", "X...", "XXX.", "X..X", "X..X", ".XX."}},
    {'7', {"XXXX", "...X", "...X", "..X.", "..X.", ".X..", ".X.."}},
    {'8', {".XX.", "X..X", "X..X", ".XX.", "X..X", "X..X", ".XX."}},
    {'9', {".XX.", "X..X", "X..X", ".XXX", "...X", "...X", ".XX."}},
    {'A', {".XX.", "X..X", "X..X", "XXXX", "X..X", "X..X", "X..X"}},
    {'B', {"XXX.", "X..X", "X..X", "XXX.", "X..X", "X..X", "XXX."}},
    {'C', {".XX.", "X..X", "X...", "X...", "X...", "X..X", ".XX."}},
    {'D', {"XXX.", "X..X", "X..X", "X..X", "X..X", "X..X", "XXX."}},
    {'E', {"XXXX", "X...", "X...", "XXX.", "X...", "X...", "XXXX"}},
    {'F', {"XXXX", "X...", "X...", "XXX.", "X...", "X...", "X..."}},
    {'G', {".XX.", "X..X", "X...", "X.XX", "X..X", "X..X", ".XXX"}},
    {'H', {"X..X", "X..X", "X..X", "XXXX", "X..X", "X..X", "X..X"}},
    {'I', {"XXX", ".X.", ".X.", ".X.", ".X.", ".X.", "XXX"}},
    {'J', {"..XX", "...X", "...X", "...X", "...X", "X..X", ".XX."}},
    {'K', {"X..X", "X..X", "X.X.", "XX..", "X.X.", "X..X", "X..X"}},
    {'L', {"X...", "X...", "X...", "X...", "X...", "X...", "XXXX"}},
    {'M', {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"}},
    {'N', {"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"}},
    {'O', {".XX.", "X..X", "X..X", "X..X", "X..X", "X..X", ".XX."}},
    {'P', {"XXX.", "X..X", "X..X", "XXX.", "X...", "X...", "X..."}},
    {'Q', {".XX.", "X..X", "X..X", "X..X", "X..X", "X.X.", ".X.X"}},
    {'R', {"XXX.", "X..X", "X..X", "XXX.", "X.X.", "X..X", "X..X"}},
    {'S', {".XXX", "X...", "X...", ".XX.", "...X", "...X", "XXX."}},
    {'T', {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}},
    {'U', {"X..X", "X..X", "X..X", "X..X", "X..X", "X..X", ".XX."}},
    {'V', {"X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."}},
    {'W', {"X...X", "X...X", "X...X", "X.X.X", "X.X.X", "XX.XX", "X...X"}},
    {'X', {"X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"}},
    {'Y', {"X...X", "X...X", ".X.X.", "..X..", "..X..", "..X..", "..X.."}},
    {'Z', {"XXXX", "...X", "...X", "..X.", ".X..", "X...", "XXXX"}},
    {'a', {"....", "....", ".XX.", "...X", ".XXX", "X..X", ".XXX"}},
    {'b', {"X...", "X...", "XXX.", "X..X", "X..X", "X..X", "XXX."}},
    {'c', {"....", "....", ".XXX", "X...", "X...", "X...", ".XXX"}},
    {'d', {"...X", "...X", ".XXX", "X..X", "X..X", "X..X", ".XXX"}},
    {'e', {"....", "....", ".XX.", "X..X", "XXXX", "X...", ".XXX"}},
    {'f', {".XX", "X..", "XXX", "X..", "X..", "X..", "X.."}},
    {'g', {"....", "....", ".XXX", "X..X", "X..X", "X..X", ".XXX", "...X", ".XX."}},
    {'h', {"X...", "X...", "XXX.", "X..X", "X..X", "X..X", "X..X"}},
    {'i', {"X", ".", "X", "X", "X", "X", "X"}},
    {'j', {".X", "..", ".X", ".X", ".X", ".X", ".X", ".X", "X."}},
    {'k', {"X...", "X...", "X..X", "X.X.", "XX..", "X.X.", "X..X"}},
    {'l', {"X.", "X.", "X.", "X.", "X.", "X.", ".X"}},
    {'m', {".....", ".....", "XX.X.", "X.X.X", "X.X.X", "X.X.X", "X.X.X"}},
    {'n', {"....", "....", "XXX.", "X..X", "X..X", "X..X", "X..X"}},
    {'o', {"....", "....", ".XX.", "X..X", "X..X", "X..X", ".XX."}},
    {'p', {"....", "....", "XXX.", "X..X", "X..X", "X..X", "XXX.", "X...", "X..."}},
    {'q', {"....", "....", ".XXX", "X..X", "X..X", "X..X", ".XXX", "...X", "...X"}},
    {'r', {"...", "...", "X.X", "XX.", "X..", "X..", "X.."}},
    {'s', {"....", "....", ".XXX", "X...", ".XX.", "...X", "XXX."}},
    {'t', {".X.", ".X.", "XXX", ".X.", ".X.", ".X.", "..X"}},
    {'u', {"....", "....", "X..X", "X..X", "X..X", "X..X", ".XXX"}},
    {'v', {".....", ".....", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."}},
    {'w', {".....", ".....", "X...X", "X...X", "X.X.X", "X.X.X", ".X.X."}},
    {'x', {"....", "....", "X..X", "X..X", ".XX.", "X..X", "X..X"}},
    {'y', {"....", "....", "X..X", "X..X", "X..X", "X..X", ".XXX", "...X", ".XX."}},
    {'z', {"....", "....", "XXXX", "...X", ".XX.", "X...", "XXXX"}},
};
// clang-format on

} // namespace

// Linear search over the table in order. Matching is exact, so case matters, and a character
// absent from the table, such as a comma, yields null.
const FontGlyph *findGlyph(char character)
{
    for (const FontGlyph &glyph : kGlyphs)
        if (glyph.character == character) return &glyph;
    return nullptr;
}

int textWidth(std::string_view text, int scale)
{
    int width = 0;
    for (char c : text) {
        const FontGlyph *glyph = findGlyph(c);
        // Characters without a glyph add neither width nor a gap, here and in drawText alike.
        if (!glyph) continue;
        // The gap is added only once something has been counted, so there is no leading or
        // trailing blank column. At scale 2, "1." gives 3 × 2 = 6 for '1', then 8 with the gap,
        // then 10 once '.' adds 1 × 2.
        if (width > 0) width += scale;
        // A glyph's width is the length of its first row, and every row of each glyph in the table
        // is written with that same length.
        width += int(std::strlen(glyph->rows[0])) * scale;
    }
    return width;
}

void drawText(Canvas &canvas, int left, int top, std::string_view text, Rgb ink, int scale)
{
    int x = left;
    for (char c : text) {
        const FontGlyph *glyph = findGlyph(c);
        if (!glyph) continue;
        int glyphWidth = int(std::strlen(glyph->rows[0]));
        // Rows left out of a glyph's initialiser are null, so seven-row glyphs stop after their
        // seventh row. 'g', 'j', 'p', 'q' and 'y' go on through all nine rows and draw two rows
        // below the cap height.
        for (int row = 0; row < kFontLineHeight && glyph->rows[row]; ++row)
            for (int column = 0; column < glyphWidth; ++column)
                if (glyph->rows[row][column] == 'X')
                    canvas.fillRect(x + column * scale, top + row * scale, x + (column + 1) * scale,
                                    top + (row + 1) * scale, ink);
        // Advances by the glyph plus one blank column, both scaled. textWidth does not count the
        // advance after the last glyph.
        x += (glyphWidth + 1) * scale;
    }
}

void drawTextCentred(Canvas &canvas, int centreX, int top, std::string_view text, Rgb ink, int scale)
{
    // Integer halving rounds toward zero. A text 10 pixels wide centred on 20 starts at 15, and
    // one 9 wide starts at 16, so odd widths lean one pixel right.
    drawText(canvas, centreX - textWidth(text, scale) / 2, top, text, ink, scale);
}
