// What the editor expects of its bitmaps: the catalogue of the window's art
// and the rectangles of its 73 controls.
#pragma once

#include <vector>

// One catalogue row: the bitmap's resource id, its stored width and height in pixels, its bit
// depth, the height of one image in the strip and the image count. In every row the height is
// imageHeight times images, for example bitmap 139 with 112 × 26 = 2912 and bitmap 140 with 16 ×
// 33 = 528.
struct ExpectedBitmap {
    int id, width, height, bitsPerPixel, imageHeight, images;
};

// clang-format off
inline const ExpectedBitmap kExpectedBitmaps[] = {
    {128, 680, 528, 32, 528, 1},
    {129, 48, 144, 32, 48, 3},
    {130, 32, 512, 32, 32, 16},
    {131, 32, 1568, 32, 32, 49},
    {132, 32, 4064, 24, 32, 127},
    {133, 32, 4096, 24, 32, 128},
    {134, 32, 768, 32, 32, 24},
    {135, 16, 64, 32, 32, 2},
    {136, 48, 96, 32, 48, 2},
    {137, 16, 96, 32, 32, 3},
    {138, 32, 1056, 32, 32, 33},
    {139, 16, 2912, 24, 112, 26},
    {140, 648, 528, 32, 16, 33},
    {141, 32, 3072, 24, 24, 128},
    {142, 32, 3072, 24, 24, 128},
    {143, 32, 792, 32, 24, 33},
    {144, 32, 624, 32, 24, 26},
    {145, 16, 480, 32, 40, 12},
    {146, 16, 480, 32, 40, 12},
};
// clang-format on

enum class ControlKind { knob, lever, selector, slider, lampBar, display };

// A control's rectangle, with right and bottom one past its last pixel. So right − left is the
// width of its bitmap: 96 − 48 = 48 for the selector on bitmap 129.
struct ExpectedControl {
    int left, top, right, bottom;
    // Refers to an id in kExpectedBitmaps; several controls share one strip.
    int bitmapId;
    ControlKind kind;
};

// Builds the 41 listed controls, then appends 32 sliders, giving the 73 controls. The fixed list
// comes first and the sliders follow from left to right.
inline std::vector<ExpectedControl> expectedControls()
{
    using K = ControlKind;
    // clang-format off
    std::vector<ExpectedControl> controls = {
        {48, 32, 96, 80, 129, K::selector}, {112, 40, 144, 72, 130, K::knob}, {152, 40, 184, 72, 131, K::knob},
        {192, 40, 224, 72, 132, K::knob}, {48, 104, 96, 152, 129, K::selector}, {112, 112, 144, 144, 130, K::knob},
        {152, 112, 184, 144, 131, K::knob}, {192, 112, 224, 144, 132, K::knob}, {240, 76, 272, 108, 132, K::knob},
        {320, 456, 352, 488, 133, K::knob}, {360, 456, 392, 488, 133, K::knob}, {400, 456, 432, 488, 133, K::knob},
        {440, 456, 472, 488, 133, K::knob}, {480, 456, 512, 488, 133, K::knob}, {424, 400, 440, 432, 135, K::lever},
        {480, 400, 512, 432, 132, K::knob}, {592, 456, 624, 488, 132, K::knob}, {632, 456, 664, 488, 133, K::knob},
        {168, 456, 184, 488, 135, K::lever}, {224, 456, 256, 488, 133, K::knob}, {264, 456, 296, 488, 134, K::knob},
        {16, 448, 64, 496, 136, K::selector}, {72, 456, 104, 488, 133, K::knob}, {112, 456, 144, 488, 133, K::knob},
        {296, 112, 312, 144, 135, K::lever}, {364, 112, 380, 144, 137, K::lever}, {420, 112, 452, 144, 132, K::knob},
        {470, 112, 486, 144, 135, K::lever}, {526, 112, 558, 144, 132, K::knob}, {576, 112, 592, 144, 135, K::lever},
        {632, 112, 664, 144, 132, K::knob}, {168, 352, 184, 384, 135, K::lever}, {224, 352, 256, 384, 138, K::knob},
        {16, 328, 664, 344, 140, K::lampBar}, {264, 352, 296, 384, 133, K::knob},
        {544, 392, 576, 416, 141, K::display}, {592, 392, 624, 416, 142, K::display},
        {32, 376, 64, 400, 143, K::display}, {80, 376, 112, 400, 144, K::display},
        {632, 376, 648, 416, 145, K::display}, {648, 376, 664, 416, 146, K::display},
    };
    // clang-format on
    for (int i = 0; i < 32; ++i) {
        // Sliders stand 20 px apart, with 4 px more after each group of eight. Slider 7 starts at
        // 156, slider 8 at 16 + 160 + 4 = 180 and slider 31 at 16 + 620 + 12 = 648, so the last
        // one ends at 664. Each is 16 × 112 px, the size of one image of bitmap 139.
        int left = 16 + 20 * i + 4 * (i / 8);
        controls.push_back({left, 208, left + 16, 320, 139, ControlKind::slider});
    }
    return controls;
}
