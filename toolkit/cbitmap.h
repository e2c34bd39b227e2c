// A picture of the plug-in's own art, loaded by resource id and shared by
// reference count: whoever keeps it calls remember, whoever lets go calls
// forget, and the last forget deletes it. An id the library does not hold,
// or art that cannot be read, gives a bitmap of 0 x 0 pixels.
#pragma once

#include <atomic>

#include "toolkit/pixel_image.h"

class CBitmap {
public:
    // Starts with one reference, the creator's.
    explicit CBitmap(int resourceId);
    CBitmap(const CBitmap &) = delete;
    CBitmap &operator=(const CBitmap &) = delete;

    void remember() { references.fetch_add(1, std::memory_order_relaxed); }
    void forget();

    int getResourceId() const { return resourceId; }
    int getWidth() const { return pixels.width(); }
    int getHeight() const { return pixels.height(); }
    const PixelImage &getPixels() const { return pixels; }

private:
    ~CBitmap() = default;

    int resourceId;
    PixelImage pixels;
    std::atomic<int> references{1};
};
