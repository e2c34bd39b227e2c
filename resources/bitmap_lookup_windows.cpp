// Windows: the bitmaps are the library's own bitmap resources.
#include <windows.h>

#include "plugin/module_handle.h"
#include "resources/bitmap_resources.h"

namespace {

constexpr WORD kResourceLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US); // 1033

} // namespace

bool findBitmapResource(int id, BitmapResourceView *view)
{
    HMODULE module = static_cast<HMODULE>(moduleInstanceHandle);
    if (!module) return false;
    HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(2) /* RT_BITMAP */, MAKEINTRESOURCEA(id), kResourceLanguage);
    if (!found) found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return false;
    if (view)
        *view = BitmapResourceView{static_cast<const unsigned char *>(bytes), size_t(SizeofResource(module, found))};
    return true;
}
