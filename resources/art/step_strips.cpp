/*
 * Draws two film strips of the step sequencer. One is the slider, with one 16 × 112 image per cap
 * position. The other is the lamp bar, whose image k lights the first k of 32 lamps. Each slider
 * image first rules its tick marks with fillRect, then paints the cap, its shadow and the slot
 * over them with sliderScene, whose transparent face leaves the ticks showing. stepCapCentre gives
 * both the tick rows and the cap's centre, so the cap's index line falls on the pixel row of its
 * own position's tick.
 */
#include "resources/art/step_strips.h"

#include <algorithm>
#include <cmath>

#include "resources/art/control_places.h"
#include "resources/art/palette.h"

namespace {

constexpr int kSliderWidth = 16, kSliderHeight = 112;
constexpr int kLampBarWidth = 648, kLampBarHeight = 16, kLamps = 32;
constexpr int kSamples = 6;

Paint sliderScene(double x, double y, int capCentre)
{
    // The cap spans 8 rows around its centre. The index line at row offsets 3.5..4.5 is exactly
    // pixel row capCentre.
    const double capTop = capCentre - 3.5, capBottom = capCentre + 4.5;
    if (insideRoundRect(x, y, 1.0, capTop, 15.0, capBottom, 1.5)) {
        // A ridged plastic cap with a bright index line across its middle.
        double row = y - capTop;
        if (row >= 3.5 && row < 4.5) return {hex(0xfbf6ea)};
        // Shades from light at the cap's top to dark at its bottom, then lightens the left edge
        // and top and darks the right edge and bottom.
        double light = 1.0 - row / 8.0;
        Rgb cap = mix(hex(0x6c727b), hex(0xc5c9cf), float(light));
        if (x < 2.0 || x >= 14.0 || row < 0.9) cap = mix(cap, hex(0xe3e6ea), 0.4f);
        if (row > 7.0 || x >= 14.0) cap = mix(cap, hex(0x25282d), 0.5f);
        return {cap};
    }
    // The shadow is the cap shifted right and down at half strength. It is tested after the cap,
    // so the cap stays on top.
    if (insideRoundRect(x, y, 1.8, capTop + 1.2, 15.8, capBottom + 1.6, 1.5))
        return {hex(0x0d0e10), 0.55f}; // cap shadow
    // The slot is tested last, so the cap and its shadow cover it.
    if (insideRoundRect(x, y, 6.5, 2.0, 9.5, 110.0, 1.5)) return {hex(0x08090a)};
    return {palette::kFace, 0.0f}; // leave the scale showing
}

} // namespace

int stepCapCentre(int image)
{
    // Caps sit in the middle of the click zone of their position, so a cap
    // follows the mouse when dragged.
    int position = std::max(image, 1);
    // The arithmetic is floating point before the floor, which keeps the half zone. Images 0 and 1
    // give floor(1.5 × 112 / 26) = 6, image 13 gives 58 and image 25 gives 109.
    return int(std::floor((position + 0.5) * kSliderHeight / kStepPositions));
}

Canvas drawStepSliderStrip()
{
    Canvas strip(kSliderWidth, kSliderHeight * kStepPositions, palette::kFace);
    for (int image = 0; image < kStepPositions; ++image) {
        int top = image * kSliderHeight;
        Canvas slider(kSliderWidth, kSliderHeight, palette::kFace);
        // Semitone scale beside the slot: every step, longer at +12, 0 and -12.
        for (int position = 1; position < kStepPositions; ++position) {
            int row = stepCapCentre(position);
            // Positions 1, 13 and 25 get the longer, brighter ticks.
            bool major = position == 1 || position == 13 || position == 25;
            Rgb tick = major ? palette::kTickMajor : mix(palette::kTick, palette::kFace, 0.4f);
            int reach = major ? 5 : 3;
            slider.fillRect(5 - reach, row, 5, row + 1, tick);
            slider.fillRect(11, row, 11 + reach, row + 1, tick);
        }
        int capCentre = stepCapCentre(image);
        slider.paintScene(0, 0, kSliderWidth, kSliderHeight, kSamples,
                          [&](double x, double y) { return sliderScene(x, y, capCentre); });
        strip.blit(slider, 0, top);
    }
    return strip;
}

namespace {

Paint lampScene(double x, double y, double centreX, bool lit)
{
    const double centreY = kLampBarHeight / 2.0;
    double dx = x - centreX, dy = y - centreY;
    double r = std::sqrt(dx * dx + dy * dy);
    // An unlit lamp gets a dim highlight and a lit one a bright one, each about one pixel up and
    // to the left of centre. Beyond the bezel ring, a lit lamp's glow fades to nothing at r = 7.5.
    if (r <= 3.4) {
        if (!lit) {
            double hx = dx + 1.0, hy = dy + 1.0;
            return {mix(palette::kLedRedOff, hex(0x7a2a22), float(std::exp(-(hx * hx + hy * hy) * 0.8)))};
        }
        double hx = dx + 0.9, hy = dy + 0.9;
        return {mix(palette::kLedRed, hex(0xffe0d0), float(std::exp(-(hx * hx + hy * hy) * 1.0)))};
    }
    if (r <= 4.6) return {hex(0x0b0c0e)}; // bezel
    if (lit && r <= 7.5) {
        double glow = 1.0 - (r - 4.6) / 2.9;
        return {palette::kLedRed, float(glow * glow * 0.35)};
    }
    return {palette::kFace, 0.0f};
}

} // namespace

Canvas drawRepeatLampStrip()
{
    // There are 33 images, so the lit count runs from none in image 0 to all 32.
    Canvas strip(kLampBarWidth, kLampBarHeight * (kLamps + 1), palette::kFace);
    for (int image = 0; image <= kLamps; ++image) {
        int top = image * kLampBarHeight;
        for (int lamp = 0; lamp < kLamps; ++lamp) {
            // Each lamp sits right under its step's slider.
            double centreX = stepSwitchLeft(lamp) - stepSwitchLeft(0) + 8.0;
            bool lit = lamp < image;
            // Each lamp is painted only within its own 16-pixel box, which holds the glow's 7.5
            // radius around the centre.
            int left = int(centreX) - 8;
            strip.paintScene(left, top, left + 16, top + kLampBarHeight, kSamples,
                             [&](double x, double y) { return lampScene(x, y - top, centreX, lit); });
        }
    }
    return strip;
}
