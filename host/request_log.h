// The requests a plug-in sent to its host, kept in order; safe to fill
// from the audio and editor threads while a test reads it.
#pragma once

#include <iosfwd>
#include <mutex>
#include <vector>

#include "vst/aeffect.h"

namespace vsthost {

struct HostRequest {
    bool hadEffect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

bool operator==(const HostRequest &a, const HostRequest &b);
std::ostream &operator<<(std::ostream &out, const HostRequest &request);

class RequestLog {
public:
    void record(const HostRequest &request);
    // Oldest first.
    std::vector<HostRequest> all() const;
    std::vector<HostRequest> with(VstInt32 opcode) const;
    std::vector<HostRequest> without(VstInt32 opcode) const;
    void clear();

private:
    mutable std::mutex lock;
    std::vector<HostRequest> requests;
};

} // namespace vsthost
