// The toolkit's platform services on Linux.
#include <chrono>

#include "toolkit/platform_session.h"

// The steady clock never goes back, but its start is unspecified, so only differences between
// calls mean anything.
uint32_t currentTicks()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void beginEditorSession() {}

void endEditorSession() {}
