// The Windows plug-in's editor in real Win32 windows (under wine and Xvfb in
// `make test`): a host window of our own, the editor opened in it through
// the DLL's dispatcher, messages pumped, the window's pixels read back and
// compared with the offscreen picture of the same state, and mouse, wheel
// and key messages that must reach the host as automation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/test_host.h"
#include "tests/window_test_support.h"

#include <windows.h>

namespace {

// Matched as a prefix with rfind(prefix, 0), so the rest of the class name may vary.
constexpr char kEditorClassPrefix[] = "ChiptopiaK77SEditor";

// Under wine the windows need an X display; real Windows always has one.
bool haveDisplay()
{
    // Only wine exports wine_get_version from ntdll. Finding it means the windows need an X
    // display named in DISPLAY.
    const bool underWine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    const char *display = std::getenv("DISPLAY");
    return !underWine || (display && *display);
}

void pumpMessages()
{
    MSG message;
    // Dispatches every message queued for this thread without waiting, and returns once the queue
    // is empty.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

LPARAM pointParameter(int x, int y)
{
    // x goes in the low word and y in the high word, as mouse messages carry them. The cast
    // through short keeps a negative coordinate as a 16-bit two's complement value, so -5 becomes
    // 0xFFFB and unpacks as -5 again.
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

// A host's top-level window.
class HostWindow {
public:
    HostWindow(int x = 40, int y = 30)
    {
        // A function-local static, so the class is registered once per process and later windows
        // reuse the atom.
        static const ATOM hostClass = [] {
            WNDCLASSEXA windowClass{};
            windowClass.cbSize = sizeof windowClass;
            // DefWindowProcA does the default handling, and the host window adds nothing of its
            // own.
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.hInstance = GetModuleHandleA(nullptr);
            windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
            windowClass.lpszClassName = "K77STestHostWindow";
            return RegisterClassExA(&windowClass);
        }();
        // A popup has no frame, so its client area is exactly the editor's size. WS_CLIPCHILDREN
        // keeps the black background from painting over the editor child.
        window = CreateWindowExA(0, MAKEINTATOM(hostClass), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y,
                                 kEditorWidth, kEditorHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        // Creation messages are handled before any editor is opened in the window.
        pumpMessages();
    }
    ~HostWindow()
    {
        // window is null when a test has already destroyed it.
        if (window) DestroyWindow(window);
        pumpMessages();
    }
    HostWindow(const HostWindow &) = delete;
    HostWindow &operator=(const HostWindow &) = delete;

    // The first child in z-order. The tests rely on the editor being the host window's only child.
    HWND editorWindow() const { return GetWindow(window, GW_CHILD); }

    HWND window = nullptr;
};

PixelImage grab(HWND source)
{
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = kEditorWidth;
    // A negative height makes the DIB top-down, so row 0 is the top row, as in PixelImage.
    format.bmiHeader.biHeight = -kEditorHeight;
    format.bmiHeader.biPlanes = 1;
    // With BI_RGB at 32 bits, each pixel read as a little-endian uint32_t is 0xXXRRGGBB.
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    HDC memory = CreateCompatibleDC(nullptr);
    void *bits = nullptr;
    HBITMAP copy = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, copy);
    HDC screen = GetDC(source);
    BitBlt(memory, 0, 0, kEditorWidth, kEditorHeight, screen, 0, 0, SRCCOPY);
    ReleaseDC(source, screen);
    // GdiFlush ensures the BitBlt has finished writing into bits before the loop reads them.
    GdiFlush();
    PixelImage pixels(kEditorWidth, kEditorHeight);
    const auto *rows = static_cast<const uint32_t *>(bits);
    for (int y = 0; y < kEditorHeight; ++y)
        for (int x = 0; x < kEditorWidth; ++x)
            pixels.setPixel(x, y, rows[static_cast<size_t>(y) * kEditorWidth + x] & 0xffffff);
    // The old bitmap is selected back in before the copy is deleted, because a bitmap still
    // selected into a DC cannot be deleted.
    SelectObject(memory, previous);
    DeleteObject(copy);
    DeleteDC(memory);
    return pixels;
}

class Win32EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also skips the test body, but TearDown still runs.
        if (!haveDisplay()) GTEST_SKIP() << "no X display for wine";
        hostWindow = std::make_unique<HostWindow>();
        ASSERT_NE(hostWindow->window, nullptr);
        host = std::make_unique<testhost::TestHost>();
        ASSERT_NE(host->effect(), nullptr);
        // Opening must return 1 and create the editor as a child of the host window.
        ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, hostWindow->window), 1);
        editor = hostWindow->editorWindow();
        ASSERT_NE(editor, nullptr) << "no child window in the host's window";
        // This idle lets the editor paint before any test reads its pixels.
        idle();
    }

    void TearDown() override
    {
        // host may be null if SetUp was skipped before creating it.
        if (host) host->dispatch(effEditClose);
    }

    void idle()
    {
        pumpMessages();
        // Pumping first delivers posted input before the editor's idle. Pumping again handles
        // anything the idle queued.
        host->dispatch(effEditIdle);
        pumpMessages();
    }

    // System input arrives through the message queue: pump and idle as a
    // host does until one whole gesture has reached the host.
    void idleUntilGestureEnds()
    {
        const DWORD start = GetTickCount();
        // Gives up after 10 seconds. Unsigned DWORD subtraction stays correct across GetTickCount
        // wraparound. On timeout the function simply returns, and the expectations that follow
        // report what did arrive.
        while (GetTickCount() - start < 10000) {
            idle();
            const std::vector<vsthost::HostRequest> seen = hostEdits(*host);
            if (!seen.empty() && seen.back().opcode == audioMasterEndEdit) return;
            Sleep(2);
        }
    }

    void post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // PostMessage bypasses system input, so the message arrives as given, with its position in
        // the editor's client coordinates.
        PostMessageA(editor, message, wParam, lParam);
        idle();
    }

    ::testing::AssertionResult matchesOffscreen()
    {
        idle();
        // The reference picture is drawn from the host's current parameter values.
        return samePicture(grab(editor), offscreenEditorPicture([&](int index) { return host->getParameter(index); }));
    }

    std::unique_ptr<HostWindow> hostWindow;
    std::unique_ptr<testhost::TestHost> host;
    HWND editor = nullptr;
};

std::string classNameOf(HWND window)
{
    char name[128] = {};
    // GetClassNameA truncates to the buffer: at most 127 characters plus the terminator.
    GetClassNameA(window, name, sizeof name);
    return name;
}

} // namespace

TEST_F(Win32EditorTest, ShowsTheOffscreenPictureInTheHostWindow)
{
    RECT client;
    ASSERT_TRUE(GetClientRect(editor, &client));
    EXPECT_EQ(client.right - client.left, kEditorWidth);
    EXPECT_EQ(client.bottom - client.top, kEditorHeight);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(GetParent(editor), hostWindow->window);
    // The window class belongs to the plug-in's module.
    EXPECT_EQ(classNameOf(editor).rfind(kEditorClassPrefix, 0), 0u) << classNameOf(editor);
    // The class's module handle must be the plug-in DLL loaded in this process, which shows the
    // DLL registered the class.
    EXPECT_EQ(reinterpret_cast<HMODULE>(GetClassLongPtrA(editor, GCLP_HMODULE)), GetModuleHandleA("ChiptopiaK77S.dll"));

    EXPECT_TRUE(matchesOffscreen());
    // The screenshot name depends on pointer size, so 32- and 64-bit builds each keep their own.
    EXPECT_TRUE(writePng(screenshotPath(sizeof(void *) == 8 ? "editor-win64.png" : "editor-win32.png"), grab(editor)));

    // matchesOffscreen idles first, so the editor shows these host-side changes before the grab.
    host->setParameter(0, 1.0f);
    host->setParameter(9, 0.3f);
    host->setParameter(40, 0.6f);
    EXPECT_TRUE(matchesOffscreen());

    // Covered and uncovered: WM_PAINT puts the picture back.
    InvalidateRect(editor, nullptr, FALSE);
    UpdateWindow(editor);
    // After a forced repaint, two grabs in a row must agree, and they must still match the
    // reference.
    EXPECT_TRUE(samePicture(grab(editor), grab(editor)));
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(Win32EditorTest, ClickOnTheMiddleThirdOfTypeOneSelectsTheTriangle)
{
    host->setParameter(0, 0.0f);
    host->clearRequests();
    // In TYPE1, which spans y 32..80, y 56 falls in the middle third. One click there gives a
    // gesture with the single value 0.5.
    post(WM_LBUTTONDOWN, MK_LBUTTON, pointParameter(72, 56));
    post(WM_LBUTTONUP, 0, pointParameter(72, 56));
    expectHostGesture(*host, 0, {0.5f});
    EXPECT_EQ(host->getParameter(0), 0.5f);
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(Win32EditorTest, DragHoldsTheMouseUntilTheButtonGoesUp)
{
    host->clearRequests();
    post(WM_LBUTTONDOWN, MK_LBUTTON, pointParameter(376, 472)); // ATTACK
    // Button-down must give the editor the mouse capture, so that later moves reach it even
    // outside its rectangle.
    EXPECT_EQ(GetCapture(), editor);
    post(WM_MOUSEMOVE, MK_LBUTTON, pointParameter(376, 430));
    // x 720 lies past the editor's 680-pixel width.
    post(WM_MOUSEMOVE, MK_LBUTTON, pointParameter(720, 472)); // outside the window
    post(WM_LBUTTONUP, 0, pointParameter(720, 472));
    EXPECT_EQ(GetCapture(), nullptr);
    const std::vector<vsthost::HostRequest> seen = hostEdits(*host);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(seen.back().opcode, audioMasterEndEdit);
    // The last automate before the end-edit carries the final value, which must equal the stored
    // parameter.
    EXPECT_EQ(seen[seen.size() - 2].opt, host->getParameter(9));
    EXPECT_GT(host->getParameter(9), 0.8f);
    EXPECT_TRUE(matchesOffscreen());

    // A drag whose capture another window takes still ends its edit.
    host->clearRequests();
    post(WM_LBUTTONDOWN, MK_LBUTTON, pointParameter(376, 472));
    // Another window taking the capture sends the editor WM_CAPTURECHANGED. The editor must still
    // close its gesture, and with no automated values.
    SetCapture(hostWindow->window);
    ReleaseCapture();
    idle();
    expectHostGesture(*host, 9, {});
}

TEST_F(Win32EditorTest, WheelKeysAndControlClickStepAndResetKnobs)
{
    host->setParameter(3, 0.5f);
    POINT detune{208, 56}; // DETUNE1
    // WM_MOUSEWHEEL carries screen coordinates, unlike button messages, hence the conversion.
    ClientToScreen(editor, &detune);
    host->clearRequests();
    // One notch of WHEEL_DELTA steps DETUNE1 from 0.5 to 0.6.
    post(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), pointParameter(detune.x, detune.y));
    expectHostGesture(*host, 3, {0.6f});

    // Keys go to the knob under the pointer; Shift makes the step fine.
    SetCursorPos(detune.x, detune.y);
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit 0x80 marks Shift as down in this thread's keyboard state.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    host->clearRequests();
    post(WM_KEYDOWN, VK_LEFT, 1);
    // Shift is cleared after post has idled the editor, so later steps see it up again.
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    // A fine step moves 0.6 down by 0.01 to 0.59. The tolerance of 1e-5 covers float rounding.
    expectHostGesture(*host, 3, {0.59f}, 1e-5f);

    host->setParameter(14, 0.9f); // MASTER
    host->clearRequests();
    // MK_CONTROL in wParam makes this a Control-click, which resets MASTER from 0.9 to 0.5.
    post(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, pointParameter(648, 472));
    post(WM_LBUTTONUP, MK_CONTROL, pointParameter(648, 472));
    expectHostGesture(*host, 14, {0.5f});
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(Win32EditorTest, SeveralInstancesShareTheWindowClassWhileAnyIsOpen)
{
    const std::string className = classNameOf(editor);
    HMODULE plugin = GetModuleHandleA("ChiptopiaK77S.dll");
    WNDCLASSEXA found{};
    found.cbSize = sizeof found;
    {
        HostWindow secondWindow(100, 60); // over the first: both fit on no screen
        testhost::TestHost second;
        ASSERT_EQ(second.dispatch(effEditOpen, 0, 0, secondWindow.window), 1);
        HWND secondEditor = secondWindow.editorWindow();
        ASSERT_NE(secondEditor, nullptr);
        EXPECT_EQ(classNameOf(secondEditor), className);

        second.setParameter(4, 0.0f);
        host->setParameter(4, 0.0f);
        // Posted to the second editor and pumped. Only the second instance is idled.
        PostMessageA(secondEditor, WM_LBUTTONDOWN, MK_LBUTTON, pointParameter(72, 140)); // TYPE2, bottom third
        PostMessageA(secondEditor, WM_LBUTTONUP, 0, pointParameter(72, 140));
        pumpMessages();
        second.dispatch(effEditIdle);
        // The bottom third of TYPE2 gives 1.0 in the second instance while the first keeps 0.0, so
        // each instance keeps its own state.
        EXPECT_EQ(second.getParameter(4), 1.0f);
        EXPECT_EQ(host->getParameter(4), 0.0f);

        // The first editor goes; the second still has its class.
        host->dispatch(effEditClose);
        // Closing one editor must not unregister the shared class while another editor still uses
        // it.
        EXPECT_TRUE(GetClassInfoExA(plugin, className.c_str(), &found));
        EXPECT_EQ(GetWindow(hostWindow->window, GW_CHILD), nullptr);
        second.setParameter(2, 0.75f);
        idle();
        second.dispatch(effEditIdle);
        EXPECT_TRUE(samePicture(grab(secondEditor),
                                offscreenEditorPicture([&](int index) { return second.getParameter(index); })));
        second.dispatch(effEditClose);
    }
    // Once the last editor has closed, the class must be unregistered.
    EXPECT_FALSE(GetClassInfoExA(plugin, className.c_str(), &found)) << "class left registered";

    ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, hostWindow->window), 1);
    // The old editor handle is gone after the close, so the new child is fetched.
    editor = hostWindow->editorWindow();
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(Win32EditorTest, OpensAndClosesWhileTheMetersMove)
{
    host->dispatch(effEditClose);
    {
        MovingMeters meters(*host);
        // One hundred open-and-close rounds run while the meters thread processes blocks at the
        // same time.
        for (int round = 0; round < 100; ++round) {
            ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, hostWindow->window), 1);
            ASSERT_NE(hostWindow->editorWindow(), nullptr);
            idle();
            host->dispatch(effEditClose);
            // Closing must destroy the child window before dispatch returns.
            ASSERT_EQ(hostWindow->editorWindow(), nullptr);
        }
    }
    ASSERT_EQ(host->dispatch(effEditOpen, 0, 0, hostWindow->window), 1);
    editor = hostWindow->editorWindow();
    EXPECT_TRUE(matchesOffscreen());
}

TEST_F(Win32EditorTest, SurvivesAHostThatDestroysItsWindowFirst)
{
    // Destroying the parent also destroys its child, so the editor's window is gone before
    // effEditClose arrives.
    DestroyWindow(hostWindow->window);
    hostWindow->window = nullptr;
    host->setParameter(9, 0.2f);
    idle();
    host->dispatch(effEditClose);
    // A parent that is no window: the editor still opens, offscreen.
    EXPECT_EQ(host->dispatch(effEditOpen, 0, 0, reinterpret_cast<void *>(0x7ffff1)), 1);
    idle();
}

TEST_F(Win32EditorTest, SystemMouseInputReachesTheHost)
{
    // Input through the system's queue, as a user's mouse gives it.
    auto send = [](DWORD mouseFlags, WORD key = 0, DWORD keyFlags = 0) {
        INPUT input{};
        if (mouseFlags) {
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = mouseFlags;
        } else {
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = keyFlags;
        }
        SendInput(1, &input, sizeof input);
    };
    auto pointAt = [&](int x, int y) {
        POINT where{x, y};
        // SetCursorPos takes screen coordinates.
        ClientToScreen(editor, &where);
        SetCursorPos(where.x, where.y);
        // Idling here lets the move be handled before the button arrives.
        idle();
    };
    host->setParameter(0, 0.0f);
    host->setParameter(14, 0.9f);
    host->clearRequests();
    pointAt(72, 56); // TYPE1, middle third
    // With no MOUSEEVENTF_MOVE flag, the button events act at the cursor position set above.
    send(MOUSEEVENTF_LEFTDOWN);
    send(MOUSEEVENTF_LEFTUP);
    idleUntilGestureEnds();
    expectHostGesture(*host, 0, {0.5f});

    host->clearRequests();
    pointAt(648, 472); // MASTER
    // Control goes down before the click and up after it, so it is held for both button events.
    send(0, VK_CONTROL);
    send(MOUSEEVENTF_LEFTDOWN);
    send(MOUSEEVENTF_LEFTUP);
    send(0, VK_CONTROL, KEYEVENTF_KEYUP);
    idleUntilGestureEnds();
    expectHostGesture(*host, 14, {0.5f});
    EXPECT_TRUE(matchesOffscreen());
}
