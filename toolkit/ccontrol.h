// Views and controls. A view has a rectangle in its frame and draws itself;
// a control adds what a parameter needs: a tag (the parameter index), a
// value, a listener told of every change the user makes, and a film-strip
// bitmap from which it draws one image. All of it lives on the
// user-interface thread; a draw compares the value with the one last drawn.
#pragma once

#include <cstdint>

#include "toolkit/cbitmap.h"
#include "toolkit/geometry.h"
#include "toolkit/input_events.h"
#include "toolkit/strip_image.h"

class CControl;
class CDrawContext;
class CFrame;

class CControlListener {
public:
    virtual void valueChanged(CDrawContext *context, CControl *control) = 0;
    // Modifier clicks are handled by the controls themselves.
    virtual int32_t controlModifierClicked(CDrawContext *, CControl *, int) { return 0; }

protected:
    ~CControlListener() = default;
};

class CView {
public:
    explicit CView(const CRect &size) : size(size) {}
    virtual ~CView() = default;
    CView(const CView &) = delete;
    CView &operator=(const CView &) = delete;

    const CRect &getViewSize() const { return size; }
    CFrame *getFrame() const { return frame; }
    void attached(CFrame *parent) { frame = parent; }

    virtual void draw(CDrawContext &context) = 0;
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool state = true) { dirty = state; }

    // Input, in frame coordinates. A view that takes the mouse down gets the
    // moves and the release of that gesture, wherever the pointer goes; the
    // release is that of the pressed button, or of all of them when the
    // window closes mid-gesture.
    virtual bool onMouseDown(CPoint, int) { return false; }
    virtual void onMouseMoved(CPoint, int) {}
    virtual void onMouseUp(CPoint, int) {}
    virtual bool onWheel(CPoint, float, int) { return false; }
    virtual bool onKeyDown(const KeyEvent &) { return false; }
    virtual bool onKeyUp(const KeyEvent &) { return false; }

protected:
    CRect size;
    CFrame *frame = nullptr;
    bool dirty = false;
};

class CControl : public CView {
public:
    CControl(const CRect &size, CControlListener *listener, int32_t tag, CBitmap *background, CPoint offset);
    ~CControl() override;

    int32_t getTag() const { return tag; }
    CBitmap *getBackground() const { return background; }
    virtual void setValue(float newValue) { value = newValue; }
    float getValue() const { return value; }

    // Dirty when marked so or when the value differs from the one last drawn.
    bool isDirty() const override;

    // The film strip: images of the control's height stacked vertically.
    int getImageCount() const;
    // The image shown for a value, by the control's rounding.
    int imageForValue(float shownValue) const;
    // The image the last draw showed, -1 before the first.
    int getDrawnImage() const { return drawnImage; }

    void draw(CDrawContext &context) override;

protected:
    // Switches and displays show the nearest image.
    virtual StripRounding imageRounding() const { return StripRounding::nearest; }

    // One gesture of the user: begin, every change, end.
    void beginEdit();
    void endEdit();
    void reportChange();
    // begin, set, report, end: a change made in one step (wheel, key, reset);
    // nothing at all when the value is newValue already.
    void changeInOneStep(float newValue);

    CControlListener *listener;
    int32_t tag;
    CBitmap *background;
    CPoint offset;
    float value = 0.0f;

private:
    float drawnValue = 0.0f;
    int drawnImage = -1;
};
