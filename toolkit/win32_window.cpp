/*
 * Puts a frame into a Windows child window. The backing store is copied into a 32-bit top-down DIB
 * section selected into a memory device context, and both present and WM_PAINT blit from that
 * context. create builds the context, the section, the shared window class and the HWND in that
 * order, passing the object's address as the creation parameter so the window procedure can find
 * it. Any failure returns null, and the destructor frees whatever was already made. The procedure
 * turns mouse, wheel and key messages into FrameEventSink calls, tracking held buttons so that
 * mouse capture lasts one gesture.
 */
#include "toolkit/win32_window.h"

#include <windows.h>
#include <windowsx.h>

#include <cstdio>
#include <cstring>

#include "toolkit/own_module.h"

namespace {

// One class for all our windows, registered by the first and removed by the
// last. Hosts may run editors of several instances, even on several
// threads, so the count is guarded.
SRWLOCK windowClassLock = SRWLOCK_INIT;
// Counts the live windows that hold the registered class; it is changed only under
// windowClassLock.
int windowsUsingClass = 0;
char windowClassName[48];

// Registers the class on first use only. A failed registration leaves the count unchanged, so the
// next window tries again. The name carries the module's address, so copies loaded at different
// addresses get different names.
bool acquireWindowClass(HINSTANCE module, WNDPROC procedure)
{
    AcquireSRWLockExclusive(&windowClassLock);
    bool registered = true;
    if (windowsUsingClass == 0) {
        std::snprintf(windowClassName, sizeof windowClassName, "ChiptopiaK77SEditor%p", static_cast<void *>(module));
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = module;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = windowClassName;
        registered = RegisterClassExA(&windowClass) != 0;
    }
    if (registered) ++windowsUsingClass;
    ReleaseSRWLockExclusive(&windowClassLock);
    return registered;
}

// Called only by a window that acquired the class. The last one out unregisters it, which Windows
// allows only once no window of the class is left; this is why the destructor destroys its window
// first.
void releaseWindowClass(HINSTANCE module)
{
    AcquireSRWLockExclusive(&windowClassLock);
    if (--windowsUsingClass == 0) UnregisterClassA(windowClassName, module);
    ReleaseSRWLockExclusive(&windowClassLock);
}

struct NamedKeyRow {
    WPARAM windowsKey;
    NamedKey named;
};

// The keys our controls answer to; every other key goes by its character.
constexpr NamedKeyRow kNamedKeys[] = {
    {VK_LEFT, NamedKey::left},
    {VK_UP, NamedKey::up},
    {VK_RIGHT, NamedKey::right},
    {VK_DOWN, NamedKey::down},
};

struct ButtonRow {
    UINT down;
    UINT up;
    int bit;
};

// Gives each mouse button's press and release messages, and the bit the sink receives for that
// button.
constexpr ButtonRow kButtons[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, kLButton},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, kRButton},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, kMButton},
};

// Returns 0 for a message not in the table, which leaves the held set unchanged.
int buttonOfMessage(UINT message, bool down)
{
    for (const ButtonRow &row : kButtons)
        if ((down ? row.down : row.up) == message) return row.bit;
    return 0;
}

// Mouse messages' MK_ bits carry no Alt state, so it is read from the keyboard state; a negative
// value means the key is down.
bool altHeld()
{
    return GetKeyState(VK_MENU) < 0;
}

// Buttons and modifiers from the MK_ bits of a mouse message.
int buttonsOf(WPARAM keyState)
{
    return ((keyState & MK_LBUTTON) ? kLButton : 0) | ((keyState & MK_RBUTTON) ? kRButton : 0) |
           ((keyState & MK_MBUTTON) ? kMButton : 0) | ((keyState & MK_SHIFT) ? kShift : 0) |
           ((keyState & MK_CONTROL) ? kControl : 0) | (altHeld() ? kAlt : 0);
}

// Arrow keys become named keys. Any other key maps to its unshifted character, with capitals
// folded to lower case, so the A key gives 'a' with or without Shift.
KeyEvent keyEventOf(WPARAM windowsKey)
{
    KeyEvent key;
    key.modifiers = (GetKeyState(VK_SHIFT) < 0 ? kShift : 0) | (GetKeyState(VK_CONTROL) < 0 ? kControl : 0) |
                    (altHeld() ? kAlt : 0);
    for (const NamedKeyRow &row : kNamedKeys)
        if (row.windowsKey == windowsKey) key.named = row.named;
    if (key.named == NamedKey::none) {
        // The mask drops the high-bit flag that MapVirtualKeyA sets for dead keys.
        const UINT character = MapVirtualKeyA(static_cast<UINT>(windowsKey), MAPVK_VK_TO_CHAR) & 0x7fff;
        key.character = static_cast<int>(character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character);
    }
    return key;
}

// GET_X_LPARAM keeps the sign, so while the mouse is captured, points left of or above the window
// arrive negative.
CPoint pointOf(LPARAM position)
{
    return CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position));
}

} // namespace

struct Win32Window::Procedure {
    static LRESULT CALLBACK handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // WM_NCCREATE carries the object given to CreateWindowExA, stored in the user data so
        // later messages find it. Messages sent before it find no object and go to DefWindowProcA.
        if (message == WM_NCCREATE) {
            const auto *creation = reinterpret_cast<const CREATESTRUCTA *>(lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        }
        auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // A nonzero answer to WM_ERASEBKGND says the background counts as erased; other handled
        // messages answer 0.
        if (self && answer(*self, window, message, wParam, lParam)) return message == WM_ERASEBKGND ? 1 : 0;
        // Asks a host dialog to pass every key, arrows included, to this window.
        if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
        return DefWindowProcA(window, message, wParam, lParam);
    }

    // True when the message was handled here.
    static bool answer(Win32Window &self, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_ERASEBKGND: return true; // WM_PAINT covers everything: no flash of background
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // rcPaint bounds the region to repaint; the memory context still holds the last
            // presented pixels.
            HDC target = BeginPaint(window, &paint);
            const RECT &area = paint.rcPaint;
            BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top,
                   static_cast<HDC>(self.memoryContext), area.left, area.top, SRCCOPY);
            EndPaint(window, &paint);
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            const int pressed = buttonOfMessage(message, true);
            // Capture is taken only on a gesture's first button, so drags beyond the window keep
            // arriving until the last button is up.
            if (self.buttonsHeld == 0) SetCapture(window);
            self.buttonsHeld |= pressed;
            // Arrow keys then reach the knob under the pointer.
            SetFocus(window);
            self.lastPointer = pointOf(lParam);
            // The pressed bit is ORed in so the set handed on always contains the button this
            // message is about.
            self.sink.onMouseDown(self.lastPointer, buttonsOf(wParam) | pressed);
            return true;
        }
        case WM_MOUSEMOVE:
            self.lastPointer = pointOf(lParam);
            self.sink.onMouseMoved(self.lastPointer, buttonsOf(wParam));
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            const int released = buttonOfMessage(message, false);
            self.buttonsHeld &= ~released;
            // Releasing capture here sends WM_CAPTURECHANGED, but buttonsHeld is already 0 by
            // then, so no second mouse-up follows.
            if (self.buttonsHeld == 0 && GetCapture() == window) ReleaseCapture();
            self.lastPointer = pointOf(lParam);
            // For example, releasing the left button while the right stays down hands on kRButton
            // alone.
            self.sink.onMouseUp(self.lastPointer, buttonsOf(wParam) & ~released);
            return true;
        }
        case WM_CAPTURECHANGED:
            // Someone else took the mouse in mid-drag: end the gesture here,
            // so that the host still hears the end of the edit.
            if (self.buttonsHeld && reinterpret_cast<HWND>(lParam) != window) {
                self.buttonsHeld = 0;
                self.sink.onMouseUp(self.lastPointer, 0);
            }
            return true;
        case WM_MOUSEWHEEL: {
            // Unlike other mouse messages, wheel positions arrive in screen coordinates.
            POINT where{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(window, &where);
            // One notch is WHEEL_DELTA units, so a delta of -240 gives -2.0 steps.
            const float steps = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
            // Unused turns go on to the host's window.
            return self.sink.onWheel(CPoint(where.x, where.y), steps, buttonsOf(GET_KEYSTATE_WPARAM(wParam)));
        }
        case WM_KEYDOWN:
        // System key messages come while Alt is held; keys the sink does not take fall through to
        // DefWindowProcA.
        case WM_SYSKEYDOWN: {
            const KeyEvent key = keyEventOf(wParam);
            return self.sink.onKeyDown(key);
        }
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            const KeyEvent key = keyEventOf(wParam);
            return self.sink.onKeyUp(key);
        }
        case WM_NCDESTROY:
            // Gone with the host's window: nothing more to draw into.
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            // From here, present still updates the section but draws nothing, and getMousePosition
            // answers the last pointer seen.
            self.window = nullptr;
            // Returns false so that DefWindowProcA still sees the message.
            return false;
        default: return false;
        }
    }
};

// Holds nothing native yet: create fills in the native parts, and the destructor frees only the
// parts that were set.
Win32Window::Win32Window(int width, int height, FrameEventSink &sink) : PlatformWindow(width, height), sink(sink) {}

Win32Window::~Win32Window()
{
    // Frees in reverse order of creation: window, class, then context and section.
    if (HWND own = static_cast<HWND>(window)) {
        // Nothing that destruction sends may reach a frame going away.
        SetWindowLongPtrA(own, GWLP_USERDATA, 0);
        if (GetCapture() == own) ReleaseCapture();
        DestroyWindow(own);
    }
    if (holdsWindowClass) releaseWindowClass(ownModule());
    if (memoryContext) {
        // A DIB section cannot be deleted while it is selected into a context, so the context's
        // earlier bitmap goes back first.
        SelectObject(static_cast<HDC>(memoryContext), static_cast<HGDIOBJ>(previousBitmap));
        DeleteDC(static_cast<HDC>(memoryContext));
    }
    if (dibSection) DeleteObject(static_cast<HGDIOBJ>(dibSection));
}

std::unique_ptr<Win32Window> Win32Window::create(void *parent, int width, int height, FrameEventSink &sink)
{
    HWND parentWindow = static_cast<HWND>(parent);
    // Null here makes createPlatformWindow fall back to an offscreen window.
    if (!IsWindow(parentWindow) || width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<Win32Window> created(new Win32Window(width, height, sink));

    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // rows top-down, as in the backing store
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32; // 0x00RRGGBB, as in the backing store
    format.bmiHeader.biCompression = BI_RGB;
    HDC memory = CreateCompatibleDC(nullptr);
    // Each early return from here destroys created, whose destructor frees what was already made.
    if (!memory) return nullptr;
    created->memoryContext = memory;
    void *bits = nullptr;
    // bits addresses width x height 32-bit values with no row padding; present writes into them
    // directly.
    HBITMAP dib = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) return nullptr;
    created->dibSection = dib;
    created->dibPixels = static_cast<uint32_t *>(bits);
    created->previousBitmap = SelectObject(memory, dib);

    const HINSTANCE module = ownModule();
    // holdsWindowClass is set only after success, so the destructor gives back only a count this
    // window took.
    if (!acquireWindowClass(module, &Procedure::handle)) return nullptr;
    created->holdsWindowClass = true;
    // created.get() becomes lpCreateParams, which WM_NCCREATE stores. WS_CLIPSIBLINGS keeps this
    // child from painting over the host's other children.
    HWND window = CreateWindowExA(0, windowClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
                                  parentWindow, nullptr, module, created.get());
    if (!window) return nullptr;
    created->window = window;
    return created;
}

void Win32Window::present(const CRect &area)
{
    // The area is clipped to the store: for example, (-5, 0, 10, 10) on a 100 x 50 store copies
    // (0, 0, 10, 10).
    const CRect region = area.intersection(backing.bounds());
    if (region.isEmpty()) return;
    // Finishes any GDI work batched on the section before its memory is written directly.
    GdiFlush();
    // Section and store share one layout, so each row is a plain copy at the same offset.
    for (int y = region.top; y < region.bottom; ++y)
        std::memcpy(dibPixels + static_cast<size_t>(y) * backing.width() + region.left, backing.row(y) + region.left,
                    static_cast<size_t>(region.width()) * sizeof(uint32_t));
    HWND own = static_cast<HWND>(window);
    if (!own) return;
    // Blitting at once shows the change without waiting for WM_PAINT.
    if (HDC target = GetDC(own)) {
        BitBlt(target, region.left, region.top, region.width(), region.height(), static_cast<HDC>(memoryContext),
               region.left, region.top, SRCCOPY);
        ReleaseDC(own, target);
    }
}

CPoint Win32Window::getMousePosition() const
{
    POINT where;
    // Falls back to the last pointer a message reported when the window is gone or either call
    // fails.
    if (!window || !GetCursorPos(&where) || !ScreenToClient(static_cast<HWND>(window), &where)) return lastPointer;
    return CPoint(where.x, where.y);
}
