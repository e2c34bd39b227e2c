// A plug-in file whose entry point creates no instance.
#include "vst/aeffect.h"

extern "C" __attribute__((visibility("default"))) AEffect *VSTPluginMain(audioMasterCallback)
{
    return nullptr;
}
