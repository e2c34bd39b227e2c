// Cost of the editor's idle, which hosts call many times a second: with
// nothing changed, with the two level meters moved (what a playing song
// does), and with every control moved (a full redraw). Measured offscreen
// and, when an X display is there, in a real X11 window, where presenting
// the changed pixels to the server is part of the cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "host/host_callback.h"
#include "params/parameter_table.h"
#include "plugin/VstXSynth.h"
#include "toolkit/platform_window.h"

#if defined(K77S_WITH_X11)
#include "tests/host/x11_host_window.h"
#endif

namespace {

enum class Backend { offscreen, x11 };

int dummyParent;

// One instance with its editor open and drawn once.
class OpenEditor {
public:
    explicit OpenEditor(Backend backend)
    {
        setOffscreenWindowsOnly(backend == Backend::offscreen);
        void *parent = &dummyParent;
#if defined(K77S_WITH_X11)
        if (backend == Backend::x11) {
            hostWindow = std::make_unique<X11HostWindow>(680, 528);
            if (!hostWindow->ok()) return;
            parent = hostWindow->parentHandle();
        }
#endif
        effect = new VstXSynth(vsthost::quietHost);
        record = effect->getAeffect();
        opened = record->dispatcher(record, effEditOpen, 0, 0, parent, 0.0f) == 1;
        idle();
    }
    ~OpenEditor()
    {
        if (!record) return;
        record->dispatcher(record, effEditClose, 0, 0, nullptr, 0.0f);
        record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    }

    bool ok() const
    {
        return opened;
    }
    void idle()
    {
        record->dispatcher(record, effEditIdle, 0, 0, nullptr, 0.0f);
    }
    void set(int index, float value)
    {
        record->setParameter(record, index, value);
    }

private:
#if defined(K77S_WITH_X11)
    std::unique_ptr<X11HostWindow> hostWindow;
#endif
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
