#include "resources/art/lever_strip.h"

#include <cmath>

#include "resources/art/palette.h"

namespace {

constexpr int kWidth = 16, kHeight = 32;
constexpr double kCentreX = 8.0, kCentreY = 16.0;
constexpr double kBallTravel = 11.0; // from the nut to the ball of a tilted lever
constexpr int kSamples = 8;

Rgb chrome(double across, double radius)
{
    // Bright band left of centre, dark edges: a polished cylinder.
    double t = across / radius;
    double shine = std::exp(-((t + 0.35) * (t + 0.35)) * 6.0);
    return mix(mix(hex(0x5a6069), hex(0xb9bec6), float(1.0 - std::fabs(t))), hex(0xffffff), float(shine * 0.8));
}

Paint leverScene(double x, double y, double tilt)
{
    // tilt: -1 up, 0 towards the player, +1 down.
    double ballX = kCentreX, ballY = kCentreY + tilt * kBallTravel;
    double ballRadius = tilt == 0.0 ? 3.8 : 3.1;

    double bx = x - ballX, by = y - ballY;
    if (bx * bx + by * by <= ballRadius * ballRadius) {
        double hx = x - (ballX - 1.1), hy = y - (ballY - 1.2);
        double highlight = std::exp(-(hx * hx + hy * hy) * 0.9);
        double r = std::sqrt(bx * bx + by * by) / ballRadius;
        Rgb ball = mix(hex(0xa9afb8), hex(0x4a4f57), float(r * r));
        return {mix(ball, hex(0xffffff), float(highlight))};
    }
    if (tilt != 0.0) {
        double shaft = distanceToSegment(x, y, kCentreX, kCentreY, ballX, ballY);
        // The shaft tapers from the nut towards the ball.
        double along = std::fabs(y - kCentreY) / kBallTravel;
        double radius = 1.9 - 0.5 * along;
        if (shaft <= radius && (y - kCentreY) * tilt >= 0) return {chrome(x - kCentreX, radius)};
    }
    double nx = x - kCentreX, ny = y - kCentreY;
    double nr = std::sqrt(nx * nx + ny * ny);
    if (nr <= 5.6) {
        if (nr <= 2.4) return {hex(0x0d0e10)};
        // Hex nut: flat faces, lit from the top left.
        double light = (-nx - ny) / (2.0 * 5.6);
        Rgb nut = mix(hex(0x5b616a), hex(0x9aa0a8), float(0.5 + light));
        double angle = std::atan2(ny, nx);
        double facet = std::cos(6.0 * angle);
        return {mix(nut, hex(0x3a3f46), float(0.15 + 0.15 * facet))};
    }
    // The slot the lever swings in.
    if (insideRoundRect(x, y, 5.5, 2.0, 10.5, 30.0, 2.5)) return {palette::kGroove};
    // Shadow of the ball on the plate.
    double sx = x - (ballX + 1.0), sy = y - (ballY + 1.4);
    if (sx * sx + sy * sy <= (ballRadius + 0.6) * (ballRadius + 0.6)) return {mix(palette::kFace, hex(0x0f1114), 0.5f)};
    return {palette::kFace};
}

} // namespace

Canvas drawLeverStrip(int positions)
{
    Canvas strip(kWidth, kHeight * positions, palette::kFace);
    for (int image = 0; image < positions; ++image) {
        double tilt = -1.0 + 2.0 * image / (positions - 1);
        int top = image * kHeight;
        strip.paintScene(0, top, kWidth, top + kHeight, kSamples,
                         [&](double x, double y) { return leverScene(x, y - top, tilt); });
    }
    return strip;
}
