// Windows: the bitmaps are the library's own bitmap resources.
#include <windows.h>

#include "resources/bitmap_resources.h"
#include "toolkit/own_module.h"

namespace {

constexpr WORD kResourceLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US); // 1033

} // namespace

bool findBitmapResource(int id, BitmapResourceView *view)
{
    HMODULE module = ownModule();
    if (!module) return false;
    // Only bitmaps of type 2 in US English are found, so the same id under another language is
    // reported as absent.
    HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(2) /* RT_BITMAP */, MAKEINTRESOURCEA(id), kResourceLanguage);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return false;
    if (view)
        *view = BitmapResourceView{static_cast<const unsigned char *>(bytes), size_t(SizeofResource(module, found))};
    return true;
}
