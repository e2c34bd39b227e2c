// Cost of the editor's idle, which hosts call many times a second: with
// nothing changed, with the two level meters moved (what a playing song
// does), and with every control moved (a full redraw). Measured offscreen
// and, when an X display is there, in a real X11 window, where presenting
// the changed pixels to the server is part of the cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "host/host_callback.h"
#include "params/parameter_table.h"
#include "plugin/VstXSynth.h"
#include "toolkit/platform_window.h"

#if defined(K77S_WITH_X11)
#include <X11/Xlib.h>
#endif

namespace {

enum class Backend { offscreen, x11 };

// A host window on a display of its own, for the X11 runs.
class HostWindow {
public:
    HostWindow()
    {
#if defined(K77S_WITH_X11)
        const char *name = std::getenv("DISPLAY");
        if (!name || !*name) return;
        // A busy server refuses a connection now and then (EAGAIN).
        for (int attempt = 0; attempt < 20 && !display; ++attempt) {
            display = XOpenDisplay(nullptr);
            if (!display) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!display) return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 680, 528, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
#endif
    }
    ~HostWindow()
    {
#if defined(K77S_WITH_X11)
        if (!display) return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
#endif
    }
    void *parent() const
    {
        return reinterpret_cast<void *>(window);
    }
    bool ok() const
    {
        return window != 0;
    }

private:
#if defined(K77S_WITH_X11)
    Display *display = nullptr;
#endif
    unsigned long window = 0;
};

int dummyParent;

// One instance with its editor open and drawn once.
class OpenEditor {
public:
    explicit OpenEditor(Backend backend)
    {
        setOffscreenWindowsOnly(backend == Backend::offscreen);
        if (backend == Backend::x11) {
            hostWindow = std::make_unique<HostWindow>();
            if (!hostWindow->ok()) return;
        }
        effect = new VstXSynth(vsthost::quietHost);
        record = effect->getAeffect();
        void *parent = hostWindow ? hostWindow->parent() : &dummyParent;
        opened = record->dispatcher(record, effEditOpen, 0, 0, parent, 0.0f) == 1;
        idle();
    }
    ~OpenEditor()
    {
        if (!record) return;
        record->dispatcher(record, effEditClose, 0, 0, nullptr, 0.0f);
        record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    }

    bool ok() const { return opened; }
    void idle() { record->dispatcher(record, effEditIdle, 0, 0, nullptr, 0.0f); }
    void set(int index, float value) { record->setParameter(record, index, value); }

private:
    std::unique_ptr<HostWindow> hostWindow;
    VstXSynth *effect = nullptr;
    AEffect *record = nullptr;
    bool opened = false;
};

// What moves before each idle: nothing, the two meters, or every control.
enum class Moved { nothing, meters, everyControl };

void idleAfterChanges(benchmark::State &state, Backend backend, Moved moved)
{
    OpenEditor editor(backend);
    if (!editor.ok()) return state.SkipWithError("no editor window");
    // Alternating between two values makes every moved control draw anew.
    bool high = false;
    for (auto _ : state) {
        high = !high;
        if (moved == Moved::meters) {
            editor.set(kLeftLevelMonitor, high ? 0.9f : 0.2f);
            editor.set(kRightLevelMonitor, high ? 0.8f : 0.1f);
        } else if (moved == Moved::everyControl) {
            for (int index = 0; index < kFirstUnused; ++index)
                editor.set(index, high ? 0.85f : 0.15f);
        }
        editor.idle();
    }
}

} // namespace

BENCHMARK_CAPTURE(idleAfterChanges, offscreen_unchanged, Backend::offscreen, Moved::nothing);
BENCHMARK_CAPTURE(idleAfterChanges, offscreen_meters, Backend::offscreen, Moved::meters);
BENCHMARK_CAPTURE(idleAfterChanges, offscreen_every_control, Backend::offscreen, Moved::everyControl);
#if defined(K77S_WITH_X11)
BENCHMARK_CAPTURE(idleAfterChanges, x11_unchanged, Backend::x11, Moved::nothing);
BENCHMARK_CAPTURE(idleAfterChanges, x11_meters, Backend::x11, Moved::meters);
BENCHMARK_CAPTURE(idleAfterChanges, x11_every_control, Backend::x11, Moved::everyControl);
#endif

BENCHMARK_MAIN();
