// The toolkit on Windows: GDI child windows, the system tick count and OLE
// for the editor's lifetime.
#include <windows.h>

#include <ole2.h>

#include "toolkit/platform_session.h"
#include "toolkit/win32_window.h"

std::unique_ptr<PlatformWindow> createNativeWindow(void *parent, int width, int height, FrameEventSink &sink)
{
    return Win32Window::create(parent, width, height, sink);
}

uint32_t currentTicks()
{
    return GetTickCount();
}

void beginEditorSession()
{
    OleInitialize(nullptr);
}

void endEditorSession()
{
    OleUninitialize();
}
