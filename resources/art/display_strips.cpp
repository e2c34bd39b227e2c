/*
 * Paints the readouts as scenes of three slanted seven-segment cells. A point inside a segment
 * takes the lit colour when the cell's character uses that segment, and a faint ghost colour when
 * it does not. The text functions give one string per strip image, in image order. Level meters
 * are plain rectangles, one image per count of lit segments.
 */
#include "resources/art/display_strips.h"

#include <cmath>
#include <cstring>

#include "resources/art/palette.h"

namespace {

constexpr int kReadoutWidth = 32, kReadoutHeight = 24;
constexpr int kCells = 3;
// Cells start 3, 12.5 and 22 pixels from the left, and 4.5 pixels from the top of each image.
constexpr double kCellLeft = 3.0, kCellPitch = 9.5, kCellTop = 4.5;
constexpr double kDigitWidth = 6.5, kDigitHeight = 15.0, kThickness = 1.7, kSlant = 0.1;
constexpr int kSamples = 6;

// Segments a..g as bits 0..6, and the extra vertical bar of a plus sign.
constexpr int kPlusBar = 1 << 7;

// clang-format off
struct SegmentCharacter {
    char character;
    int segments;
};
const SegmentCharacter kSegmentCharacters[] = {
    {'0', 0x3f}, {'1', 0x06}, {'2', 0x5b}, {'3', 0x4f}, {'4', 0x66},
    {'5', 0x6d}, {'6', 0x7d}, {'7', 0x07}, {'8', 0x7f}, {'9', 0x6f},
    {'-', 0x40}, {'+', 0x40 | kPlusBar}, {' ', 0x00},
};
// clang-format on

int segmentsOf(char c)
{
    for (const SegmentCharacter &s : kSegmentCharacters)
        if (s.character == c) return s.segments;
    // Unknown characters have no segments and show as an unlit cell.
    return 0;
}

// Distance-like test for a bar with pointed ends from (x0, y0) to (x1, y1),
// horizontal or vertical.
bool insideBar(double x, double y, double x0, double y0, double x1, double y1)
{
    const double half = kThickness / 2.0;
    if (y0 == y1) {
        // beyond is how far the point lies past an end; the allowed half-thickness shrinks by that
        // much, so each end comes to a point. A bar with y0 != y1 is taken as vertical, and x1 is
        // not used.
        double beyond = std::max(0.0, std::max(x0 - x, x - x1));
        return std::fabs(y - y0) <= half - beyond;
    }
    double beyond = std::max(0.0, std::max(y0 - y, y - y1));
    return std::fabs(x - x0) <= half - beyond;
}

// Which segment bit (or 0) covers a point of an upright cell with its
// top-left corner at the origin.
int segmentAt(double x, double y)
{
    // gap keeps neighbouring bars apart at the corners; the first bar that covers the point wins.
    const double w = kDigitWidth, h = kDigitHeight, m = h / 2.0, gap = 0.55, t = kThickness / 2.0;
    if (insideBar(x, y, t + gap, t, w - t - gap, t)) return 1 << 0;           // a
    if (insideBar(x, y, w - t, t + gap, w - t, m - gap)) return 1 << 1;       // b
    if (insideBar(x, y, w - t, m + gap, w - t, h - t - gap)) return 1 << 2;   // c
    if (insideBar(x, y, t + gap, h - t, w - t - gap, h - t)) return 1 << 3;   // d
    if (insideBar(x, y, t, m + gap, t, h - t - gap)) return 1 << 4;           // e
    if (insideBar(x, y, t, t + gap, t, m - gap)) return 1 << 5;               // f
    if (insideBar(x, y, t + gap, m, w - t - gap, m)) return 1 << 6;           // g
    if (insideBar(x, y, w / 2.0, m - 2.8, w / 2.0, m + 2.8)) return kPlusBar; // + bar
    return 0;
}

Paint readoutScene(double x, double y, const int *cellSegments)
{
    for (int cell = 0; cell < kCells; ++cell) {
        double localY = y - kCellTop;
        // The slant shifts each row by its height from the cell middle times 0.1, so the top of a
        // 15-pixel digit sits 0.75 pixel right of centre and the bottom 0.75 pixel left.
        double localX = x - (kCellLeft + cell * kCellPitch) - (kDigitHeight / 2.0 - localY) * kSlant;
        if (localX < -1 || localX > kDigitWidth + 1 || localY < -1 || localY > kDigitHeight + 1) continue;
        int segment = segmentAt(localX, localY);
        if (!segment) continue;
        if (cellSegments[cell] & segment) return {palette::kSegmentOn};
        // An unused plus bar falls through to the glass, so ghosting shows only the seven ordinary
        // segments.
        if (segment != kPlusBar) return {palette::kSegmentGhost};
    }
    return {palette::kGlass};
}

std::string rightAligned(const std::string &text)
{
    // For example, "7" becomes "  7".
    return std::string(kCells - text.size(), ' ') + text;
}

} // namespace

Canvas drawReadoutStrip(const std::vector<std::string> &texts)
{
    Canvas strip(kReadoutWidth, kReadoutHeight * int(texts.size()), palette::kGlass);
    for (size_t image = 0; image < texts.size(); ++image) {
        std::string cells = rightAligned(texts[image]);
        int segments[kCells];
        for (int cell = 0; cell < kCells; ++cell)
            segments[cell] = segmentsOf(cells[cell]);
        int top = int(image) * kReadoutHeight;
        strip.paintScene(0, top, kReadoutWidth, top + kReadoutHeight, kSamples,
                         [&](double x, double y) { return readoutScene(x, y - top, segments); });
    }
    return strip;
}

std::vector<std::string> numberTexts()
{
    std::vector<std::string> texts;
    for (int n = 0; n < 128; ++n)
        texts.push_back(std::to_string(n));
    return texts;
}

std::vector<std::string> stepTexts()
{
    std::vector<std::string> texts{"1-1"}; // image 0 reads as the first step
    // Step n reads as group (n - 1) / 8 + 1 and place (n - 1) % 8 + 1: step 10 is "2-2" and step
    // 32 is "4-8", 33 images in all.
    for (int step = 1; step <= 32; ++step)
        texts.push_back(std::to_string((step - 1) / 8 + 1) + "-" + std::to_string((step - 1) % 8 + 1));
    return texts;
}

std::vector<std::string> offsetTexts()
{
    std::vector<std::string> texts{"+12"}; // image 0 reads as the top of the slider
    for (int k = 1; k <= 25; ++k) {
        // Image k shows 13 - k: image 1 is +12, image 13 is 0 with no sign, and image 25 is -12,
        // 26 images in all.
        int offset = 13 - k;
        texts.push_back(offset > 0 ? "+" + std::to_string(offset) : std::to_string(offset));
    }
    return texts;
}

namespace {

constexpr int kMeterWidth = 16, kMeterHeight = 40, kMeterSegments = 11;

Rgb meterSegmentColour(int segment)
{
    // Segments 0 to 6 are green, 7 and 8 amber, and 9 and 10 red.
    if (segment >= 9) return palette::kLedRed;
    if (segment >= 7) return palette::kLedAmber;
    return hex(0x3cff6a);
}

} // namespace

Canvas drawLevelMeterStrip()
{
    Canvas strip(kMeterWidth, kMeterHeight * (kMeterSegments + 1), palette::kGlass);
    for (int image = 0; image <= kMeterSegments; ++image) {
        int top = image * kMeterHeight;
        for (int segment = 0; segment < kMeterSegments; ++segment) {
            // Segment 0 at the bottom; three rows a segment, two of them lit.
            int rowTop = top + kMeterHeight - 6 - 3 * segment;
            Rgb on = meterSegmentColour(segment);
            // Image n lights segments 0 to n - 1, so image 0 is dark and image 11 is full.
            bool lit = segment < image;
            Rgb colour = lit ? on : mix(palette::kGlass, on, 0.16f);
            strip.fillRect(3, rowTop, 13, rowTop + 2, colour);
            if (lit) {
                strip.blendRect(2, rowTop, 3, rowTop + 2, on, 0.25f);
                strip.blendRect(13, rowTop, 14, rowTop + 2, on, 0.25f);
                strip.blendRect(4, rowTop, 12, rowTop + 1, hex(0xffffff), 0.2f);
            }
        }
    }
    return strip;
}
