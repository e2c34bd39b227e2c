// A picture of the plug-in's own art, loaded by resource id and shared by
// reference count: whoever keeps it calls remember, whoever lets go calls
// forget, and the last forget deletes it. An id the library does not hold,
// or art that cannot be read, gives a bitmap of 0 x 0 pixels. Its size is
// known at once; its pixels are decoded when first drawn, so an instance
// whose editor never opens pays nothing for its art.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>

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
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const PixelImage &getPixels() const;

private:
    ~CBitmap() = default;

    int resourceId;
    const unsigned char *dib = nullptr; // the art, when it can be read
    size_t dibSize = 0;
    int width = 0;
    int height = 0;
    mutable std::once_flag decoded;
    mutable PixelImage pixels;
    std::atomic<int> references{1};
};
