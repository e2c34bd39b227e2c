/*
 * Keeps the picture as one row-major vector, row y starting at index y × width, and paints it
 * either by overwriting (set, fillRect, blit) or by mixing over the colour already there (blend,
 * blendRect, paintScene), so later painting lands on top of earlier. The two free functions are
 * the shape tests that scenes use to decide what covers a sample point.
 */
#include "resources/art/canvas.h"

#include <algorithm>
#include <cmath>

Canvas::Canvas(int width, int height, Rgb fill) : width_(width), height_(height), pixels_(size_t(width) * height, fill)
{
}

void Canvas::set(int x, int y, Rgb c)
{
    // Points outside the picture are dropped, so blit and blendRect may pass any coordinates.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * width_ + x] = c;
}

void Canvas::blend(int x, int y, Rgb c, float alpha)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Rgb &p = pixels_[size_t(y) * width_ + x];
    p = mix(p, c, alpha);
}

void Canvas::fillRect(int left, int top, int right, int bottom, Rgb c)
{
    // The box is clipped once for all its pixels; an empty or inverted box paints nothing.
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
        for (int x = std::max(left, 0); x < std::min(right, width_); ++x)
            pixels_[size_t(y) * width_ + x] = c;
}

void Canvas::blendRect(int left, int top, int right, int bottom, Rgb c, float alpha)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            blend(x, y, c, alpha);
}

void Canvas::blit(const Canvas &source, int left, int top)
{
    for (int y = 0; y < source.height_; ++y)
        for (int x = 0; x < source.width_; ++x)
            set(left + x, top + y, source.pixel(x, y));
}

Canvas Canvas::crop(int left, int top, int width, int height) const
{
    Canvas part(width, height, Rgb{0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            part.set(x, y, pixel(left + x, top + y));
    return part;
}

void Canvas::paintScene(int left, int top, int right, int bottom, int samples,
                        const std::function<Paint(double x, double y)> &scene)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    // With 8 samples the step is 0.125, the points sit at x + 0.0625, x + 0.1875 and so on, and
    // each counts 1/64 of the pixel.
    const double step = 1.0 / samples;
    const float weight = 1.0f / float(samples * samples);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            Rgb under = pixel(x, y);
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    Paint p = scene(x + (sx + 0.5) * step, y + (sy + 0.5) * step);
                    // Each sample is mixed over the old pixel before averaging, so an alpha below
                    // 1 lets the old colour show through.
                    Rgb c = mix(under, p.colour, p.alpha);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            }
            pixels_[size_t(y) * width_ + x] = scaled(sum, weight);
        }
    }
}

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    double dx = bx - ax, dy = by - ay;
    double lengthSquared = dx * dx + dy * dy;
    // t is the point's projection as a fraction along the segment; a zero-length segment uses 0,
    // giving the distance to a.
    double t = lengthSquared > 0 ? ((px - ax) * dx + (py - ay) * dy) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

bool insideRoundRect(double px, double py, double left, double top, double right, double bottom, double radius)
{
    if (px < left || px >= right || py < top || py >= bottom) return false;
    // The point is compared with the nearest point of the box shrunk by radius on every side, so
    // only the corners are cut round.
    double cx = std::clamp(px, left + radius, right - radius);
    double cy = std::clamp(py, top + radius, bottom - radius);
    double dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= radius * radius;
}
