#include "toolkit/cdrawcontext.h"

void CDrawContext::drawBitmap(const CBitmap &bitmap, const CRect &destination, CPoint source)
{
    // Never read past the bitmap: a short strip leaves the rest as it was.
    const CRect written = window.backingStore().copyFrom(bitmap.getPixels(), destination, source);
    changedArea = changedArea.unionWith(written);
}
