/*
 * Holds an editor window's views, routes platform input to them and repaints what changed. Each
 * input entry first asks the editor to show current values, so controls act on fresh ones. A mouse
 * press fixes one owning view for the whole gesture until that gesture's button goes up. idle
 * polls events, redraws exposed areas and dirty views, and presents only the changed rectangle.
 */
#include "toolkit/cframe.h"

#include "toolkit/aeffguieditor.h"
#include "toolkit/cdrawcontext.h"

namespace {

constexpr int kMouseButtonBits = kLButton | kRButton | kMButton;

} // namespace

CFrame::CFrame(const CRect &size, void *systemWindow, AEffGUIEditor *editor)
    : size(size), editor(editor), window(createPlatformWindow(systemWindow, size.width(), size.height(), *this)),
      exposedArea(0, 0, size.width(), size.height())
{
}

CFrame::~CFrame()
{
    // Closed in mid-drag: the host was told the edit began, so it hears the
    // end. The editor has already let go of this frame, so nothing the host
    // does in answer can reach these controls.
    if (CView *view = mouseOwner) {
        // Cleared before the call, so nothing reached from it still sees a live drag.
        mouseOwner = nullptr;
        view->onMouseUp(window->getMousePosition(), 0);
    }
    views.clear();
    if (background) background->forget();
}

void CFrame::setBackground(CBitmap *bitmap)
{
    // Remembered before the old one is forgotten, so setting the same bitmap again cannot delete
    // it.
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
    exposedArea = CRect(0, 0, size.width(), size.height());
}

bool CFrame::addView(CView *view)
{
    if (!view) return false;
    view->attached(this);
    views.emplace_back(view);
    return true;
}

CView *CFrame::getViewAt(CPoint where) const
{
    // The last view added is topmost, so the search runs from the back.
    for (auto view = views.rbegin(); view != views.rend(); ++view)
        if ((*view)->getViewSize().pointInside(where)) return view->get();
    return nullptr;
}

void CFrame::drawBackground(CDrawContext &context, const CRect &area)
{
    if (background) context.drawBitmap(*background, area, CPoint(area.left, area.top));
}

void CFrame::showCurrentValues()
{
    if (editor) editor->showCurrentValues();
}

void CFrame::idle()
{
    window->pollEvents();
    showCurrentValues();
    CDrawContext context(*window);
    const CRect exposed = exposedArea;
    // Taken and cleared first, so exposures arriving later collect for the next idle.
    exposedArea = CRect();
    if (!exposed.isEmpty()) drawBackground(context, exposed);
    for (const auto &view : views) {
        const CRect &area = view->getViewSize();
        const bool uncovered = !exposed.intersection(area).isEmpty();
        if (!uncovered && !view->isDirty()) continue;
        // A dirty view outside the exposure gets its background first, so a strip shorter than the
        // view cannot leave stale pixels.
        if (!uncovered) drawBackground(context, area);
        view->draw(context);
        view->setDirty(false);
    }
    if (!context.getChangedArea().isEmpty()) window->present(context.getChangedArea());
}

void CFrame::beginEdit(int32_t tag)
{
    if (editor) editor->beginEdit(tag);
}

void CFrame::endEdit(int32_t tag)
{
    if (editor) editor->endEdit(tag);
}

void CFrame::doIdleStuff()
{
    if (editor) editor->doIdleStuff();
}

int CFrame::getKnobMode() const
{
    return AEffGUIEditor::getKnobMode();
}

void CFrame::onMouseDown(CPoint where, int buttons)
{
    // Only the newly pressed bits count: with the left button held and the right newly down,
    // pressed is the right button alone.
    const int pressed = buttons & kMouseButtonBits & ~buttonsHeld;
    buttonsHeld = buttons & kMouseButtonBits;
    // Other buttons pressed during a drag do not start another.
    if (mouseOwner) return;
    showCurrentValues();
    CView *view = getViewAt(where);
    if (!view || !view->onMouseDown(where, buttons)) return;
    mouseOwner = view;
    // When the press adds no new bit, the gesture ties to all held buttons.
    gestureButton = pressed ? pressed : buttonsHeld;
}

void CFrame::onMouseMoved(CPoint where, int buttons)
{
    buttonsHeld = buttons & kMouseButtonBits;
    if (!mouseOwner) return;
    showCurrentValues();
    mouseOwner->onMouseMoved(where, buttons);
}

void CFrame::onMouseUp(CPoint where, int buttons)
{
    // buttons: those still held after the release.
    buttonsHeld = buttons & kMouseButtonBits;
    // The gesture ends only once its button is no longer held, so releasing another button keeps
    // the drag going.
    if (!mouseOwner || (buttons & gestureButton)) return;
    CView *view = mouseOwner;
    mouseOwner = nullptr;
    showCurrentValues();
    view->onMouseUp(where, buttons);
}

bool CFrame::onWheel(CPoint where, float distance, int buttons)
{
    showCurrentValues();
    CView *view = getViewAt(where);
    return view && view->onWheel(where, distance, buttons);
}

bool CFrame::onKeyDown(const KeyEvent &key)
{
    showCurrentValues();
    CView *view = getViewAt(window->getMousePosition());
    return view && view->onKeyDown(key);
}

bool CFrame::onKeyUp(const KeyEvent &key)
{
    showCurrentValues();
    CView *view = getViewAt(window->getMousePosition());
    return view && view->onKeyUp(key);
}

void CFrame::onExpose(const CRect &area)
{
    // Clipped to the frame, so an exposure beyond the window adds nothing.
    exposedArea = exposedArea.unionWith(area.intersection(CRect(0, 0, size.width(), size.height())));
}
