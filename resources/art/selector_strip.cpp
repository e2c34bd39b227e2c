/*
 * Paints each image of a waveform selector strip from a scene function, one 48 × 48 image per
 * position, stacked top to bottom. For each image, drawSelectorStrip builds that position's
 * waveform as a polyline of fractions. It then hands paintScene a callback that shifts y into the
 * image and asks selectorScene for the paint. selectorScene tests layers from the outside in:
 * frame, bezel, lamps, screen border, and finally trace and screen. The position's name is drawn
 * in the trace colour afterwards, on top of the painted screen.
 */
#include "resources/art/selector_strip.h"

#include <cmath>

#include "resources/art/palette.h"
#include "resources/art/pixel_font.h"

namespace {

constexpr int kSize = 48;
constexpr int kSamples = 6;
constexpr double kScreenLeft = 4, kScreenTop = 4, kScreenRight = 35, kScreenBottom = 44;
constexpr double kLampX = 41.5;
constexpr double kTraceLeft = 7, kTraceRight = 32, kTraceTop = 9, kTraceBottom = 29;

// The waveform as a polyline inside the trace box, x and y in 0..1 (y up).
std::vector<double> waveformPoints(Waveform waveform)
{
    // Points are stored flat as x, y pairs, and selectorScene reads them two at a time.
    std::vector<double> p;
    auto add = [&p](double x, double y) {
        p.push_back(x);
        p.push_back(y);
    };
    switch (waveform) {
    case Waveform::pulse: // narrow pulse, two cycles
        for (int cycle = 0; cycle < 2; ++cycle) {
            double x0 = cycle * 0.5;
            // Each cycle spans half the width and is high for its first 0.16.
            add(x0, 0.0), add(x0, 1.0), add(x0 + 0.16, 1.0), add(x0 + 0.16, 0.0), add(x0 + 0.5, 0.0);
        }
        break;
    case Waveform::square:
        for (int cycle = 0; cycle < 2; ++cycle) {
            double x0 = cycle * 0.5;
            add(x0, 0.0), add(x0, 1.0), add(x0 + 0.25, 1.0), add(x0 + 0.25, 0.0), add(x0 + 0.5, 0.0);
        }
        break;
    case Waveform::steppedTriangle: { // the chip's staircase triangle
        const int steps = 6;
        for (int i = 0; i <= 2 * steps; ++i) {
            // Rises from 0 to 6 and falls back to 0 in 13 flat treads, each 1/13 wide. For
            // example, tread 7 is at level 5 and runs from 7/13 to 8/13.
            int level = i <= steps ? i : 2 * steps - i;
            double x0 = double(i) / (2 * steps + 1), x1 = double(i + 1) / (2 * steps + 1);
            add(x0, double(level) / steps), add(x1, double(level) / steps);
        }
        break;
    }
    case Waveform::triangle: add(0.0, 0.5), add(0.25, 1.0), add(0.75, 0.0), add(1.0, 0.5); break;
    case Waveform::noise: { // held random levels, as the chip's noise steps
        const double levels[] = {0.7, 0.1, 0.95, 0.4, 0.0, 0.8, 0.3, 1.0, 0.15, 0.6, 0.05, 0.85, 0.45};
        const int count = sizeof levels / sizeof levels[0];
        for (int i = 0; i < count; ++i)
            add(double(i) / count, levels[i]), add(double(i + 1) / count, levels[i]);
        break;
    }
    }
    return p;
}

Paint selectorScene(double x, double y, const std::vector<double> &trace, int positions, int chosen)
{
    // Outside the outer rounded rectangle the face colour shows. Between it and the inner one lies
    // a dark bezel.
    if (!insideRoundRect(x, y, 0.5, 0.5, 47.5, 47.5, 4.0)) return {palette::kFace};
    if (!insideRoundRect(x, y, 1.5, 1.5, 46.5, 46.5, 3.2)) return {hex(0x121417)};
    // Lamps, one per click zone.
    double zone = double(kSize) / positions;
    for (int p = 0; p < positions; ++p) {
        double cy = (p + 0.5) * zone;
        double dx = x - kLampX, dy = y - cy;
        double r2 = dx * dx + dy * dy;
        // Inside radius 3.1 is a lamp, and the ring from 2.3 outward is its dark rim. Only the
        // chosen lamp is lit, with a highlight peaking 0.8 up and to the left of centre.
        if (r2 <= 3.1 * 3.1) {
            if (r2 >= 2.3 * 2.3) return {hex(0x07080a)};
            if (p != chosen) return {palette::kLedAmberOff};
            double hx = dx + 0.8, hy = dy + 0.8;
            return {mix(palette::kLedAmber, hex(0xfff2d0), float(std::exp(-(hx * hx + hy * hy) * 1.2)))};
        }
        // The chosen lamp glows out to radius 5, fading as (1 − r/5)² × 0.45, which gives 0.018 at
        // r = 4.
        if (p == chosen && r2 <= 5.0 * 5.0) {
            double glow = 1.0 - std::sqrt(r2) / 5.0;
            return {mix(hex(0x181b1f), palette::kLedAmber, float(glow * glow * 0.45))};
        }
    }
    if (!insideRoundRect(x, y, kScreenLeft, kScreenTop, kScreenRight, kScreenBottom, 2.0)) return {hex(0x181b1f)};
    // Screen with its trace, a faint centre line and glow.
    double best = 1e9;
    // Each pass measures the segment from the previous pair to the current one. x maps into 7..32,
    // and y is flipped so that 1 lands on row 9 and 0 on row 29.
    for (size_t i = 2; i + 1 < trace.size(); i += 2) {
        double ax = kTraceLeft + trace[i - 2] * (kTraceRight - kTraceLeft);
        double ay = kTraceBottom - trace[i - 1] * (kTraceBottom - kTraceTop);
        double bx = kTraceLeft + trace[i] * (kTraceRight - kTraceLeft);
        double by = kTraceBottom - trace[i + 1] * (kTraceBottom - kTraceTop);
        best = std::min(best, distanceToSegment(x, y, ax, ay, bx, by));
    }
    if (best <= 0.7) return {palette::kTrace};
    Rgb screen = palette::kScreen;
    if (std::fabs(y - 0.5 * (kTraceTop + kTraceBottom)) < 0.4 && x > kTraceLeft && x < kTraceRight)
        screen = hex(0x163324);
    // The glow fades linearly from 0.25 at the line's edge (distance 0.7) to nothing at 2.2.
    if (best <= 2.2) screen = mix(screen, palette::kTrace, float(0.25 * (2.2 - best) / 1.5));
    return {screen};
}

} // namespace

Canvas drawSelectorStrip(const std::vector<SelectorPosition> &positions)
{
    const int count = int(positions.size());
    Canvas strip(kSize, kSize * count, palette::kFace);
    for (int image = 0; image < count; ++image) {
        std::vector<double> trace = waveformPoints(positions[image].waveform);
        int top = image * kSize;
        // paintScene passes strip coordinates, so top is subtracted to give selectorScene
        // coordinates within the image.
        strip.paintScene(0, top, kSize, top + kSize, kSamples,
                         [&](double x, double y) { return selectorScene(x, y - top, trace, count, image); });
        // The name is centred on the screen at x = 19, with its cap rows at 34..40. That places it
        // below the trace box and inside the screen's bottom edge at 44.
        drawTextCentred(strip, int(0.5 * (kScreenLeft + kScreenRight)), top + 34, positions[image].name,
                        palette::kTrace);
    }
    return strip;
}
