// Renders fixed scenarios through the built plug-in and writes the raw
// float output (left, right and both meters per frame), so that the Linux
// and Windows builds can be compared bit for bit.
//
//   engine_render_scenarios OUTPUT [PLUGIN]
//   engine_render_scenarios --compare FIRST SECOND
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "params/parameter_table.h"
#include "tests/host/key_classes.h"
#include "tests/host/test_host.h"

namespace {

// Recorder owns one TestHost loaded from the given plug-in path and collects what each render
// produces as a flat float list, in the order the scenarios call it.
class Recorder {
public:
    explicit Recorder(const std::string &plugin) : host(plugin) {}

    // False when the host could not load the plug-in; main checks this before a scenario plays,
    // since every other call goes through host.effect().
    bool ready() const { return host.effect() != nullptr; }

    void set(int keyClass, VstInt32 index, float value) { setKeyClass(host.effect(), keyClass, index, value); }
    void setAll(VstInt32 index, float value) { setAllKeyClasses(host.effect(), index, value); }
    // Each call appends two floats per frame (left then right) and then the two meter readings
    // once, so render(300, 128) adds 602 floats.
    void render(int frames, int blockSize = 256)
    {
        const testhost::StereoBuffer out = host.render(frames, blockSize);
        // The meters are read after the whole render, so each pair records their state at the end
        // of the call, not per frame.
        const float leftMeter = host.getParameter(kLeftLevelMonitor);
        const float rightMeter = host.getParameter(kRightLevelMonitor);
        for (size_t i = 0; i < out.left.size(); ++i) {
            samples.push_back(out.left[i]);
            samples.push_back(out.right[i]);
        }
        samples.push_back(leftMeter);
        samples.push_back(rightMeter);
    }

    testhost::TestHost host;
    std::vector<float> samples;
};

void playDefaults(Recorder &r)
{
    // Notes 0, 7, ..., 126 give 19 short notes; the velocity 1 + note % 127 runs from 1 to 127, so
    // none of them is zero.
    for (int note = 0; note < 128; note += 7) {
        r.host.noteOn(note, 1 + note % 127, note % 50);
        r.render(300, 128);
    }
    r.host.noteOn(60, 100);
    r.host.noteOn(64, 90, 40);
    r.render(2000);
    // 0 and 16383 are the two ends of the 14-bit MIDI pitch-bend range.
    r.host.pitchBend(0);
    r.render(1000);
    r.host.pitchBend(16383);
    // A note-on with velocity 0, which MIDI treats as a note-off; 123 is the MIDI controller for
    // all notes off.
    r.host.noteOn(60, 0);
    r.host.noteOff(64);
    r.render(1500);
    r.host.noteOn(72, 127);
    r.host.controller(123, 0);
    r.render(800);
}

void playWaveforms(Recorder &r)
{
    // Each key class gets its own mix of types, modes, pitches, balance, pan and master; k % 3 x
    // 0.5 cycles the types through 0, 0.5 and 1.
    for (int k = 0; k < kNumKeyClasses; ++k) {
        r.set(k, kType1, static_cast<float>(k % 3) * 0.5f);
        r.set(k, kMode1, static_cast<float>(k) / 11.0f);
        r.set(k, kType2, static_cast<float>((k + 1) % 3) * 0.5f);
        r.set(k, kMode2, static_cast<float>(11 - k) / 11.0f);
        r.set(k, kPitch1, static_cast<float>(k) / 12.0f);
        r.set(k, kDetune1, static_cast<float>(k) / 13.0f);
        r.set(k, kPitch2, 1.0f - static_cast<float>(k) / 14.0f);
        r.set(k, kBalance, static_cast<float>(k) / 11.0f);
        r.set(k, kPan, static_cast<float>(k) / 11.0f);
        r.set(k, kMaster, 0.3f + static_cast<float>(k) / 20.0f);
    }
    // Octaves 1, 4 and 7 give notes 12 up, 48 up and 84 up, so each key class is played once in
    // each of three registers.
    for (int octave = 1; octave < 10; octave += 3)
        for (int k = 0; k < kNumKeyClasses; ++k) {
            r.host.noteOn(octave * 12 + k, 60 + k * 5);
            r.render(700);
        }
}

void playEnvelopes(Recorder &r)
{
    r.setAll(kAttack, 0.02f);
    r.setAll(kDecay, 0.05f);
    r.setAll(kSustain, 0.6f);
    r.setAll(kRelease, 0.04f);
    r.set(3, kReverb, 1.0f);
    r.set(3, kReverbRatio, 0.9f);
    r.set(5, kEdge, 0.0f);
    r.set(7, kEdge, 1.0f);
    // Each note is held for 3000 frames and then released for 4000; notes 63, 65 and 67 fall in
    // key classes 3, 5 and 7 by note % 12, the classes that have the tail and edge settings.
    for (int note : {60, 63, 65, 67, 63}) {
        r.host.noteOn(note, 110);
        r.render(3000);
        r.host.noteOff(note);
        r.render(4000);
    }
    // Fast retriggers: note 63 comes back after 150 frames, and its note-on and note-off reach the
    // host together before the final render.
    r.host.noteOn(63, 127);
    r.render(100);
    r.host.noteOn(67, 127);
    r.render(50);
    r.host.noteOn(63, 127);
    r.host.noteOff(63);
    r.render(6000);
}

void playGlideAndBend(Recorder &r)
{
    r.setAll(kPort, 1.0f);
    r.setAll(kPortTime, 0.3f);
    r.set(2, kPortTime, 0.0f);
    r.host.dispatch(effSetProgram, 0, 20);
    r.host.setParameter(kRange, 0.6f);
    // Each bend is sent after a note's render, so it acts on the next note; note x 131 % 16384
    // stays inside the bend range, e.g. 110 gives 14410.
    for (int note : {24, 84, 50, 62, 110, 12}) {
        r.host.noteOn(note, 100);
        r.render(2500);
        r.host.pitchBend(note * 131 % 16384);
    }
}

void playModulations(Recorder &r)
{
    const struct {
        VstInt32 index;
        float value;
    } settings[] = {
        {kLfoType, 0.0f},  {kLfoDelay, 0.01f},  {kLfoSpeed, 0.8f},      {kModDetune, 0.5f}, {kDetuneDepth, 0.8f},
        {kModLevel, 1.0f}, {kLevelDepth, 0.1f}, {kModPan, 1.0f},        {kPanDepth, 0.7f},  {kModPitch, 1.0f},
        {kRepeat, 1.0f},   {kRepeatStep, 0.4f}, {kSequenceSpeed, 0.9f}, {kType2, 1.0f},     {kMode2, 0.0f},
    };
    // Every key class gets the same modulation setup; the note steps then take step % 9 / 8,
    // values from 0 to 1.
    for (const auto &setting : settings)
        r.setAll(setting.index, setting.value);
    for (int step = kFirstNoteStep; step <= kLastNoteStep; ++step)
        r.setAll(step, static_cast<float>(step % 9) / 8.0f);
    // Key classes 1 and 2 then differ, and key class 1 is changed again later while a note still
    // sounds.
    r.set(1, kLfoType, 0.3f);
    r.set(1, kModDetune, 1.0f);
    r.set(1, kDetuneDepth, 0.2f);
    r.set(2, kRepeat, 0.0f);
    for (int note : {60, 61, 62, 73}) {
        r.host.noteOn(note, 120);
        r.render(6000);
    }
    r.set(1, kRepeatStep, 0.05f);
    r.render(2000);
    r.set(1, kModPitch, 0.0f);
    r.render(1000);
    r.set(1, kModPitch, 1.0f);
    r.render(3000);
}

void playOtherRates(Recorder &r)
{
    // The rate carries over from one pass to the next; block sizes 97, 1 and 333 make renders that
    // do not fall on round block boundaries.
    for (float rate : {48000.0f, 22050.0f, 96000.0f}) {
        r.host.setSampleRate(rate);
        r.host.noteOn(57, 100, 33);
        r.render(3000, 97);
        r.host.noteOn(69, 100);
        r.render(2000, 1);
        r.host.noteOff(69);
        r.render(2000, 333);
    }
}

void playOutOfRangeValues(Recorder &r)
{
    // The i-th index goes to key class i % 12 with values[i % 5]; kPan (i = 6), for example, gets
    // 5.0 in key class 6.
    const VstInt32 indices[] = {kType1,       kMode1,      kPitch1,   kDetune1,     kBalance,
                                kSustain,     kPan,        kMaster,   kEdge,        kLfoSpeed,
                                kDetuneDepth, kLevelDepth, kPanDepth, kReverbRatio, kRepeatStep};
    const float values[] = {-2.0f, 5.0f, 1.0e6f, -1.0e6f, 1.5f};
    int i = 0;
    for (VstInt32 index : indices)
        r.set(i % 12, index, values[i % 5]), ++i;
    r.setAll(kModDetune, 0.5f);
    r.setAll(kModLevel, 1.0f);
    r.setAll(kModPan, 1.0f);
    for (int note = 40; note < 80; note += 5) {
        r.host.noteOn(note, 90);
        r.render(1200);
    }
}

struct Scenario {
    const char *name;
    void (*play)(Recorder &);
};

const Scenario kScenarios[] = {
    {"defaults", playDefaults},
    {"waveforms", playWaveforms},
    {"envelopes", playEnvelopes},
    {"glide and bend", playGlideAndBend},
    {"modulations", playModulations},
    {"other rates", playOtherRates},
    {"out-of-range values", playOutOfRangeValues},
};

// Returns an empty vector when the file cannot be opened, so a missing file looks the same as an
// empty one.
std::vector<unsigned char> readFile(const std::string &path)
{
    std::vector<unsigned char> bytes;
    if (FILE *file = std::fopen(testhost::nativePath(path).c_str(), "rb")) {
        unsigned char chunk[65536];
        size_t count;
        while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + count);
        std::fclose(file);
    }
    return bytes;
}

// Compares the two files in 4-byte steps, so -0 against 0 or differing NaN bits count as
// differences; on the first mismatch it prints the float index and both values.
int compare(const std::string &firstPath, const std::string &secondPath)
{
    const std::vector<unsigned char> first = readFile(firstPath), second = readFile(secondPath);
    // An empty first file is an error of its own; an empty second file ends at the length check.
    if (first.empty()) {
        std::printf("no output in %s\n", firstPath.c_str());
        return 1;
    }
    if (first.size() != second.size()) {
        std::printf("lengths differ: %zu and %zu bytes\n", first.size(), second.size());
        return 1;
    }
    for (size_t i = 0; i < first.size(); i += 4) {
        if (std::memcmp(&first[i], &second[i], 4) != 0) {
            float a, b;
            std::memcpy(&a, &first[i], 4);
            std::memcpy(&b, &second[i], 4);
            std::printf("first difference at float %zu: %.9g and %.9g\n", i / 4, a, b);
            return 1;
        }
    }
    std::printf("identical: %zu floats\n", first.size() / 4);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // --compare is taken only with exactly three arguments; in every other case argv[1] is the
    // output path.
    if (argc == 4 && std::strcmp(argv[1], "--compare") == 0) return compare(argv[2], argv[3]);
    if (argc < 2) {
        std::printf("usage: %s OUTPUT [PLUGIN] | --compare FIRST SECOND\n", argv[0]);
        return 2;
    }
    const std::string plugin = argc > 2 ? argv[2] : K77S_SCENARIO_PLUGIN;
    std::vector<float> all;
    for (const Scenario &scenario : kScenarios) {
        // A fresh Recorder for each scenario, so each one starts from a newly loaded plug-in and
        // no settings carry over; the file holds the scenarios one after another in table order.
        Recorder recorder(plugin);
        if (!recorder.ready()) {
            std::printf("cannot load %s\n", plugin.c_str());
            return 1;
        }
        scenario.play(recorder);
        std::printf("%s: %zu floats\n", scenario.name, recorder.samples.size());
        all.insert(all.end(), recorder.samples.begin(), recorder.samples.end());
    }
    FILE *file = std::fopen(testhost::nativePath(argv[1]).c_str(), "wb");
    // A failed open or a short write returns 1.
    if (!file || std::fwrite(all.data(), sizeof(float), all.size(), file) != all.size()) {
        std::printf("cannot write %s\n", argv[1]);
        return 1;
    }
    std::fclose(file);
    return 0;
}
