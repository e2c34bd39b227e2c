// The Linux plug-in's editor in real X11 windows: a host window of our own,
// the editor opened in it through the dispatcher, its pixels read back from
// the server and compared with the offscreen picture of the same state, and
// real input (XTest) that must reach the host as automation.
#include <dirent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "tests/host/test_host.h"
#include "tests/window_test_support.h"
#include "toolkit/canimknob.h"
#include "toolkit/x11_window.h"

// Last: Xlib's macros (None, Bool) would clash with GoogleTest's names.
#include "tests/host/x11_host_window.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

bool haveDisplay()
{
    // The X11 tests skip when DISPLAY is unset or empty.
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

int openFileCount()
{
    int count = 0;
    // Counts every entry, including "." and ".." and the descriptor of the listing itself. Only
    // two counts taken the same way are compared, so these extras cancel out.
    if (DIR *folder = opendir("/proc/self/fd")) {
        while (readdir(folder))
            ++count;
        closedir(folder);
    }
    return count;
}

uint32_t channelOf(unsigned long pixel, unsigned long mask)
{
    // A zero mask gives a zero channel, and the loop below would otherwise never end.
    if (!mask) return 0;
    int shift = 0;
    // Finds the mask's lowest set bit.
    while (!((mask >> shift) & 1ul))
        ++shift;
    const unsigned long top = mask >> shift;
    // Scales the field from 0..top to 0..255, rounding to nearest. With a 5-bit mask 0xF800, top
    // is 31: field 31 gives (7905+15)/31 = 255, and field 16 gives 4095/31 = 132.
    return static_cast<uint32_t>((((pixel & mask) >> shift) * 255 + top / 2) / top);
}

// A host's top-level window, on the test's own display connection.
class HostWindow : public X11HostWindow {
public:
    // argb asks for a 32-bit visual. ok() reports whether the window was made.
    HostWindow(int x = 40, int y = 30, bool argb = false) : X11HostWindow(kEditorWidth, kEditorHeight, x, y, argb) {}

    std::vector<Window> children() const
    {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        std::vector<Window> found;
        // XQueryTree allocates the list, which XFree releases. If the query fails, the result is
        // empty.
        if (XQueryTree(display, window, &root, &parent, &list, &count)) found.assign(list, list + count);
        if (list) XFree(list);
        return found;
    }

    Window editorWindow() const
    {
        const std::vector<Window> found = children();
        // Returns 0 unless there is exactly one child, so both a missing editor and an extra one
        // show up as no window.
        return found.size() == 1 ? found[0] : 0;
    }

    PixelImage grab(Window source) const
    {
        // Ensures the server has handled this connection's earlier requests before the read.
        XSync(display, False);
        // ZPixmap with AllPlanes returns whole pixel values. The image's masks say where each
        // colour lies.
        XImage *image = XGetImage(display, source, 0, 0, kEditorWidth, kEditorHeight, AllPlanes, ZPixmap);
        PixelImage pixels(kEditorWidth, kEditorHeight);
        if (!image) return PixelImage();
        for (int y = 0; y < kEditorHeight; ++y) {
            for (int x = 0; x < kEditorWidth; ++x) {
                const unsigned long value = XGetPixel(image, x, y);
                // Rebuilt as 0x00RRGGBB whatever the visual's layout is.
                pixels.setPixel(x, y,
                                channelOf(value, image->red_mask) << 16 | channelOf(value, image->green_mask) << 8 |
                                    channelOf(value, image->blue_mask));
            }
        }
        XDestroyImage(image);
        return pixels;
    }

    // Real input, as the server delivers it to whatever window is there.
    void moveTo(Window inside, CPoint where)
    {
        int rootX = 0, rootY = 0;
        Window child = 0;
        // XTest moves the pointer in root-window coordinates, so the point is translated from the
        // given window first.
        XTranslateCoordinates(display, inside, DefaultRootWindow(display), where.x, where.y, &rootX, &rootY, &child);
        // Screen -1 means the current screen. CurrentTime means no delay.
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
        XSync(display, False);
    }
    void button(unsigned int number, bool down)
    {
        XTestFakeButtonEvent(display, number, down ? True : False, CurrentTime);
        // XSync sends the fake event now instead of leaving it in the output buffer.
        XSync(display, False);
    }
    void click(unsigned int number = Button1)
    {
        button(number, true);
        button(number, false);
    }
    void key(KeySym symbol, bool down)
    {
        // The keysym is mapped to a keycode under the current keyboard mapping.
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, CurrentTime);
        XSync(display, False);
    }
};

class X11EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveDisplay()) GTEST_SKIP() << "no X display";
        hostWindow = std::make_unique<HostWindow>();
        ASSERT_TRUE(hostWindow->ok());
        host = std::make_unique<testhost::TestHost>();
        ASSERT_NE(host->effect(), nullptr);
        ERect *size = nullptr;
        // The editor reports its size before it is opened, and that size must be the same as the
        // constants the grabs use.
        ASSERT_EQ(host->dispatch(effEditGetRect, 0, 0, &size), 1);
        ASSERT_EQ(size->right - size->left, kEditorWidth);
        ASSERT_EQ(size->bottom - size->top, kEditorHeight);
        ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, hostWindow->parentHandle()), 1);
        editor = hostWindow->editorWindow();
        // The editor must be the host window's only child.
        ASSERT_NE(editor, 0u) << "no child window in the host's window";
        host->dispatch(effEditIdle);
    }

    void TearDown() override
    {
        if (host) host->dispatch(effEditClose);
    }

    // Input travels through the server to the plug-in's own connection:
    // idle as a host does until it has arrived (the sanitizer builds on a
    // busy machine may take a while).
    template <class Condition> bool idleUntil(Condition done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            host->dispatch(effEditIdle);
            // The condition is checked after each idle, so input that has arrived is handled
            // before the check.
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    ::testing::AssertionResult matchesOffscreen()
    {
        // One idle lets the editor show the host's latest values.
        host->dispatch(effEditIdle);
        return samePicture(hostWindow->grab(editor),
                           offscreenEditorPicture([&](int index) { return host->getParameter(index); }));
    }

    std::unique_ptr<HostWindow> hostWindow;
    std::unique_ptr<testhost::TestHost> host;
    Window editor = 0;
};

// Ignores every input event: the wheel and key handlers return false. It records the union of
// exposed areas, so a test can check what the window exposed.
class NullSink : public FrameEventSink {
public:
    void onMouseDown(CPoint, int) override {}
    void onMouseMoved(CPoint, int) override {}
    void onMouseUp(CPoint, int) override {}
    bool onWheel(CPoint, float, int) override { return false; }
    bool onKeyDown(const KeyEvent &) override { return false; }
    bool onKeyUp(const KeyEvent &) override { return false; }
    void onExpose(const CRect &area) override { exposed = exposed.unionWith(area); }
    CRect exposed;
};

} // namespace

TEST_F(X11EditorTest, ShowsTheOffscreenPictureInTheHostWindow)
{
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(hostWindow->display, editor, &attributes));
    EXPECT_EQ(attributes.width, kEditorWidth);
    EXPECT_EQ(attributes.height, kEditorHeight);
    // IsViewable requires that the window and all its ancestors are mapped.
    EXPECT_EQ(attributes.map_state, IsViewable);

    EXPECT_TRUE(matchesOffscreen());
    EXPECT_TRUE(writePng(screenshotPath("editor-x11.png"), hostWindow->grab(editor)));

    // Changes from the host show at the next idle.
    host->setParameter(0, 1.0f);
    host->setParameter(9, 0.3f);
    host->setParameter(40, 0.6f);
    host->setParameter(33, 0.25f);
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(X11EditorTest, RepaintsWhatTheServerLost)
{
    ASSERT_TRUE(matchesOffscreen());
    // Scribble over the editor from another client, then report it lost.
    GC gc = XCreateGC(hostWindow->display, editor, 0, nullptr);
    XSetForeground(hostWindow->display, gc, WhitePixel(hostWindow->display, DefaultScreen(hostWindow->display)));
    XFillRectangle(hostWindow->display, editor, gc, 100, 100, 300, 200);
    XFreeGC(hostWindow->display, gc);
    // With exposures True, XClearArea clears the rectangle and has the server send an Expose for
    // it, which the editor must answer by repainting.
    XClearArea(hostWindow->display, editor, 100, 100, 300, 200, True);
    XSync(hostWindow->display, False);
    // Built once, since the host's values stay unchanged while waiting.
    const PixelImage expected = offscreenEditorPicture([&](int index) { return host->getParameter(index); });
    // The window is grabbed again on each idle until the repaint has arrived.
    EXPECT_TRUE(idleUntil([&] { return samePicture(hostWindow->grab(editor), expected); }));
}

TEST_F(X11EditorTest, ClickOnTheMiddleThirdOfTypeOneSelectsTheTriangle)
{
    host->setParameter(0, 0.0f);
    host->clearRequests();
    // y 56 lies in the middle third (48..64) of the stated span.
    hostWindow->moveTo(editor, CPoint(72, 56)); // TYPE1: 48..96 x 32..80
    hostWindow->click();
    // Waits for the whole gesture, since real input reaches the plug-in through the server.
    ASSERT_TRUE(idleUntil([&] { return editEnded(*host, 0); }));
    expectHostGesture(*host, 0, {0.5f});
    EXPECT_EQ(host->getParameter(0), 0.5f);
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(X11EditorTest, DraggingAttackFollowsThePointerAroundTheKnob)
{
    const CRect attack(360, 456, 392, 488);
    // Built on the same rectangle so that valueFromPoint computes the expected value with the
    // knob's own geometry. Only its geometry is used here.
    const CAnimKnob geometry(attack, nullptr, 9, nullptr, CPoint());
    host->clearRequests();
    hostWindow->moveTo(editor, attack.center());
    hostWindow->button(Button1, true);
    // Straight up, then right of the knob and past the window's edge: the
    // grab keeps the drag ours wherever the pointer goes.
    const CPoint path[] = {CPoint(376, 430), CPoint(430, 472), CPoint(700, 472)};
    std::vector<float> expected;
    for (const CPoint &where : path) {
        hostWindow->moveTo(editor, where);
        // Each value starts from the previous expected value, or 0 for the first point.
        const float value = geometry.valueFromPoint(where, expected.empty() ? 0.0f : expected.back());
        // Waits until the plug-in has applied exactly this value.
        ASSERT_TRUE(idleUntil([&] { return host->getParameter(9) == value; })) << where.x << ", " << where.y;
        // Repeats are skipped, so expected holds the distinct values that the gesture must carry.
        if (expected.empty() || expected.back() != value) expected.push_back(value);
    }
    hostWindow->button(Button1, false);
    ASSERT_TRUE(idleUntil([&] { return editEnded(*host, 9); }));
    expectHostGesture(*host, 9, expected);
    EXPECT_GT(expected.back(), 0.8f);
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(X11EditorTest, AltSwitchesTheDragToLinear)
{
    const CPoint attack(376, 472);
    host->setParameter(9, 0.2f);
    host->clearRequests();
    hostWindow->moveTo(editor, attack);
    // Alt is down at button-down and released before any motion, so the linear mode chosen at the
    // press must last for the whole drag.
    hostWindow->key(XK_Alt_L, true);
    hostWindow->button(Button1, true);
    hostWindow->key(XK_Alt_L, false);
    // 200 pixels cover the whole range; right and up both increase.
    hostWindow->moveTo(editor, CPoint(attack.x + 30, attack.y - 10));
    ASSERT_TRUE(idleUntil([&] { return host->getParameter(9) != 0.2f; }));
    hostWindow->button(Button1, false);
    ASSERT_TRUE(idleUntil([&] { return editEnded(*host, 9); }));
    expectHostGesture(*host, 9, {0.4f}, 1e-6f);
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(X11EditorTest, WheelAndArrowKeysStepAKnob)
{
    const CPoint detune(208, 56); // DETUNE1
    host->setParameter(3, 0.5f);
    hostWindow->moveTo(editor, detune);
    host->clearRequests();
    // Button 4, one wheel step: 0.5 becomes 0.6.
    hostWindow->click(4); // one step away from the user
    ASSERT_TRUE(idleUntil([&] { return editEnded(*host, 3); }));
    expectHostGesture(*host, 3, {0.6f});
    EXPECT_TRUE(matchesOffscreen());

    // A click gives the editor the keyboard; Shift makes the step fine.
    host->clearRequests();
    // A plain click with no motion makes a gesture with no values, and it gives the editor
    // keyboard focus.
    hostWindow->click();
    ASSERT_TRUE(idleUntil([&] { return editEnded(*host, 3); }));
    expectHostGesture(*host, 3, {});
    host->clearRequests();
    // Shift+Left is the fine step: 0.6 - 0.01 = 0.59.
    hostWindow->key(XK_Shift_L, true);
    hostWindow->key(XK_Left, true);
    hostWindow->key(XK_Left, false);
    hostWindow->key(XK_Shift_L, false);
    ASSERT_TRUE(idleUntil([&] { return editEnded(*host, 3); }));
    expectHostGesture(*host, 3, {0.59f}, 1e-5f);
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(X11EditorTest, ControlClickResetsAKnob)
{
    const CPoint master(648, 472);
    host->setParameter(14, 0.9f);
    host->clearRequests();
    hostWindow->moveTo(editor, master);
    // Control is held around the click, which resets MASTER from 0.9 to 0.5.
    hostWindow->key(XK_Control_L, true);
    hostWindow->click();
    hostWindow->key(XK_Control_L, false);
    ASSERT_TRUE(idleUntil([&] { return editEnded(*host, 14); }));
    expectHostGesture(*host, 14, {0.5f});
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(X11EditorTest, TwoInstancesKeepTheirOwnWindows)
{
    // x 760 places the second window beside the first, which ends at 40 + 680 = 720.
    HostWindow secondWindow(760, 30);
    ASSERT_TRUE(secondWindow.ok());
    testhost::TestHost second;
    ASSERT_EQ(second.dispatch(effEditOpen, 0, 0, secondWindow.parentHandle()), 1);
    const Window secondEditor = secondWindow.editorWindow();
    ASSERT_NE(secondEditor, 0u);
    second.dispatch(effEditIdle);

    host->setParameter(4, 0.0f);
    second.setParameter(4, 0.0f);
    secondWindow.moveTo(secondEditor, CPoint(72, 140)); // TYPE2, bottom third
    secondWindow.click();
    // idleUntil idles only the first host, so the condition idles the second instance itself.
    ASSERT_TRUE(idleUntil([&] {
        second.dispatch(effEditIdle);
        return second.getParameter(4) == 1.0f;
    }));
    EXPECT_EQ(host->getParameter(4), 0.0f);
    EXPECT_TRUE(matchesOffscreen());

    second.dispatch(effEditClose);
    // Closing the second instance removes only its own editor window, and the first instance keeps
    // drawing.
    EXPECT_TRUE(secondWindow.children().empty());
    host->setParameter(2, 0.75f);
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(X11EditorTest, OpensAndClosesWhileTheMetersMove)
{
    host->dispatch(effEditClose);
    ASSERT_TRUE(hostWindow->children().empty());
    // The baseline is taken with no editor open.
    const int filesBefore = openFileCount();

    {
        MovingMeters meters(*host);
        for (int round = 0; round < 100; ++round) {
            ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, hostWindow->parentHandle()), 1);
            ASSERT_EQ(hostWindow->children().size(), 1u);
            host->dispatch(effEditIdle);
            host->dispatch(effEditIdle);
            host->dispatch(effEditClose);
        }
    }

    EXPECT_TRUE(hostWindow->children().empty());
    // Equal counts show that each close released what its open acquired.
    EXPECT_EQ(openFileCount(), filesBefore) << "display connections or memory segments left open";
    ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, hostWindow->parentHandle()), 1);
    editor = hostWindow->editorWindow();
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(X11EditorTest, SurvivesAHostThatDestroysItsWindowFirst)
{
    // Destroying the parent destroys the editor window with it on the server. The idles and the
    // close that follow must cope with that.
    XDestroyWindow(hostWindow->display, hostWindow->window);
    XSync(hostWindow->display, False);
    hostWindow->window = 0;
    host->dispatch(effEditIdle);
    host->setParameter(9, 0.2f);
    host->dispatch(effEditIdle);
    host->dispatch(effEditClose);
    // A parent id that names no window: the editor still opens, offscreen.
    EXPECT_EQ(host->dispatch(effEditOpen, 0, 0, reinterpret_cast<void *>(0x7ffff1ul)), 1);
    host->dispatch(effEditIdle);
}

TEST(X11Window, SharedMemoryAndPlainImagesShowTheSamePixels)
{
    if (!haveDisplay()) GTEST_SKIP() << "no X display";
    PixelImage pattern(kEditorWidth, kEditorHeight);
    for (int y = 0; y < kEditorHeight; ++y)
        for (int x = 0; x < kEditorWidth; ++x)
            pattern.setPixel(x, y, static_cast<uint32_t>((x * 7) << 16 | (y * 3) << 8 | ((x ^ y) & 0xff)) & 0xffffff);
    for (bool argb : {false, true}) {
        HostWindow hostWindow(40, 30, argb);
        // Skipped only when a 32-bit visual was asked for and the display opened but no window
        // could be made.
        if (argb && hostWindow.display && !hostWindow.ok()) continue; // no 32-bit visual here
        ASSERT_TRUE(hostWindow.ok());
        for (bool sharedMemory : {true, false}) {
            NullSink sink;
            // Shared memory can only be asked for, so the test checks usesSharedMemory only when
            // it asked for none.
            auto window = X11Window::create(hostWindow.window, kEditorWidth, kEditorHeight, sink, {sharedMemory});
            ASSERT_NE(window, nullptr);
            if (!sharedMemory) {
                EXPECT_FALSE(window->usesSharedMemory());
            }
            const char *path = window->usesSharedMemory() ? "shared memory" : "XPutImage";
            window->backingStore().copyFrom(pattern, pattern.bounds(), CPoint());
            // Two parts, as the frame presents only what changed.
            window->present(CRect(0, 0, kEditorWidth, 200));
            window->present(CRect(0, 200, kEditorWidth, kEditorHeight));
            EXPECT_TRUE(samePicture(hostWindow.grab(window->windowId()), pattern)) << path << ", argb " << argb;
            if (argb) {
                XImage *raw = XGetImage(hostWindow.display, window->windowId(), 0, 0, kEditorWidth, kEditorHeight,
                                        AllPlanes, ZPixmap);
                ASSERT_NE(raw, nullptr);
                // The top byte of a 32-bit visual's pixel must be opaque 0xff, or a compositor
                // would show the desktop through. One point is checked in each half.
                EXPECT_EQ(XGetPixel(raw, 10, 10) >> 24, 0xffu) << path << ": see-through under a compositor";
                EXPECT_EQ(XGetPixel(raw, 600, 500) >> 24, 0xffu) << path;
                XDestroyImage(raw);
            }
            // Mapping the window exposed all of it.
            window->pollEvents();
            EXPECT_EQ(sink.exposed, CRect(0, 0, kEditorWidth, kEditorHeight));
        }
    }
    HostWindow hostWindow;
    NullSink sink;
    // create must return nullptr when the parent id names no window.
    EXPECT_EQ(X11Window::create(0x7ffff1ul, kEditorWidth, kEditorHeight, sink, {}), nullptr);
}
