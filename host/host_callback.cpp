/*
 * Routes a plug-in's host calls to the answers in its effect record's user field, or during
 * creation to this thread's pending answers; with neither, only the version query gets a nonzero
 * reply.
 */
#include "host/host_callback.h"

namespace vsthost {

namespace {

thread_local HostAnswers *answersBeingCreated = nullptr;

} // namespace

VstIntPtr VSTCALLBACK quietHost(AEffect *, VstInt32 opcode, VstInt32, VstIntPtr, void *, float)
{
    return opcode == audioMasterVersion ? kHostVstVersion : 0;
}

VstIntPtr VSTCALLBACK routeRequest(AEffect *effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void *ptr,
                                   float opt)
{
    HostAnswers *answers = effect && effect->user ? static_cast<HostAnswers *>(effect->user) : answersBeingCreated;
    if (!answers) return quietHost(effect, opcode, index, value, ptr, opt);
    return answers->answer(effect, opcode, index, value, ptr, opt);
}

AEffect *createEffect(VstPluginMainProc entry, HostAnswers &answers)
{
    // Calls made from inside entry, before attach, find the answers here.
    answersBeingCreated = &answers;
    AEffect *created = entry(routeRequest);
    answersBeingCreated = nullptr;
    if (created) attach(*created, answers);
    return created;
}

} // namespace vsthost
