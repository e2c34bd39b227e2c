// Nanoseconds per rendered frame, with the meters the render loop stores
// through the effect, and the cost of instances and program changes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine_tables.h"
#include "host/host_callback.h"
#include "params/parameter_table.h"
#include "plugin/VstXSynth.h"
#include "tests/host/engine_rig.h"
#include "tests/host/key_classes.h"
#include "toolkit/platform_window.h"
#include "vst/midi_event.h"

namespace {

constexpr int kBlock = 512;

struct Player {
    Player() : synth(new VstXSynth(vsthost::quietHost)), left(kBlock), right(kBlock) {}

    void midi(unsigned char status, unsigned char data1, unsigned char data2)
    {
        SingleEventList single(makeMidiEvent(status, data1, data2));
        synth->processEvents(&single.list);
    }
    void render(int frames)
    {
        float *outputs[2] = {left.data(), right.data()};
        synth->processReplacing(nullptr, outputs, frames);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    AEffect *effect() { return synth->getAeffect(); }

    std::unique_ptr<VstXSynth> synth;
    std::vector<float> left, right;
};

void reportPerFrame(benchmark::State &state, int framesPerIteration)
{
    // Seconds per frame; printed with its prefix, "n" for nanoseconds.
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * framesPerIteration,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The first instance also builds the process-wide tables; run first.
void BM_InstanceCreationFirst(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<VstXSynth> synth(new VstXSynth(vsthost::quietHost));
        benchmark::DoNotOptimize(synth.get());
    }
}
BENCHMARK(BM_InstanceCreationFirst)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InstanceCreationLater(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<VstXSynth> synth(new VstXSynth(vsthost::quietHost));
        benchmark::DoNotOptimize(synth.get());
    }
}
BENCHMARK(BM_InstanceCreationLater)->Unit(benchmark::kMicrosecond);

void BM_EngineTableBuild(benchmark::State &state)
{
    std::unique_ptr<EngineTables> tables(new EngineTables);
    for (auto _ : state) {
        buildEngineTables(*tables);
        benchmark::DoNotOptimize(tables->gridLevel);
    }
}
BENCHMARK(BM_EngineTableBuild)->Unit(benchmark::kMillisecond);

// With the window open too: it reads the new values at its next idle.
void BM_SetProgram(benchmark::State &state, bool editorOpen)
{
    Player player;
    static int parent;
    setOffscreenWindowsOnly(true);
    if (editorOpen) player.synth->getEditor()->open(&parent);
    VstInt32 program = 0;
    for (auto _ : state) {
        player.synth->setProgram(program);
        program = (program + 1) & 127;
    }
    player.synth->getEditor()->close();
}
BENCHMARK_CAPTURE(BM_SetProgram, editor_closed, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetProgram, editor_open, true)->Unit(benchmark::kMicrosecond);

void BM_HeldNoteAtDefaults(benchmark::State &state)
{
    Player player;
    player.midi(0x90, 60, 100);
    player.render(kBlock); // past the attack and decay
    for (auto _ : state)
        player.render(kBlock);
    reportPerFrame(state, kBlock);
}
BENCHMARK(BM_HeldNoteAtDefaults);

// The engine on its own, without the plug-in around it, to tell the engine's
// share from the rest.
void BM_HeldNoteEngineAlone(benchmark::State &state)
{
    EngineRig rig;
    rig.noteOn(60, 100);
    std::vector<float> left(kBlock), right(kBlock);
    float *outputs[2] = {left.data(), right.data()};
    rig.engine.processReplacing(outputs, kBlock);
    for (auto _ : state) {
        rig.engine.processReplacing(outputs, kBlock);
        benchmark::DoNotOptimize(left.data());
    }
    reportPerFrame(state, kBlock);
}
BENCHMARK(BM_HeldNoteEngineAlone);

void BM_TwoVoicesCrossFading(benchmark::State &state)
{
    Player player;
    setAllKeyClasses(player.effect(), kEdge, 1.0f); // a 441-sample fade
    constexpr int kFrames = 256;                    // a new note before the old one's fade ends
    unsigned char note = 60;
    player.midi(0x90, note, 100);
    player.render(kFrames);
    for (auto _ : state) {
        note = note == 60 ? 64 : 60;
        player.midi(0x90, note, 100);
        player.render(kFrames);
    }
    reportPerFrame(state, kFrames);
}
BENCHMARK(BM_TwoVoicesCrossFading);

void BM_EveryFeatureOn(benchmark::State &state)
{
    Player player;
    const struct {
        VstInt32 index;
        float value;
    } settings[] = {
        {kType1, 0.5f},         {kMode1, 0.6f},     {kType2, 1.0f},       {kMode2, 0.0f},    {kBalance, 0.4f},
        {kAttack, 0.0f},        {kReverb, 1.0f},    {kPort, 1.0f},        {kPortTime, 1.0f}, {kLfoType, 0.5f},
        {kLfoSpeed, 0.7f},      {kModDetune, 0.5f}, {kDetuneDepth, 0.9f}, {kModLevel, 1.0f}, {kLevelDepth, 0.2f},
        {kModPan, 1.0f},        {kPanDepth, 1.0f},  {kModPitch, 1.0f},    {kRepeat, 1.0f},   {kRepeatStep, 1.0f},
        {kSequenceSpeed, 0.8f},
    };
    for (const auto &setting : settings)
        setAllKeyClasses(player.effect(), setting.index, setting.value);
    for (int step = kFirstNoteStep; step <= kLastNoteStep; ++step)
        setAllKeyClasses(player.effect(), step, static_cast<float>(step % 7) / 6.0f);
    player.midi(0xE0, 0, 80); // a little bend up
    player.midi(0x90, 60, 100);
    player.midi(0x90, 72, 100); // glides an octave for a second, and the first fades
    player.render(kBlock);
    for (auto _ : state)
        player.render(kBlock);
    reportPerFrame(state, kBlock);
}
BENCHMARK(BM_EveryFeatureOn);

} // namespace

BENCHMARK_MAIN();
