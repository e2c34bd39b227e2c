// Speed of a VST 2.4 plug-in file, driven through the test host:
//   k77s_speed compare OURS PEER [seconds]  ns per frame of a held note, both, and their ratio
//   k77s_speed startup PLUGIN               first and later instance, setProgram with the editor open
//   k77s_speed play PLUGIN WORKLOAD SECONDS  one workload (held, features, frames), for callgrind
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "bench/workloads.h"

namespace {

constexpr int kTimingRounds = 5;
constexpr int kLaterInstances = 50;
constexpr int kNumPrograms = 128;
constexpr int kProgramRounds = 20;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long framesOf(double seconds)
{
    return static_cast<long>(seconds * bench::kBenchRate);
}

std::unique_ptr<testhost::TestHost> openPlugin(const std::string &path)
{
    auto host = std::make_unique<testhost::TestHost>(path);
    // Older plug-ins export their entry point only under the name main.
    if (!host->effect() && host->module().entry("main"))
        host = std::make_unique<testhost::TestHost>(path, 2400, "main");
    if (!host->effect()) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        return nullptr;
    }
    bench::startInstance(*host);
    return host;
}

// CPU time per frame of one held-note run.
double heldNoteNanoseconds(testhost::TestHost &host, long frames)
{
    const double start = threadSeconds();
    const double checksum = bench::playWorkload(host, bench::Workload::heldNote, frames);
    const double elapsed = threadSeconds() - start;
    if (checksum != checksum) std::fprintf(stderr, "(NaN in the output)\n");
    return elapsed / static_cast<double>(frames) * 1e9;
}

int compare(const std::string &ours, const std::string &peer, double seconds)
{
    auto ourHost = openPlugin(ours);
    auto peerHost = openPlugin(peer);
    if (!ourHost || !peerHost) return 1;
    // Rounds alternate between the two, so that both see the same machine;
    // the fastest round of each counts.
    double ourBest = 1e300, peerBest = 1e300;
    const long frames = framesOf(seconds / kTimingRounds);
    for (int round = 0; round < kTimingRounds; ++round) {
        ourBest = std::min(ourBest, heldNoteNanoseconds(*ourHost, frames));
        peerBest = std::min(peerBest, heldNoteNanoseconds(*peerHost, frames));
    }
    std::printf("held note, ns/frame: ours %.2f  peer %.2f  peer/ours %.2f\n", ourBest, peerBest, peerBest / ourBest);
    return 0;
}

int startup(const std::string &path)
{
    // An offscreen editor: the window's pixels are not what is timed.
    unsetenv("DISPLAY");
    double start = wallSeconds();
    auto host = openPlugin(path);
    const double first = wallSeconds() - start;
    if (!host) return 1;

    start = wallSeconds();
    for (int count = 0; count < kLaterInstances; ++count) {
        AEffect *later = host->createInstance();
        if (!later) return 1;
        later->dispatcher(later, effOpen, 0, 0, nullptr, 0.0f);
        later->dispatcher(later, effClose, 0, 0, nullptr, 0.0f);
    }
    const double laterEach = (wallSeconds() - start) / kLaterInstances;

    static int parentWindow;
    host->dispatch(effEditOpen, 0, 0, &parentWindow);
    host->dispatch(effEditIdle);
    start = threadSeconds();
    for (int call = 0; call < kNumPrograms * kProgramRounds; ++call)
        host->dispatch(effSetProgram, 0, call % kNumPrograms);
    const double programEach = (threadSeconds() - start) / (kNumPrograms * kProgramRounds);
    host->dispatch(effEditClose);

    std::printf("first instance (load, entry point, open): %.3f ms\n", first * 1e3);
    std::printf("later instance (entry point, open, close): %.3f ms\n", laterEach * 1e3);
    std::printf("setProgram with the editor open: %.2f us\n", programEach * 1e6);
    return 0;
}

int play(const std::string &path, const std::string &name, double seconds)
{
    bench::Workload workload;
    if (!bench::parseWorkload(name, workload)) {
        std::fprintf(stderr, "unknown workload %s\n", name.c_str());
        return 2;
    }
    auto host = openPlugin(path);
    if (!host) return 1;
    const long frames = framesOf(seconds);
    const double checksum = bench::playWorkload(*host, workload, frames);
    std::printf("frames %ld checksum %.9g\n", bench::countedFrames(workload, frames), checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "compare" && argc >= 4) return compare(argv[2], argv[3], argc > 4 ? std::atof(argv[4]) : 10.0);
    if (command == "startup" && argc == 3) return startup(argv[2]);
    if (command == "play" && argc == 5) return play(argv[2], argv[3], std::atof(argv[4]));
    std::fprintf(stderr, "usage: k77s_speed compare OURS PEER [seconds] | startup PLUGIN | play PLUGIN "
                         "held|features|frames SECONDS\n");
    return 2;
}
