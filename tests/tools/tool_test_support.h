// Shared helpers of the k77s tests: scratch folders, files, running the
// built tool, and MIDI files made to order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tooltest {

// Paths compiled in by the build.
std::string toolPath();        // the k77s executable
std::string instrumentPath();  // ChiptopiaK77S.so
std::string clickPluginPath(); // the test instrument
std::string nullPluginPath();  // a plug-in whose entry point returns no effect
std::string examplesPath();    // the repository's examples/

// A fresh folder, removed with everything in it at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    std::string path(const std::string &name) const { return root + "/" + name; }
    std::vector<std::string> entries() const;

private:
    std::string root;
};

void writeFile(const std::string &path, const std::vector<uint8_t> &bytes);
void writeText(const std::string &path, const std::string &text);
std::vector<uint8_t> readFile(const std::string &path);
bool fileExists(const std::string &path);

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs k77s with the arguments (no shell), capturing both streams.
RunResult runTool(const std::vector<std::string> &args);

// A one-track song (format 0, 96 ticks per quarter, 120 bpm unless tempo
// events are given) with notes as (tick, note, length in ticks).
struct TestNote {
    uint64_t tick;
    int note;
    uint64_t length;
};
std::vector<uint8_t> songWithNotes(const std::vector<TestNote> &notes, uint64_t endTick = 0);

// Stereo audio of a WAV file, channel-major.
struct Audio {
    uint32_t rate = 0;
    std::vector<float> left, right;
};
Audio readWav(const std::string &path);

} // namespace tooltest
