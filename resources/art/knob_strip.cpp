/*
 * Draws each knob image as a supersampled 32-pixel scene whose parts are found by radius and angle
 * from the centre: pointer, cap and skirt inside, then shadow, value arc and ticks outside. Angles
 * are degrees clockwise from straight up, so image i of n points at -135 + 270 × i / (n - 1). The
 * tick list is built once per strip and shared by every image.
 */
#include "resources/art/knob_strip.h"

#include <cmath>
#include <vector>

#include "resources/art/palette.h"

namespace {

constexpr int kSize = 32;
constexpr double kCentre = 16.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSweepStart = -135.0; // degrees clockwise from straight up
constexpr double kSweep = 270.0;
constexpr int kSamples = 8;

constexpr double kTickInner = 13.2, kTickOuter = 15.4;
constexpr double kArcInner = 11.3, kArcOuter = 12.7;
constexpr double kSkirtRadius = 10.4, kCapRadius = 8.2;

double positionAngle(double fraction)
{
    return kSweepStart + kSweep * fraction;
}

struct Tick {
    double angle;
    bool major;
};

std::vector<Tick> ticksFor(const KnobScale &scale)
{
    std::vector<Tick> ticks;
    int last = scale.positions - 1;
    for (int p = 0; p <= last; ++p) {
        bool end = p == 0 || p == last;
        // There is a centre position only when the last index is even: 49 positions have one at
        // 24, and 16 positions have none.
        bool centre = last % 2 == 0 && p == last / 2;
        // With majorTickEvery 12 and 49 positions, the major ticks are 0, 12, 24, 36 and 48; with
        // 0, only the ends and the centre are major.
        bool major = end || (scale.majorTickEvery > 0 ? p % scale.majorTickEvery == 0 : centre);
        bool minor = scale.minorTickEvery > 0 && p % scale.minorTickEvery == 0;
        if (major || minor) ticks.push_back({positionAngle(double(p) / last), major});
    }
    return ticks;
}

// Angle of a point, clockwise from straight up, in -180..180.
double pointAngle(double dx, double dy)
{
    // atan2(dx, -dy) measures from straight up towards the right: a point right of the centre
    // gives 90, and one to the left gives -90.
    return std::atan2(dx, -dy) * 180.0 / kPi;
}

Paint knobScene(double x, double y, double pointer, double arcFrom, const std::vector<Tick> &ticks)
{
    double dx = x - kCentre, dy = y - kCentre;
    double r = std::sqrt(dx * dx + dy * dy);
    double a = pointAngle(dx, dy);
    double radians = pointer * kPi / 180.0;
    double ux = std::sin(radians), uy = -std::cos(radians);

    // Inside the skirt the knob hides the scale; the pointer is tested first, so it lies over both
    // the cap and the skirt.
    if (r <= kSkirtRadius) {
        // Pointer line across cap and skirt.
        double pd =
            distanceToSegment(x, y, kCentre + ux * 2.6, kCentre + uy * 2.6, kCentre + ux * 9.6, kCentre + uy * 9.6);
        if (pd <= 0.95) return {palette::kPointer};
        if (r <= kCapRadius) {
            // Cap lit from the top left.
            double light = (-dx - dy) / (2.0 * kCapRadius);
            Rgb cap = mix(hex(0x2c3037), hex(0x5e6570), float(0.5 + 0.5 * light));
            if (r > kCapRadius - 0.8) cap = mix(cap, hex(0x15171a), 0.6f);
            return {cap};
        }
        // Knurled skirt: fine grip lines around the knob.
        double grip = std::fabs(std::sin(a * kPi / 180.0 * 18.0));
        Rgb skirt = mix(hex(0x1c1f24), hex(0x2a2e35), float(grip * 0.7));
        double light = (-dx - dy) / (2.0 * kSkirtRadius);
        return {mix(skirt, hex(0x3b4048), float(std::max(0.0, light) * 0.5))};
    }
    // Soft shadow of the knob, falling down and to the right.
    double sx = x - (kCentre + 0.9), sy = y - (kCentre + 1.4);
    double sr = std::sqrt(sx * sx + sy * sy);
    Rgb face = palette::kFace;
    // The shadow darkens only the face colour; the arc and ticks below are painted over it without
    // shading.
    if (sr < kSkirtRadius + 1.2) face = mix(face, hex(0x101215), 0.55f);

    // The ±0.01 keeps the arc's two ends inside the sweep despite rounding of the angle.
    if (r >= kArcInner && r <= kArcOuter && a >= kSweepStart - 0.01 && a <= kSweepStart + kSweep + 0.01) {
        // The lit part runs between arcFrom and the pointer in either direction, so a bipolar knob
        // turned left lights from the pointer up to 0.
        double low = std::min(arcFrom, pointer), high = std::max(arcFrom, pointer);
        return {a >= low && a <= high ? palette::kAccent : palette::kGroove};
    }
    for (const Tick &tick : ticks) {
        double tr = tick.angle * kPi / 180.0;
        double tx = std::sin(tr), ty = -std::cos(tr);
        double inner = tick.major ? kTickInner : kTickInner + 0.6;
        double outer = tick.major ? kTickOuter : kTickOuter - 0.4;
        double d = distanceToSegment(x, y, kCentre + tx * inner, kCentre + ty * inner, kCentre + tx * outer,
                                     kCentre + ty * outer);
        if (d <= (tick.major ? 0.65 : 0.45)) return {tick.major ? palette::kTickMajor : palette::kTick};
    }
    return {face};
}

} // namespace

Canvas drawKnobStrip(const KnobScale &scale)
{
    Canvas strip(kSize, kSize * scale.positions, palette::kFace);
    std::vector<Tick> ticks = ticksFor(scale);
    // Bipolar knobs light their arc from straight up; all others light it from the start of the
    // sweep.
    double arcFrom = scale.fromCentre ? 0.0 : kSweepStart;
    for (int image = 0; image < scale.positions; ++image) {
        double pointer = positionAngle(double(image) / (scale.positions - 1));
        int top = image * kSize;
        strip.paintScene(0, top, kSize, top + kSize, kSamples,
                         [&](double x, double y) { return knobScene(x, y - top, pointer, arcFrom, ticks); });
    }
    return strip;
}
