/*
 * Reads whole files into memory with type and size checks, and writes outputs through a temporary
 * file that commit renames over the target. Each PendingOutput puts its temporary path in a fixed
 * table of slots that the signal handler scans, so an interrupt removes unfinished files before
 * exiting. The expected order is construct, then write or releaseFd, then commit. Destruction
 * without a commit unlinks the temporary file, and either commit or destruction frees the slot.
 */
#include "tools/file_io.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/tool_error.h"

namespace k77s {

namespace {

// A render writes the mix and a stem per part at once; the signal handler
// may only touch these plain buffers. A slot is claimed with its flag and
// filled before it is published.
constexpr int kPendingSlots = 40;
char pendingTempForSignal[kPendingSlots][4096];
std::atomic<int> pendingSlotState[kPendingSlots]; // 0 free, 1 being filled, 2 set

int claimSignalSlot(const std::string &tempPath)
{
    // A path too long for a slot, like a full table, gives -1: the output still works but is not
    // removed on a signal.
    if (tempPath.size() >= sizeof pendingTempForSignal[0]) return -1;
    for (int slot = 0; slot < kPendingSlots; ++slot) {
        int expected = 0;
        // The exchange from 0 to 1 gives the slot to one claimant only; the handler skips state 1,
        // so it never unlinks a half-copied path.
        if (!pendingSlotState[slot].compare_exchange_strong(expected, 1)) continue;
        std::memcpy(pendingTempForSignal[slot], tempPath.c_str(), tempPath.size() + 1);
        pendingSlotState[slot].store(2);
        return slot;
    }
    return -1;
}

void releaseSignalSlot(int slot)
{
    if (slot >= 0) pendingSlotState[slot].store(0);
}

void onSignal(int signalNumber)
{
    for (int slot = 0; slot < kPendingSlots; ++slot)
        if (pendingSlotState[slot].load() == 2) unlink(pendingTempForSignal[slot]);
    // _exit is used because only async-signal-safe calls belong in a handler; the status follows
    // the shell's 128+n convention, e.g. 130 for SIGINT.
    _exit(128 + signalNumber);
}

} // namespace

std::vector<uint8_t> readWholeFile(const std::string &path, size_t maxBytes)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ToolError(path, std::string("cannot open: ") + std::strerror(errno));
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        throw ToolError(path, "not a regular file");
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        close(fd);
        throw ToolError(path, "file is too large (" + std::to_string(info.st_size) + " bytes)");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        // A zero read before the size reported by fstat is reached means the file got shorter
        // after it was opened.
        if (got <= 0) {
            int error = errno;
            close(fd);
            throw ToolError(path, std::string("read error: ") + (got == 0 ? "file shrank" : std::strerror(error)));
        }
        done += static_cast<size_t>(got);
    }
    close(fd);
    return bytes;
}

PendingOutput::PendingOutput(const std::string &target) : targetPath(target)
{
    std::string pattern = target + ".partXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fileDescriptor = mkstemp(name.data());
    if (fileDescriptor < 0) throw ToolError(target, std::string("cannot create: ") + std::strerror(errno));
    tempPath = name.data();
    // mkstemp creates the file with mode 0600; this widens it to 0644 before it is renamed into
    // place.
    fchmod(fileDescriptor, 0644);
    signalSlot = claimSignalSlot(tempPath);
}

PendingOutput::~PendingOutput()
{
    if (fileDescriptor >= 0) close(fileDescriptor);
    if (!committed) unlink(tempPath.c_str());
    releaseSignalSlot(signalSlot);
}

int PendingOutput::releaseFd()
{
    int fd = fileDescriptor;
    fileDescriptor = -1;
    return fd;
}

void PendingOutput::write(const std::vector<uint8_t> &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fileDescriptor, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw ToolError(targetPath, std::string("write error: ") + std::strerror(errno));
        done += static_cast<size_t>(put);
    }
}

void PendingOutput::commit()
{
    if (fileDescriptor >= 0) {
        int result = close(fileDescriptor);
        fileDescriptor = -1;
        // The descriptor is cleared before the throw so the destructor does not close it again;
        // the output stays uncommitted, so its temporary file is unlinked.
        if (result != 0) throw ToolError(targetPath, std::string("write error: ") + std::strerror(errno));
    }
    if (rename(tempPath.c_str(), targetPath.c_str()) != 0)
        throw ToolError(targetPath, std::string("cannot write: ") + std::strerror(errno));
    committed = true;
    releaseSignalSlot(signalSlot);
    signalSlot = -1;
}

void removePendingOutputsOnSignals()
{
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
}

} // namespace k77s
