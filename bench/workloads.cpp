/*
 * Plays benchmark workloads through a test host and folds the audio into a checksum. startInstance
 * opens the effect at kBenchRate and kBenchBlock and switches it on. playWorkload then builds a
 * Player over the host and renders an uncounted run-in before the counted blocks, striking notes
 * on a fixed schedule. countedFrames picks the block size by the same rule as playWorkload, so the
 * two must change together.
 */
#include "bench/workloads.h"

#include <vector>

namespace bench {

namespace {

constexpr int kHeldNote = 60;
constexpr int kVelocity = 100;
// 86 blocks of 512 frames, 0.998 s at 44100 Hz; with one-frame blocks the restrike interval is the
// same 44032 frames.
constexpr long kRestrikeFrames = 44032; // about a second, a whole number of blocks
// Not counted: 10240 frames in 512-frame blocks, but only 20 frames in single-frame blocks.
constexpr int kRunInBlocks = 20;

struct Setting {
    VstInt32 index;
    float value;
};

// Parameter indices as the host knows them.
const Setting kEveryFeature[] = {
    {0, 0.5f},  {1, 0.6f},  {4, 1.0f},  {5, 0.0f},  {19, 1.0f},             // triangle and noise, long edge
    {20, 0.5f}, {21, 0.0f}, {22, 0.6f},                                     // triangle LFO at once
    {25, 0.5f}, {26, 0.8f}, {27, 1.0f}, {28, 0.2f}, {29, 1.0f}, {30, 0.9f}, // detune, level, pan by LFO
    {23, 1.0f}, {32, 1.0f}, {33, 0.5f}, {34, 0.7f},                         // sequence of 16 steps
    {16, 1.0f}, {15, 0.5f},                                                 // glide
};
constexpr int kFirstNoteStep = 35;
constexpr int kLastNoteStep = 66;
constexpr int kNumKeyClasses = 12;
const int kCrossFadeNotes[2] = {48, 67}; // two key classes, two octaves
constexpr int kCrossFadeBlocks = 2;

void setEveryFeature(testhost::TestHost &host)
{
    // Each of the 12 programs is selected before its parameters are written, so all of them get
    // the same settings; program 0 is selected again at the end.
    for (int program = 0; program < kNumKeyClasses; ++program) {
        host.dispatch(effSetProgram, 0, program);
        for (const Setting &setting : kEveryFeature)
            host.setParameter(setting.index, setting.value);
        // Spreads the step values over 0 to 1 in 24ths: step 35 gives 245 % 25 = 20, so 20/24 ≈
        // 0.83, and step 36 gives 2/24 ≈ 0.08.
        for (int step = kFirstNoteStep; step <= kLastNoteStep; ++step)
            host.setParameter(step, static_cast<float>((step * 7) % 25) / 24.0f);
    }
    host.dispatch(effSetProgram, 0, 0);
}

struct Player {
    explicit Player(testhost::TestHost &host, int blockSize)
        : host(host), blockSize(blockSize), left(static_cast<size_t>(blockSize)), right(static_cast<size_t>(blockSize))
    {
    }
    void strike(int note)
    {
        host.noteOn(note, kVelocity);
        host.sendEvents();
    }
    void block()
    {
        host.processBlock(left.data(), right.data(), blockSize);
        // One sample per channel from every block goes into the checksum, so every render feeds
        // the result; a NaN read here makes the checksum NaN.
        checksum += static_cast<double>(left[0]) + static_cast<double>(right[static_cast<size_t>(blockSize) - 1]);
    }

    testhost::TestHost &host;
    int blockSize;
    std::vector<float> left, right;
    double checksum = 0.0;
};

} // namespace

// On an unknown name, workload is left as it was.
bool parseWorkload(const std::string &name, Workload &workload)
{
    if (name == "held")
        workload = Workload::heldNote;
    else if (name == "features")
        workload = Workload::everyFeature;
    else if (name == "frames")
        workload = Workload::singleFrames;
    else
        return false;
    return true;
}

void startInstance(testhost::TestHost &host)
{
    host.dispatch(effOpen);
    host.setSampleRate(kBenchRate);
    host.dispatch(effSetBlockSize, 0, kBenchBlock);
    host.dispatch(effMainsChanged, 0, 1);
}

long countedFrames(Workload workload, long frames)
{
    const int blockSize = workload == Workload::singleFrames ? 1 : kBenchBlock;
    // Rounds down to whole blocks: 44100 frames give 86 × 512 = 44032 in 512-frame blocks, and all
    // 44100 in single frames.
    return frames / blockSize * blockSize;
}

double playWorkload(testhost::TestHost &host, Workload workload, long frames)
{
    const int blockSize = workload == Workload::singleFrames ? 1 : kBenchBlock;
    Player player(host, blockSize);
    const long blocks = frames / blockSize;
    if (workload == Workload::everyFeature) {
        setEveryFeature(host);
        int next = 0;
        // Negative block numbers are the run-in. C++ remainder truncates toward zero, so -20, -18
        // … 0 all strike, and next++ & 1 alternates between 48 and 67.
        for (long block = -kRunInBlocks; block < blocks; ++block) {
            if (block % kCrossFadeBlocks == 0) player.strike(kCrossFadeNotes[next++ & 1]);
            player.block();
        }
        return player.checksum;
    }
    const long restrikeBlocks = kRestrikeFrames / blockSize;
    player.strike(kHeldNote);
    for (long block = 0; block < kRunInBlocks; ++block)
        player.block();
    for (long block = 0; block < blocks; ++block) {
        // Block 0 strikes again, so the counted part starts on a fresh note.
        if (block % restrikeBlocks == 0) player.strike(kHeldNote);
        player.block();
    }
    return player.checksum;
}

} // namespace bench
