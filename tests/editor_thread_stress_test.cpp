// The window opened, drawn and closed, and programs changed, on the
// user-interface thread while the audio thread renders and moves the level
// meters: the audio thread only stores values, and the window reads them at
// idle. Run under the thread sanitizer, any unordered access fails the test.
#include <atomic>
#include <thread>

#include "tests/editor_fixture.h"

TEST(EditorThreads, CloseIsSafeAgainstMeterUpdatesFromTheAudioThread)
{
    EditorInstance instance;
    instance.dispatch(effMainsChanged, 0, 1);
    std::atomic<bool> userInterfaceDone{false};
    std::atomic<long> audioBlocks{0};

    std::thread audio([&] {
        float level = 0.0f;
        while (!userInterfaceDone.load(std::memory_order_relaxed)) {
            instance.render(64);
            // Meters stored as fast as the render loop could store them.
            for (int frame = 0; frame < 64; ++frame) {
                level = level > 1.0f ? 0.0f : level + 0.013f;
                instance.setParameter(69, level);
                instance.setParameter(70, 1.0f - level);
            }
            audioBlocks.fetch_add(1, std::memory_order_relaxed);
        }
    });

    for (int cycle = 0; cycle < 60; ++cycle) {
        ASSERT_TRUE(instance.open());
        instance.idle();
        instance.dispatch(effSetProgram, 0, cycle % 16);
        instance.setParameter(9, (cycle % 10) / 10.0f);
        instance.idle();
        // A gesture in the window while the meters move.
        const CPoint knob = EditorInstance::centreOf(14);
        instance.window().injectHover(knob);
        instance.window().injectWheel(knob, 1.0f);
        instance.close();
        instance.dispatch(effSetProgram, 0, (cycle + 1) % 16);
        instance.idle();
    }
    userInterfaceDone = true;
    audio.join();
    EXPECT_GT(audioBlocks.load(), 0);
}
