// A floating-point RGB picture and the few ways the art is painted on it:
// crisp rectangles for panel work, and supersampled scenes for anything
// round or slanted, so edges come out smooth at 100 % scale.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Rgb {
    float r, g, b;
};

// 0xRRGGBB as a colour.
constexpr Rgb hex(uint32_t rgb)
{
    return Rgb{float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f};
}

inline Rgb mix(Rgb a, Rgb b, float t)
{
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Rgb scaled(Rgb c, float k)
{
    return Rgb{c.r * k, c.g * k, c.b * k};
}

// The colour of a scene at a point: a paint that also says how much it covers.
struct Paint {
    Rgb colour;
    float alpha = 1.0f;
};

class Canvas {
public:
    Canvas(int width, int height, Rgb fill);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb pixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    void set(int x, int y, Rgb c);
    void blend(int x, int y, Rgb c, float alpha);

    // Right and bottom are exclusive, as the window's rectangles are.
    void fillRect(int left, int top, int right, int bottom, Rgb c);
    void blendRect(int left, int top, int right, int bottom, Rgb c, float alpha);
    void blit(const Canvas &source, int left, int top);
    // Rows [top, top + height) of this picture as a picture of their own.
    Canvas crop(int left, int top, int width, int height) const;

    // Paints every pixel of the box by averaging the scene over
    // samples × samples points inside the pixel. The scene gets the point in
    // pixel coordinates (pixel centres at .5) and the colour underneath.
    void paintScene(int left, int top, int right, int bottom, int samples,
                    const std::function<Paint(double x, double y)> &scene);

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

// Small geometry for scenes.
double distanceToSegment(double px, double py, double ax, double ay, double bx, double by);
bool insideRoundRect(double px, double py, double left, double top, double right, double bottom, double radius);
