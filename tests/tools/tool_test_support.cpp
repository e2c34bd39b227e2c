/*
 * Gives the tool tests their fixtures: build-time paths, a temporary folder that empties and
 * removes itself, whole-file reads and writes, a runner for the built tool, a MIDI song made from
 * a note list, and a WAV reader. runTool sends the child's stdout and stderr to temporary files
 * rather than pipes, so a child that writes a lot never blocks on a full pipe. The files are read
 * back only after waitpid has returned.
 */
#include "tests/tools/tool_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sndfile.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/midi_writer.h"

// Declared so that posix_spawn can hand the test's own environment to the child.
extern char **environ;

namespace tooltest {

std::string toolPath()
{
    // Each accessor returns a string literal that the build defines as a macro, so this file
    // compiles only when all five are defined.
    return K77S_TOOL_PATH;
}
std::string instrumentPath()
{
    return K77S_INSTRUMENT_PATH;
}
std::string clickPluginPath()
{
    return K77S_CLICK_PLUGIN_PATH;
}
std::string nullPluginPath()
{
    return K77S_NULL_PLUGIN_PATH;
}
std::string examplesPath()
{
    return K77S_EXAMPLES_PATH;
}

ScratchDir::ScratchDir()
{
    // mkdtemp overwrites the trailing X's in place, so the pattern must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/k77s-test-XXXXXX";
    // Throws rather than leaving root empty, because an empty root would make path("x") yield
    // "/x".
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    root = pattern;
}

ScratchDir::~ScratchDir()
{
    // Each entry is unlinked first, because rmdir succeeds only on an empty folder. Errors are
    // ignored.
    for (const std::string &name : entries())
        unlink(path(name).c_str());
    rmdir(root.c_str());
}

std::vector<std::string> ScratchDir::entries() const
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
    if (DIR *dir = opendir(root.c_str())) {
        while (dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

void writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    // Binary mode writes the bytes unchanged, with no newline translation.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

void writeText(const std::string &path, const std::string &text)
{
    // The text's bytes are copied as they are, with no terminator added.
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator reads every byte up to end-of-file without skipping whitespace. A
    // missing file gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string &path)
{
    struct stat info {};
    // True for anything stat can reach, folders included.
    return stat(path.c_str(), &info) == 0;
}

namespace {

std::string drain(int fd)
{
    std::string text;
    char buffer[4096];
    // The loop ends when read returns 0 at end-of-file or a negative value on error. Whatever was
    // read before that is kept.
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    return text;
}

} // namespace

RunResult runTool(const std::vector<std::string> &args)
{
    char outName[] = "/tmp/k77s-out-XXXXXX";
    char errName[] = "/tmp/k77s-err-XXXXXX";
    // mkstemp creates and opens each file and returns its descriptor. The names are kept for the
    // unlink at the end.
    int outFd = mkstemp(outName);
    int errFd = mkstemp(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptors 1 and 2 become copies of the temporary files. The parent keeps its
    // own descriptors open so that it can read the files back.
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    // argv[0] is the tool's path, which posix_spawn also uses as the program to run. There is no
    // PATH search and no shell, so each argument reaches the tool verbatim.
    std::vector<std::string> all = {toolPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // argv points into the strings held by all, which therefore must outlive the spawn.
    for (std::string &arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    RunResult result;
    // If spawning fails, exitCode keeps its default of -1 and both streams come back as whatever
    // the empty files hold.
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal is reported the way shells report it, as 128 plus the signal
        // number; SIGKILL (9), for example, gives 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The child wrote through file offsets it shared with these descriptors, so the offsets now
    // sit at the end. Rewinding lets drain read from the start.
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    result.out = drain(outFd);
    result.err = drain(errFd);
    close(outFd);
    close(errFd);
    unlink(outName);
    unlink(errName);
    return result;
}

std::vector<uint8_t> songWithNotes(const std::vector<TestNote> &notes, uint64_t endTick)
{
    struct Edge {
        uint64_t tick;
        bool on;
        int note;
    };
    // Each note becomes two edges: a note-on at its tick and a note-off at tick + length.
    std::vector<Edge> edges;
    for (const TestNote &n : notes) {
        edges.push_back({n.tick, true, n.note});
        edges.push_back({n.tick + n.length, false, n.note});
    }
    // Edges are sorted by tick, and at equal ticks note-offs come before note-ons. A note ending
    // where another note of the same pitch begins is therefore released before it is struck again.
    // For example, (0,60,96) and (96,60,96) give on@0, off@96, on@96, off@192. stable_sort keeps
    // the input order among edges that are otherwise equal.
    std::stable_sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        return !a.on && b.on;
    });
    k77s::MidiTrackWriter track;
    // Because the edges are sorted, last ends as the latest edge tick.
    uint64_t last = 0;
    for (const Edge &e : edges) {
        if (e.on)
            track.noteOn(e.tick, 0, e.note, 100);
        else
            track.noteOff(e.tick, 0, e.note);
        last = e.tick;
    }
    // End of track comes at the later of the last edge and endTick, so endTick can lengthen the
    // song but never cut it short. A single note (0,60,96) with endTick 0 ends at 96.
    track.endOfTrack(std::max(last, endTick));
    return k77s::midiFileBytes(0, 96, {track});
}

Audio readWav(const std::string &path)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(path.c_str(), SFM_READ, &info);
    Audio audio;
    // An unreadable file gives rate 0 and no samples.
    if (!file) return audio;
    audio.rate = uint32_t(info.samplerate);
    // libsndfile delivers interleaved frames, one sample per channel in each frame.
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    for (sf_count_t i = 0; i < info.frames; ++i) {
        audio.left.push_back(frames[size_t(i) * size_t(info.channels)]);
        // Left takes each frame's first sample and right its second. Mono files get silence on the
        // right, and any channels past the second are dropped.
        audio.right.push_back(info.channels > 1 ? frames[size_t(i) * size_t(info.channels) + 1] : 0.0f);
    }
    return audio;
}

} // namespace tooltest
