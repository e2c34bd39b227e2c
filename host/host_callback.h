// Routes each request a plug-in instance sends to the host object that
// created it, through the effect record's user pointer. Requests sent from
// inside the entry point, before the record exists, go to the host object
// creating an instance on that thread.
#pragma once

#include "vst/aeffect.h"

namespace vsthost {

// The VST version a host reports.
constexpr VstIntPtr kHostVstVersion = 2400;

class HostAnswers {
public:
    virtual VstIntPtr answer(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr,
                             float opt) = 0;

protected:
    ~HostAnswers() = default;
};

// Creates an instance through the entry point; its requests go to answers
// for as long as the instance lives.
AEffect *createEffect(VstPluginMainProc entry, HostAnswers &answers);

// The callback for an instance made in this process without its entry
// point: requests go to the answers attached to it, if any.
VstIntPtr VSTCALLBACK routeRequest(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr,
                                   float opt);
inline void attach(AEffect &effect, HostAnswers &answers)
{
    effect.user = &answers;
}

// A host that tells its version and answers nothing else.
VstIntPtr VSTCALLBACK quietHost(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr,
                                float opt);

} // namespace vsthost
