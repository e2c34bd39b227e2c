/*
 * Runs the editor's X11 child window over a display connection of its own. create opens the
 * connection, retrying while the server is busy. Connection::open then builds the window, a
 * graphics context and an XImage, using shared memory when it can and a plain image otherwise.
 * present converts the changed region of the backing store into that image, uploads it and waits
 * for the server. pollEvents drains the queue, folds runs of motion into one, and has
 * Connection::handle turn each event into a call on the sink. Every server call runs under an
 * ErrorTrap, so a failure becomes a count in Connection::errors.
 */
#include "toolkit/x11_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Xlib reports errors to one process-wide handler whose default ends the
// process. A window the host destroyed before closing us, a parent id that
// is no window, or a server that cannot share memory must cost us the
// window, never the host; so every call on our connection runs inside a
// trap that counts our errors and passes everyone else's on. All of this
// happens on the user-interface thread.
struct TrappedConnection {
    // The connection whose errors this entry counts; errors points at the counter to increase,
    // which must outlive the ErrorTrap that pushed the entry.
    Display *display;
    int *errors;
};

// Traps may nest. A trap opened beyond this depth stays inactive, and its errors are counted by an
// outer trap on the same display or passed on.
constexpr int kMaxTrapDepth = 8;
TrappedConnection trappedConnections[kMaxTrapDepth];
int trapDepth = 0;
// The handler that was installed when the outermost trap began. It is restored when that trap ends
// and is called for errors on any display that no trap covers.
XErrorHandler handlerOutsideTraps = nullptr;

int countTrappedError(Display *display, XErrorEvent *error)
{
    // Searches innermost first, so with nested traps on one display the newest counter receives
    // the error.
    for (int i = trapDepth - 1; i >= 0; --i) {
        if (trappedConnections[i].display == display) {
            ++*trappedConnections[i].errors;
            return 0;
        }
    }
    // Errors from other connections, such as the host's, go to the handler that was there before;
    // if there was none they are dropped.
    return handlerOutsideTraps ? handlerOutsideTraps(display, error) : 0;
}

class ErrorTrap {
public:
    ErrorTrap(Display *display, int &errors) : active(trapDepth < kMaxTrapDepth)
    {
        if (!active) return;
        // Only the outermost trap swaps the process handler, so countTrappedError is never saved
        // as its own predecessor.
        if (trapDepth == 0) handlerOutsideTraps = XSetErrorHandler(countTrappedError);
        trappedConnections[trapDepth++] = {display, &errors};
    }
    ~ErrorTrap()
    {
        if (!active) return;
        if (--trapDepth == 0) XSetErrorHandler(handlerOutsideTraps);
    }
    ErrorTrap(const ErrorTrap &) = delete;
    ErrorTrap &operator=(const ErrorTrap &) = delete;

private:
    bool active;
};

struct NamedKeyRow {
    KeySym keysym;
    NamedKey named;
};

// The keys our controls answer to; every other key goes by its character.
constexpr NamedKeyRow kNamedKeys[] = {
    {XK_Left, NamedKey::left},      {XK_Up, NamedKey::up},        {XK_Right, NamedKey::right},
    {XK_Down, NamedKey::down},      {XK_KP_Left, NamedKey::left}, {XK_KP_Up, NamedKey::up},
    {XK_KP_Right, NamedKey::right}, {XK_KP_Down, NamedKey::down},
};

struct ButtonRow {
    unsigned int button;
    unsigned int stateMask;
    int bit;
};

constexpr ButtonRow kButtons[] = {
    {Button1, Button1Mask, kLButton},
    {Button2, Button2Mask, kMButton},
    {Button3, Button3Mask, kRButton},
};

// Wheel steps arrive as presses of buttons 4 (away from the user) and 5.
constexpr unsigned int kWheelAway = 4;
constexpr unsigned int kWheelToward = 5;

// Maps X modifier state to the toolkit's bits, with Mod1 taken as Alt.
int modifierBits(unsigned int state)
{
    return ((state & ShiftMask) ? kShift : 0) | ((state & ControlMask) ? kControl : 0) |
           ((state & Mod1Mask) ? kAlt : 0);
}

// Adds held mouse buttons to the modifier bits; for example, Button1Mask|ShiftMask gives
// kLButton|kShift.
int buttonBits(unsigned int state)
{
    int bits = modifierBits(state);
    for (const ButtonRow &row : kButtons)
        if (state & row.stateMask) bits |= row.bit;
    return bits;
}

// Returns zero for any button outside kButtons, which callers use to ignore wheel and extra
// buttons.
int bitOfButton(unsigned int button)
{
    for (const ButtonRow &row : kButtons)
        if (row.button == button) return row.bit;
    return 0;
}

KeyEvent keyEventOf(XKeyEvent &event)
{
    char text[8] = {};
    KeySym keysym = NoSymbol;
    // Passing sizeof text - 1 keeps the zeroed last byte as a terminator. A keysym listed in
    // kNamedKeys wins; otherwise only a one-byte result becomes the character, so empty or
    // multi-byte lookups yield a key with neither.
    const int length = XLookupString(&event, text, sizeof text - 1, &keysym, nullptr);
    KeyEvent key;
    key.modifiers = modifierBits(event.state);
    for (const NamedKeyRow &row : kNamedKeys)
        if (row.keysym == keysym) key.named = row.named;
    if (key.named == NamedKey::none && length == 1) key.character = static_cast<unsigned char>(text[0]);
    return key;
}

struct ChannelLayout {
    int shift = 0;
    int bits = 0;
};

// Finds where a channel mask sits and how wide it is. For example, 0x00ff00 gives shift 8 and bits
// 8, and 0xf800 gives shift 11 and bits 5. A zero mask yields shift 0 and bits 0.
ChannelLayout layoutOf(unsigned long mask)
{
    ChannelLayout layout;
    if (mask == 0) return layout;
    while (!(mask & 1ul)) {
        mask >>= 1;
        ++layout.shift;
    }
    while (mask & 1ul) {
        mask >>= 1;
        ++layout.bits;
    }
    return layout;
}

// Rescales an 8-bit value to the channel width with rounding, then moves it into place. For 5 bits
// top is 31, so 255 maps to 31 and 128 maps to (3968+127)/255 = 16.
unsigned long scaleChannel(uint32_t value8, const ChannelLayout &layout)
{
    const unsigned long top = (1ul << layout.bits) - 1;
    return ((value8 * top + 127) / 255) << layout.shift;
}

// A server busy accepting other clients refuses a connection for a moment
// (EAGAIN) rather than queueing it; a few tries ride that out.
Display *openDisplay()
{
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Cleared first so that an EAGAIN left over from earlier code cannot make a different
        // failure look worth retrying.
        errno = 0;
        if (Display *display = XOpenDisplay(nullptr)) return display;
        if (errno != EAGAIN) return nullptr;
        // Waits 1, 1, 2, 2, 4, 4, 8 and 8 ms after successive refusals, about 30 ms in all, before
        // giving up.
        std::this_thread::sleep_for(std::chrono::milliseconds(1 << attempt / 2));
    }
    return nullptr;
}

} // namespace

// Holds every server object tied to one display connection. X11Window owns it, and its destructor
// frees what open created, whether open finished or stopped partway.
struct X11Window::Connection {
    ~Connection();
    bool open(Window parent, int width, int height, const Options &options);
    bool createSharedImage(int width, int height);
    bool createPlainImage(int width, int height);
    // The image whose pixels live in our shared segment: the segment is ours
    // to detach, not Xlib's to free.
    void releaseSharedImage();
    void copyPixels(const PixelImage &source, const CRect &region);
    void handle(XEvent &event, FrameEventSink &sink);

    Display *display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual *visual = nullptr;
    int depth = 0;
    XImage *image = nullptr;
    XShmSegmentInfo segment{};
    bool sharedImage = false;
    // Pixels already in the server's 32-bit 0x00RRGGBB layout.
    bool sameLayout = false;
    // Set in every pixel: the alpha bits of a 32-bit visual, so that a
    // compositing host does not see through the editor.
    unsigned long opaqueBits = 0;
    ChannelLayout red, green, blue;
    // The window went away under us (the host destroyed its parent).
    bool lost = false;
    // Server errors counted by traps on this display. open and createSharedImage compare it before
    // and after their requests to detect failure.
    int errors = 0;
    // The pointer position from the latest event or query; it is returned unchanged once the
    // window is lost.
    CPoint lastPointer;
};

X11Window::Connection::~Connection()
{
    if (!display) return;
    {
        ErrorTrap trap(display, errors);
        if (image && sharedImage) {
            // The server detaches first, and XSync waits for that before the segment is unmapped
            // on our side.
            XShmDetach(display, &segment);
            XSync(display, False);
            releaseSharedImage();
        } else if (image) {
            XDestroyImage(image);
        }
        if (gc) XFreeGC(display, gc);
        // A window the host has already destroyed is not destroyed a second time.
        if (window && !lost) XDestroyWindow(display, window);
        // Flushes the frees so their errors reach this trap rather than the outer handler after
        // the connection closes.
        XSync(display, False);
        XCloseDisplay(display);
    }
}

bool X11Window::Connection::open(Window parent, int width, int height, const Options &options)
{
    // All of open runs under one trap, including creating the image. A bad parent id or a failed
    // request ends it with false, and the Connection's destructor frees whatever was made.
    ErrorTrap trap(display, errors);
    XWindowAttributes parentAttributes;
    if (!XGetWindowAttributes(display, parent, &parentAttributes) || errors) return false;

    XSetWindowAttributes attributes{};
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | StructureNotifyMask;
    // No background: the server never clears what we drew, so no flicker.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                           CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWBackPixmap | CWBitGravity,
                           &attributes);
    XWindowAttributes own;
    if (!window || !XGetWindowAttributes(display, window, &own) || errors) return false;
    visual = own.visual;
    depth = own.depth;
    // Only visuals with fixed channel masks are accepted, since every pixel is built from those
    // masks.
    if (visual->c_class != TrueColor && visual->c_class != DirectColor) return false;
    // On a 32-bit visual the top-byte bits that no colour mask uses are alpha. Masks 0xff0000,
    // 0x00ff00 and 0x0000ff give opaqueBits 0xff000000.
    if (depth == 32) opaqueBits = 0xff000000ul & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
    red = layoutOf(visual->red_mask);
    green = layoutOf(visual->green_mask);
    blue = layoutOf(visual->blue_mask);

    gc = XCreateGC(display, window, 0, nullptr);
    // Shared memory is tried first when the options allow it, then a plain client-side image.
    if (!(options.sharedMemory && createSharedImage(width, height)) && !createPlainImage(width, height)) return false;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Direct row copies need a little-endian host and 32-bit LSBFirst pixels with 8-bit channels
    // at the same positions as the backing store. In any other case sameLayout stays false and
    // every pixel goes through XPutPixel.
    sameLayout = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && visual->red_mask == 0xff0000ul &&
                 visual->green_mask == 0x00ff00ul && visual->blue_mask == 0x0000fful;
#endif
    XMapWindow(display, window);
    // Waits for the server so that errors from creating and mapping the window are counted before
    // the result is decided.
    XSync(display, False);
    return errors == 0;
}

bool X11Window::Connection::createSharedImage(int width, int height)
{
    if (!XShmQueryExtension(display)) return false;
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return false;
    segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    // A failed shmget is folded into shmat's own failure value, so one check below handles both.
    void *address = segment.shmid < 0 ? reinterpret_cast<void *>(-1) : shmat(segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
        // The image has no pixel buffer yet, so only its structure is freed.
        XDestroyImage(image);
        image = nullptr;
        return false;
    }
    segment.shmaddr = image->data = static_cast<char *>(address);
    segment.readOnly = False;
    const int errorsBefore = errors;
    const bool attached = XShmAttach(display, &segment);
    // Forces an asynchronous attach error to arrive now, so the comparison below sees it.
    XSync(display, False);
    // The segment goes away by itself once both sides have let go of it.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached || errors != errorsBefore) {
        // A server on another machine cannot see our memory.
        errors = errorsBefore;
        releaseSharedImage();
        return false;
    }
    sharedImage = true;
    return true;
}

void X11Window::Connection::releaseSharedImage()
{
    // Clearing data stops XDestroyImage from freeing shared memory it did not allocate; shmdt then
    // unmaps our side.
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
    shmdt(segment.shmaddr);
}

bool X11Window::Connection::createPlainImage(int width, int height)
{
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image) return false;
    // XDestroyImage frees the pixels with free.
    image->data = static_cast<char *>(std::calloc(static_cast<size_t>(image->bytes_per_line), image->height));
    return image->data != nullptr;
}

// Converts rows of the 0x00RRGGBB backing store into the image. region has already been clipped to
// the backing bounds by present.
void X11Window::Connection::copyPixels(const PixelImage &source, const CRect &region)
{
    for (int y = region.top; y < region.bottom; ++y) {
        const uint32_t *from = source.row(y) + region.left;
        if (sameLayout) {
            char *to = image->data + static_cast<size_t>(y) * image->bytes_per_line + region.left * 4;
            if (!opaqueBits) {
                // Without alpha bits a whole row is copied in one memcpy.
                std::memcpy(to, from, static_cast<size_t>(region.width()) * 4);
                continue;
            }
            const auto opaque = static_cast<uint32_t>(opaqueBits);
            for (int x = 0; x < region.width(); ++x) {
                // The alpha bits are ORed into each pixel, which is then copied into the char
                // buffer with memcpy.
                const uint32_t pixel = from[x] | opaque;
                std::memcpy(to + 4 * x, &pixel, 4);
            }
            continue;
        }
        // Every other layout builds each pixel from the three scaled channels and lets XPutPixel
        // store it at the image's depth and byte order.
        for (int x = region.left; x < region.right; ++x, ++from) {
            const uint32_t pixel = *from;
            XPutPixel(image, x, y,
                      opaqueBits | scaleChannel((pixel >> 16) & 0xff, red) | scaleChannel((pixel >> 8) & 0xff, green) |
                          scaleChannel(pixel & 0xff, blue));
        }
    }
}

void X11Window::Connection::handle(XEvent &event, FrameEventSink &sink)
{
    switch (event.type) {
    case ButtonPress: {
        const XButtonEvent &press = event.xbutton;
        const CPoint where(press.x, press.y);
        lastPointer = where;
        // The release that pairs with a wheel press is ignored, because bitOfButton returns zero
        // for buttons 4 and 5.
        if (press.button == kWheelAway || press.button == kWheelToward) {
            sink.onWheel(where, press.button == kWheelAway ? 1.0f : -1.0f, buttonBits(press.state));
            return;
        }
        const int pressed = bitOfButton(press.button);
        if (!pressed) return;
        // Keys go to the window the user last clicked, as with any control.
        XSetInputFocus(display, window, RevertToParent, press.time);
        // press.state is the state just before this press, so the pressed button's bit is added.
        sink.onMouseDown(where, buttonBits(press.state) | pressed);
        return;
    }
    case ButtonRelease: {
        const XButtonEvent &release = event.xbutton;
        const int released = bitOfButton(release.button);
        if (!released) return;
        lastPointer = CPoint(release.x, release.y);
        // release.state still includes the released button, so its bit is removed; the sink sees
        // only the buttons still held.
        sink.onMouseUp(lastPointer, buttonBits(release.state) & ~released);
        return;
    }
    case MotionNotify:
        lastPointer = CPoint(event.xmotion.x, event.xmotion.y);
        sink.onMouseMoved(lastPointer, buttonBits(event.xmotion.state));
        return;
    case KeyPress:
    case KeyRelease: {
        const KeyEvent key = keyEventOf(event.xkey);
        if (event.type == KeyPress)
            sink.onKeyDown(key);
        else
            sink.onKeyUp(key);
        return;
    }
    case Expose: {
        const XExposeEvent &exposed = event.xexpose;
        sink.onExpose(CRect(exposed.x, exposed.y, exposed.x + exposed.width, exposed.y + exposed.height));
        return;
    }
    case DestroyNotify:
        // Once lost is set, present, pollEvents and getMousePosition stop using the window, and
        // the destructor skips XDestroyWindow.
        if (event.xdestroywindow.window == window) lost = true;
        return;
    default: return;
    }
}

X11Window::X11Window(int width, int height, FrameEventSink &sink, std::unique_ptr<Connection> connection)
    : PlatformWindow(width, height), sink(sink), connection(std::move(connection))
{
}

X11Window::~X11Window() = default;

std::unique_ptr<X11Window> X11Window::create(unsigned long parent, int width, int height, FrameEventSink &sink,
                                             Options options)
{
    // Bad arguments are rejected before any connection is opened.
    if (parent == 0 || width <= 0 || height <= 0) return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = openDisplay();
    // When open fails, the Connection's destructor releases what was made and closes the display.
    if (!connection->display || !connection->open(parent, width, height, options)) return nullptr;
    return std::unique_ptr<X11Window>(new X11Window(width, height, sink, std::move(connection)));
}

void X11Window::present(const CRect &area)
{
    Connection &c = *connection;
    // Clipped to the backing store, so an area that lies partly outside uploads only its inside
    // part.
    const CRect region = area.intersection(backing.bounds());
    if (region.isEmpty() || c.lost) return;
    c.copyPixels(backing, region);
    ErrorTrap trap(c.display, c.errors);
    const unsigned width = static_cast<unsigned>(region.width());
    const unsigned height = static_cast<unsigned>(region.height());
    // The final False asks the server for no completion event; the XSync below does the waiting
    // instead.
    if (c.sharedImage)
        XShmPutImage(c.display, c.window, c.gc, c.image, region.left, region.top, region.left, region.top, width,
                     height, False);
    else
        XPutImage(c.display, c.window, c.gc, c.image, region.left, region.top, region.left, region.top, width, height);
    // The server has read the pixels when this returns: the shared image
    // may be written again, and what we drew is on screen.
    XSync(c.display, False);
}

void X11Window::pollEvents()
{
    Connection &c = *connection;
    ErrorTrap trap(c.display, c.errors);
    // Stops as soon as a DestroyNotify marks the window lost, leaving any later events unread.
    while (!c.lost && XPending(c.display) > 0) {
        XEvent event;
        XNextEvent(c.display, &event);
        // Of a run of moves only the last matters: the knob follows the
        // pointer, and the frame draws once per idle anyway.
        while (event.type == MotionNotify && XEventsQueued(c.display, QueuedAlready) > 0) {
            XEvent next;
            XPeekEvent(c.display, &next);
            if (next.type != MotionNotify) break;
            XNextEvent(c.display, &event);
        }
        c.handle(event, sink);
    }
}

CPoint X11Window::getMousePosition() const
{
    Connection &c = *connection;
    // After the window is gone, the last known position is returned.
    if (c.lost) return c.lastPointer;
    ErrorTrap trap(c.display, c.errors);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int state = 0;
    // When the query fails, for example with the pointer on another screen, lastPointer keeps its
    // previous value.
    if (XQueryPointer(c.display, c.window, &root, &child, &rootX, &rootY, &x, &y, &state)) c.lastPointer = CPoint(x, y);
    return c.lastPointer;
}

unsigned long X11Window::windowId() const
{
    return connection->window;
}

bool X11Window::usesSharedMemory() const
{
    return connection->sharedImage;
}
