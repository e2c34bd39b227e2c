#include "resources/art_pack.h"

#include <cstring>

namespace {

unsigned readWord(const unsigned char *p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24;
}

} // namespace

bool findInArtPack(const unsigned char *pack, size_t packSize, int id, BitmapResourceView *view)
{
    if (!pack || packSize < kArtPackHeaderSize || std::memcmp(pack, kArtPackTag, sizeof kArtPackTag) != 0) return false;
    size_t count = readWord(pack + 8);
    if (count > (packSize - kArtPackHeaderSize) / kArtPackRecordSize) return false;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char *record = pack + kArtPackHeaderSize + i * kArtPackRecordSize;
        if (readWord(record) != unsigned(id)) continue;
        size_t offset = readWord(record + 4), size = readWord(record + 8);
        if (offset > packSize || size > packSize - offset) return false;
        if (view) *view = BitmapResourceView{pack + offset, size};
        return true;
    }
    return false;
}
