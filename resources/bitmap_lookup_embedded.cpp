// Linux: the bitmaps come from the pack compiled into the library.
#include "resources/art_pack.h"
#include "resources/bitmap_resources.h"

extern "C" const unsigned char k77sArtPack[];
extern "C" const unsigned char k77sArtPackEnd[];

bool findBitmapResource(int id, BitmapResourceView *view)
{
    return findInArtPack(k77sArtPack, size_t(k77sArtPackEnd - k77sArtPack), id, view);
}
