// Which image of a film strip shows a value. Controls draw by it and the
// art draws each control's resting picture by it, so the two always agree.
#pragma once

enum class StripRounding {
    nearest, // trunc(v x (N - 1) + 0.5)
    down,    // floor(v x (N - 1)), formed in pixels and cut to a whole image
};

// Values a control may be given from the outside world: anything, NaN too.
constexpr float limitToUnit(float v)
{
    return v > 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f);
}

// Image 0..images-1 of a strip of images of imageHeight pixels for value.
constexpr int stripImage(float value, int images, int imageHeight, StripRounding rounding)
{
    if (images < 1) return 0;
    const int last = images - 1;
    const float v = limitToUnit(value);
    int image = 0;
    if (rounding == StripRounding::nearest) {
        image = static_cast<int>(v * static_cast<float>(last) + 0.5f);
    } else if (!(v > 0.0f)) {
        image = 0;
    } else if (imageHeight <= 0 || v >= 1.0f) {
        image = last;
    } else {
        const int pixel = static_cast<int>(v * static_cast<float>(last) * static_cast<float>(imageHeight));
        image = pixel / imageHeight;
    }
    return image < 0 ? 0 : (image > last ? last : image);
}
