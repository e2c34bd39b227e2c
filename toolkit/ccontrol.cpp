/*
 * Draws a control from its film strip and wraps user changes in edit gestures. beginEdit and
 * endEdit reach the host through the frame, and reportChange tells the listener. The control holds
 * a reference on its background for as long as it lives.
 */
#include "toolkit/ccontrol.h"

#include "toolkit/cdrawcontext.h"
#include "toolkit/cframe.h"

CControl::CControl(const CRect &size, CControlListener *listener, int32_t tag, CBitmap *background, CPoint offset)
    : CView(size), listener(listener), tag(tag), background(background), offset(offset)
{
    if (background) background->remember();
}

CControl::~CControl()
{
    if (background) background->forget();
}

bool CControl::isDirty() const
{
    // drawnImage < 0 forces the first draw.
    return drawnImage < 0 || CView::isDirty() || !(getValue() == drawnValue);
}

int CControl::getImageCount() const
{
    if (!background || size.height() <= 0) return 0;
    // Integer division: a 640-pixel strip for a 32-pixel control gives 20 images, and any leftover
    // rows go unused.
    return background->getHeight() / size.height();
}

int CControl::imageForValue(float shownValue) const
{
    return stripImage(shownValue, getImageCount(), size.height(), imageRounding());
}

void CControl::draw(CDrawContext &context)
{
    const float shownValue = getValue();
    const int imageCount = getImageCount();
    const int image = imageForValue(shownValue);
    // Image i lies i control heights below offset. With no images nothing is copied, yet the value
    // still counts as drawn.
    if (imageCount > 0) context.drawBitmap(*background, size, CPoint(offset.x, offset.y + image * size.height()));
    drawnValue = shownValue;
    drawnImage = image;
}

void CControl::beginEdit()
{
    if (frame) frame->beginEdit(tag);
}

void CControl::endEdit()
{
    if (frame) frame->endEdit(tag);
}

void CControl::reportChange()
{
    if (listener) listener->valueChanged(nullptr, this);
}

void CControl::changeInOneStep(float newValue)
{
    if (newValue == getValue()) return;
    beginEdit();
    setValue(newValue);
    reportChange();
    endEdit();
}
