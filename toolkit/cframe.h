// The editor's window: a fixed-size area inside the host's window with a
// background bitmap and child views, which it owns. It routes mouse, wheel
// and key input to the view under the pointer (a pressed view keeps the
// mouse until the button that pressed it is released) and redraws, at idle
// only, the exposed area and every view that is dirty or whose value moved
// since it was drawn.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/cbitmap.h"
#include "toolkit/ccontrol.h"
#include "toolkit/platform_window.h"

class AEffGUIEditor;

class CFrame final : public FrameEventSink {
public:
    CFrame(const CRect &size, void *systemWindow, AEffGUIEditor *editor);
    ~CFrame();
    CFrame(const CFrame &) = delete;
    CFrame &operator=(const CFrame &) = delete;

    const CRect &getViewSize() const { return size; }
    void setBackground(CBitmap *bitmap);

    // Takes ownership; views are drawn and hit-tested in the order added.
    bool addView(CView *view);
    int getNbViews() const { return static_cast<int>(views.size()); }
    CView *getView(int index) const { return views[static_cast<size_t>(index)].get(); }
    CView *getViewAt(CPoint where) const;

    void idle();
    PlatformWindow &getPlatformWindow() { return *window; }

    // What controls need from the editor above.
    void beginEdit(int32_t tag);
    void endEdit(int32_t tag);
    void doIdleStuff();
    int getKnobMode() const;

    // Input from the platform window.
    void onMouseDown(CPoint where, int buttons) override;
    void onMouseMoved(CPoint where, int buttons) override;
    void onMouseUp(CPoint where, int buttons) override;
    bool onWheel(CPoint where, float distance, int buttons) override;
    bool onKeyDown(const KeyEvent &key) override;
    bool onKeyUp(const KeyEvent &key) override;
    void onExpose(const CRect &area) override;

private:
    void drawBackground(CDrawContext &context, const CRect &area);
    // The editor brings the controls up to date before they are drawn or
    // handle input.
    void showCurrentValues();

    CRect size;
    AEffGUIEditor *editor;
    CBitmap *background = nullptr;
    std::vector<std::unique_ptr<CView>> views;
    std::unique_ptr<PlatformWindow> window;
    CView *mouseOwner = nullptr;
    // The button whose press gave mouseOwner the mouse, and the buttons the
    // last event found held (to tell which one a press added).
    int gestureButton = 0;
    int buttonsHeld = 0;
    CRect exposedArea;
};
