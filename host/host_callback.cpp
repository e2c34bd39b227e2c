#include "host/host_callback.h"

namespace vsthost {

namespace {

thread_local HostAnswers *answersBeingCreated = nullptr;

VstIntPtr VSTCALLBACK routeRequest(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr,
                                   float opt)
{
    HostAnswers *answers = effect && effect->user ? static_cast<HostAnswers *>(effect->user) : answersBeingCreated;
    if (!answers) return opcode == audioMasterVersion ? kHostVstVersion : 0;
    return answers->answer(effect, opcode, index, value, ptr, opt);
}

} // namespace

AEffect *createEffect(VstPluginMainProc entry, HostAnswers &answers)
{
    answersBeingCreated = &answers;
    AEffect *created = entry(routeRequest);
    answersBeingCreated = nullptr;
    if (created) created->user = &answers;
    return created;
}

} // namespace vsthost
