/*
 * Reads only the art's size at construction and decodes the pixels on the first request.
 * std::call_once runs that decode once, even when threads ask together.
 */
#include "toolkit/cbitmap.h"

#include "toolkit/bitmap_source.h"
#include "toolkit/dib_decoder.h"

CBitmap::CBitmap(int resourceId) : resourceId(resourceId)
{
    BitmapResourceView view{};
    DibSize dimensions;
    if (!findBitmapResource(resourceId, &view) || !readDibSize(view.dib, view.size, dimensions)) return;
    dib = view.dib;
    dibSize = view.size;
    width = dimensions.width;
    height = dimensions.height;
}

const PixelImage &CBitmap::getPixels() const
{
    std::call_once(decoded, [this] {
        if (dib) decodeDib(dib, dibSize, pixels);
    });
    return pixels;
}

void CBitmap::forget()
{
    // acq_rel lets the deleting thread see what every earlier holder wrote.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}
