// The library's entry point, exported as VSTPluginMain and as main.
#include <new>

#include "plugin/VstXSynth.h"
#include "plugin/module_handle.h"

#if defined(_WIN32)
#include <windows.h>

void *moduleInstanceHandle = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID)
{
    moduleInstanceHandle = instance;
    return TRUE;
}
#else
void *moduleInstanceHandle = nullptr;
#define K77S_EXPORT __attribute__((visibility("default")))
#endif

#ifndef K77S_EXPORT
#define K77S_EXPORT
#endif

extern "C" K77S_EXPORT AEffect *VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster)
{
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    VstXSynth *effect = new (std::nothrow) VstXSynth(audioMaster);
    if (!effect) return nullptr;
    if (!effect->hasProgramBank()) {
        // Without its bank the instrument cannot store a single parameter.
        delete effect;
        return nullptr;
    }
    return effect->getAeffect();
}

#if !defined(_WIN32)
// Older Linux hosts look for the entry point under the name main.
extern "C" K77S_EXPORT AEffect *mainEntryAlias(audioMasterCallback audioMaster) __asm__("main");
extern "C" AEffect *mainEntryAlias(audioMasterCallback audioMaster)
{
    return VSTPluginMain(audioMaster);
}
#endif
