#include "host/plugin_module.h"

#include <mutex>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vsthost {
namespace {

// Plug-ins are loaded and unloaded on any thread (the parts mixer makes an
// instance per part on its own thread). The system loader orders these with
// a lock the thread checker cannot see; taking one of our own as well shows
// it that a library's set-up on one thread comes before its tear-down on
// another (libX11 makes and frees its locks so).
std::mutex loaderLock;

} // namespace

std::string nativePath(const std::string &path)
{
#if defined(_WIN32)
    if (!path.empty() && path[0] == '/') return "Z:" + path;
#endif
    return path;
}

PluginModule::PluginModule(const std::string &path)
{
    const std::lock_guard<std::mutex> loading(loaderLock);
#if defined(_WIN32)
    handle = reinterpret_cast<void *>(LoadLibraryA(nativePath(path).c_str()));
    if (!handle) loadFailure = "system error " + std::to_string(GetLastError());
#else
    // A path without a slash would be searched for in the system folders.
    const std::string loadPath = path.find('/') == std::string::npos ? "./" + path : path;
    handle = dlopen(loadPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        loadFailure = why ? why : "unknown reason";
    }
#endif
}

PluginModule::~PluginModule()
{
    if (!handle) return;
    const std::lock_guard<std::mutex> unloading(loaderLock);
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

VstPluginMainProc PluginModule::entry(const char *name) const
{
    if (!handle) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<VstPluginMainProc>(
        reinterpret_cast<void *>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name)));
#else
    return reinterpret_cast<VstPluginMainProc>(dlsym(handle, name));
#endif
}

} // namespace vsthost
