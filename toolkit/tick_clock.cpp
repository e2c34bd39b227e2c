/*
 * Chooses the tick source at compile time: the system tick count on Windows, and the steady clock
 * in milliseconds elsewhere.
 */
#include "toolkit/tick_clock.h"

#if defined(_WIN32)
#include <windows.h>

uint32_t currentTicks()
{
    return GetTickCount();
}
#else
#include <chrono>

uint32_t currentTicks()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
#endif
