#include "toolkit/cbitmap.h"

#include "toolkit/bitmap_source.h"
#include "toolkit/dib_decoder.h"

CBitmap::CBitmap(int resourceId) : resourceId(resourceId)
{
    BitmapResourceView view{};
    if (findBitmapResource(resourceId, &view)) decodeDib(view.dib, view.size, pixels);
}

void CBitmap::forget()
{
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}
