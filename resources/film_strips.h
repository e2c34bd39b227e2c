// Every bitmap of the editor, described once: its id, its width, and how it
// divides into images stacked top to bottom (the background is one image).
// The art generator draws to it, the layout shows controls of its image
// size, the resource list and the art tests follow it.
#pragma once

// One id per line, each with its number: the build reads this list.
enum BitmapId : int {
    kBackgroundBitmap = 128,
    kOscillatorShapeStrip = 129,
    kModeKnobStrip = 130,
    kPitchKnobStrip = 131,
    kKnob127Strip = 132,
    kKnob128Strip = 133,
    kBendRangeKnobStrip = 134,
    kTwoWayLeverStrip = 135,
    kLfoShapeStrip = 136,
    kThreeWayLeverStrip = 137,
    kRepeatStepKnobStrip = 138,
    kStepSliderStrip = 139,
    kRepeatLampStrip = 140,
    kControllerNumberStrip = 141,
    kValueStrip = 142,
    kStepStrip = 143,
    kStepOffsetStrip = 144,
    kLeftLevelStrip = 145,
    kRightLevelStrip = 146,
};

struct FilmStrip {
    int id;
    int width;
    int imageHeight; // also the height of every control showing the strip
    int images;
    int bitsPerPixel;

    constexpr int height() const { return imageHeight * images; }
};

// clang-format off
inline constexpr FilmStrip kFilmStrips[] = {
    // id, width, image height, images, bits per pixel
    {kBackgroundBitmap, 680, 528, 1, 32},
    {kOscillatorShapeStrip, 48, 48, 3, 32},
    {kModeKnobStrip, 32, 32, 16, 32},
    {kPitchKnobStrip, 32, 32, 49, 32},
    {kKnob127Strip, 32, 32, 127, 24},
    {kKnob128Strip, 32, 32, 128, 24},
    {kBendRangeKnobStrip, 32, 32, 24, 32},
    {kTwoWayLeverStrip, 16, 32, 2, 32},
    {kLfoShapeStrip, 48, 48, 2, 32},
    {kThreeWayLeverStrip, 16, 32, 3, 32},
    {kRepeatStepKnobStrip, 32, 32, 33, 32},
    {kStepSliderStrip, 16, 112, 26, 24},
    {kRepeatLampStrip, 648, 16, 33, 32},
    {kControllerNumberStrip, 32, 24, 128, 24},
    {kValueStrip, 32, 24, 128, 24},
    {kStepStrip, 32, 24, 33, 32},
    {kStepOffsetStrip, 32, 24, 26, 32},
    {kLeftLevelStrip, 16, 40, 12, 32},
    {kRightLevelStrip, 16, 40, 12, 32},
};
// clang-format on

constexpr int kFirstBitmapId = kBackgroundBitmap;
constexpr int kLastBitmapId = kRightLevelStrip;

namespace film_strip_checks {

constexpr bool oneRowPerIdInOrder()
{
    int expected = kFirstBitmapId;
    for (const FilmStrip &strip : kFilmStrips)
        if (strip.id != expected++) return false;
    return expected == kLastBitmapId + 1;
}
static_assert(oneRowPerIdInOrder(), "one row per bitmap id, in order");

} // namespace film_strip_checks

// The description of bitmap id, which must be one of the above.
constexpr const FilmStrip &filmStrip(int id)
{
    return kFilmStrips[id - kFirstBitmapId];
}
