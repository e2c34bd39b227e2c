/*
 * Keeps host requests in arrival order behind one mutex, and compares and prints them for checks
 * in tests. record, all and clear take the lock themselves; with and without filter the copy that
 * all returns, so they never hold the lock while scanning.
 */
#include "host/request_log.h"

#include <ostream>

namespace vsthost {

bool operator==(const HostRequest &a, const HostRequest &b)
{
    return a.hadEffect == b.hadEffect && a.opcode == b.opcode && a.index == b.index && a.value == b.value &&
           a.opt == b.opt;
}

// hadEffect is left out of the printed form, so two requests that differ only there print alike.
std::ostream &operator<<(std::ostream &out, const HostRequest &request)
{
    return out << "{opcode " << request.opcode << ", index " << request.index << ", value " << request.value << ", opt "
               << request.opt << "}";
}

void RequestLog::record(const HostRequest &request)
{
    std::lock_guard<std::mutex> guard(lock);
    requests.push_back(request);
}

std::vector<HostRequest> RequestLog::all() const
{
    std::lock_guard<std::mutex> guard(lock);
    return requests;
}

std::vector<HostRequest> RequestLog::with(VstInt32 opcode) const
{
    std::vector<HostRequest> matching;
    for (const HostRequest &request : all())
        if (request.opcode == opcode) matching.push_back(request);
    return matching;
}

std::vector<HostRequest> RequestLog::without(VstInt32 opcode) const
{
    std::vector<HostRequest> others;
    for (const HostRequest &request : all())
        if (request.opcode != opcode) others.push_back(request);
    return others;
}

void RequestLog::clear()
{
    std::lock_guard<std::mutex> guard(lock);
    requests.clear();
}

} // namespace vsthost
