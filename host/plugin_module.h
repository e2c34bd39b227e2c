// A plug-in file loaded into this process, and the entry points it offers.
#pragma once

#include <string>

#include "vst/aeffect.h"

namespace vsthost {

// A Unix path as the program sees it: under wine the Unix root is drive Z:.
std::string nativePath(const std::string &path);

class PluginModule {
public:
    explicit PluginModule(const std::string &path);
    ~PluginModule();
    PluginModule(const PluginModule &) = delete;
    PluginModule &operator=(const PluginModule &) = delete;

    bool loaded() const { return handle != nullptr; }
    // Why the file did not load, as the system tells it.
    const std::string &failure() const { return loadFailure; }
    VstPluginMainProc entry(const char *name = "VSTPluginMain") const;

private:
    void *handle = nullptr;
    std::string loadFailure;
};

} // namespace vsthost
